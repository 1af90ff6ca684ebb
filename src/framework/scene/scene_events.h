#pragma once
// The scene manager's events: a scene load made progress, loaded one of the assets its objects
// name, succeeded or failed; an unload succeeded or failed. Pooled: the manager takes one from the
// reference pool, fills it and fires it queued.
#include <any>
#include <cstdint>
#include <string>
#include <tuple>

#include "framework/core/event_args.h"

namespace hearth::framework {

// A scene is loaded: its objects exist (in a scene that is not the active one).
class LoadSceneSuccessEventArgs final : public EventArgs<LoadSceneSuccessEventArgs> {
 public:
  std::string SceneAssetName;
  // Seconds since the load was asked for.
  float Duration = 0;
  std::any UserData;

  static auto Fields() {
    return std::tuple{Field(&Self::SceneAssetName, "SceneAssetName", "the scene's asset name"),
                      Field(&Self::Duration, "Duration", "seconds since the load was asked for"),
                      Field(&Self::UserData, "UserData", "the load's user data")};
  }
};

// A scene could not be loaded: refused, missing asset, a file that does not parse, an object
// that cannot be made. Nothing of it stays.
class LoadSceneFailureEventArgs final : public EventArgs<LoadSceneFailureEventArgs> {
 public:
  std::string SceneAssetName;
  std::string ErrorMessage;
  std::any UserData;

  static auto Fields() {
    return std::tuple{Field(&Self::SceneAssetName, "SceneAssetName", "the scene's asset name"),
                      Field(&Self::ErrorMessage, "ErrorMessage", "why it failed"),
                      Field(&Self::UserData, "UserData", "the load's user data")};
  }
};

// A load made progress: the share of the assets its objects name that have arrived (1 when
// they all have, or when there are none).
class LoadSceneUpdateEventArgs final : public EventArgs<LoadSceneUpdateEventArgs> {
 public:
  std::string SceneAssetName;
  float Progress = 0;
  std::any UserData;

  static auto Fields() {
    return std::tuple{Field(&Self::SceneAssetName, "SceneAssetName", "the scene's asset name"),
                      Field(&Self::Progress, "Progress", "0 to 1"),
                      Field(&Self::UserData, "UserData", "the load's user data")};
  }
};

// A load has one more of the assets its objects name.
class LoadSceneDependencyAssetEventArgs final
    : public EventArgs<LoadSceneDependencyAssetEventArgs> {
 public:
  std::string SceneAssetName;
  std::string DependencyAssetName;
  std::int32_t LoadedCount = 0;
  std::int32_t TotalCount = 0;
  std::any UserData;

  static auto Fields() {
    return std::tuple{
        Field(&Self::SceneAssetName, "SceneAssetName", "the scene's asset name"),
        Field(&Self::DependencyAssetName, "DependencyAssetName", "the asset that arrived"),
        Field(&Self::LoadedCount, "LoadedCount", "how many of them have arrived"),
        Field(&Self::TotalCount, "TotalCount", "how many assets the scene's objects name"),
        Field(&Self::UserData, "UserData", "the load's user data")};
  }
};

// A scene is unloaded: its objects are destroyed and its assets given back.
class UnloadSceneSuccessEventArgs final : public EventArgs<UnloadSceneSuccessEventArgs> {
 public:
  std::string SceneAssetName;
  std::any UserData;

  static auto Fields() {
    return std::tuple{Field(&Self::SceneAssetName, "SceneAssetName", "the scene's asset name"),
                      Field(&Self::UserData, "UserData", "the unload's user data")};
  }
};

// A scene could not be unloaded: it is not loaded (or still loading, or already unloading).
class UnloadSceneFailureEventArgs final : public EventArgs<UnloadSceneFailureEventArgs> {
 public:
  std::string SceneAssetName;
  std::any UserData;

  static auto Fields() {
    return std::tuple{Field(&Self::SceneAssetName, "SceneAssetName", "the scene's asset name"),
                      Field(&Self::UserData, "UserData", "the unload's user data")};
  }
};

}  // namespace hearth::framework
