#pragma once
// The sound manager's events: a sound started playing, or could not be played.
// Pooled: the manager takes one from the reference pool, fills it and fires it queued.
#include <any>
#include <cstdint>
#include <string>
#include <tuple>

#include "framework/core/event_args.h"

namespace hearth::framework {

// Why a sound did not play (PlaySoundFailureEventArgs.ErrorCode).
enum class PlaySoundErrorCode {
  Unknown = 0,
  SoundGroupNotExist = 1,
  SoundGroupHasNoAgent = 2,
  LoadAssetFailure = 3,         // the asset is missing or damaged, or no resource manager
  IgnoredDueToLowPriority = 4,  // every agent of the group plays a more important sound
  SetSoundAssetFailure = 5,     // the asset is not a sound
};

class PlaySoundSuccessEventArgs final : public EventArgs<PlaySoundSuccessEventArgs> {
 public:
  std::int32_t SerialId = 0;
  std::string SoundAssetName;
  std::string SoundGroupName;
  float Duration = 0;  // seconds the asset took to load
  std::any UserData;

  static auto Fields() {
    return std::tuple{Field(&Self::SerialId, "SerialId", "the sound's serial id"),
                      Field(&Self::SoundAssetName, "SoundAssetName", "the sound's asset"),
                      Field(&Self::SoundGroupName, "SoundGroupName", "the sound's group"),
                      Field(&Self::Duration, "Duration", "seconds the asset took to load"),
                      Field(&Self::UserData, "UserData", "the play's user data")};
  }
};

class PlaySoundFailureEventArgs final : public EventArgs<PlaySoundFailureEventArgs> {
 public:
  std::int32_t SerialId = 0;
  std::string SoundAssetName;
  std::string SoundGroupName;
  std::int32_t ErrorCode = 0;  // a PlaySoundErrorCode
  std::string ErrorMessage;
  std::any UserData;

  static auto Fields() {
    return std::tuple{
        Field(&Self::SerialId, "SerialId", "the sound's serial id"),
        Field(&Self::SoundAssetName, "SoundAssetName", "the sound's asset"),
        Field(&Self::SoundGroupName, "SoundGroupName", "the group asked for"),
        Field(&Self::ErrorCode, "ErrorCode",
              "1 group missing, 2 group without agents, 3 asset missing or damaged, 4 ignored "
              "for priority, 5 not a sound"),
        Field(&Self::ErrorMessage, "ErrorMessage", "why it failed"),
        Field(&Self::UserData, "UserData", "the play's user data")};
  }
};

}  // namespace hearth::framework
