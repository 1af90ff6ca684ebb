#pragma once
// The UI-form manager's events: a form opened, could not be opened, or closed.
// Pooled: the UI-form manager takes one from the reference pool, fills it and fires it queued.
#include <any>
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/object.h"
#include "framework/core/event_args.h"

namespace hearth::framework {

class UIForm;

// A UI form has opened (created from its template, or taken again from the instance pool).
class OpenUIFormSuccessEventArgs final : public EventArgs<OpenUIFormSuccessEventArgs> {
 public:
  // The form; null once it has been destroyed.
  engine::Handle<framework::UIForm> UIForm;
  // Seconds the template took to load (0 for an instance taken from the pool).
  float Duration = 0;
  std::any UserData;

  static auto Fields() {
    return std::tuple{Field(&Self::UIForm, "UIForm", "the form, or nil once destroyed"),
                      Field(&Self::Duration, "Duration",
                            "seconds its template took to load (0 when taken from the pool)"),
                      Field(&Self::UserData, "UserData", "the open's user data")};
  }
};

// A UI form could not be opened: unknown group, load failure, or a template without form logic.
class OpenUIFormFailureEventArgs final : public EventArgs<OpenUIFormFailureEventArgs> {
 public:
  // -1 when the open was refused before a serial id was given.
  std::int32_t SerialId = 0;
  std::string UIFormAssetName;
  std::string UIGroupName;
  bool PauseCoveredUIForm = false;
  std::string ErrorMessage;
  std::any UserData;

  static auto Fields() {
    return std::tuple{
        Field(&Self::SerialId, "SerialId",
              "the open's serial id (-1 when refused before one was given)"),
        Field(&Self::UIFormAssetName, "UIFormAssetName", "the form's asset"),
        Field(&Self::UIGroupName, "UIGroupName", "the group asked for"),
        Field(&Self::PauseCoveredUIForm, "PauseCoveredUIForm", "the open's pause rule"),
        Field(&Self::ErrorMessage, "ErrorMessage", "why it failed"),
        Field(&Self::UserData, "UserData", "the open's user data")};
  }
};

// A UI form has closed and its instance is back in the pool.
class CloseUIFormCompleteEventArgs final : public EventArgs<CloseUIFormCompleteEventArgs> {
 public:
  std::int32_t SerialId = 0;
  std::string UIFormAssetName;
  // The name of the group the form was in.
  std::string UIGroup;
  std::any UserData;

  static auto Fields() {
    return std::tuple{Field(&Self::SerialId, "SerialId", "the form's serial id"),
                      Field(&Self::UIFormAssetName, "UIFormAssetName", "the form's asset"),
                      Field(&Self::UIGroup, "UIGroup", "the name of the form's group"),
                      Field(&Self::UserData, "UserData", "the close's user data")};
  }
};

}  // namespace hearth::framework
