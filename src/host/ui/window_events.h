#pragma once
// The script windows' events: a window starts to open, its toolkit window was fetched or
// created, and it closed. Clear resets only some fields (SerialId to -1 for the open); the
// others keep their values until the next Fill.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <any>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "framework/core/event_args.h"

namespace hearth {

// A window has started to open.
class OpenUIFormStartEventArgs final : public framework::EventArgs<OpenUIFormStartEventArgs> {
 public:
  std::int32_t SerialId{0};
  std::string UIAssetName;
  std::any UserData;

  static auto Fields() {
    return std::tuple{
        Field(&Self::SerialId, "SerialId", "the window's serial id (-1 after Clear)").ClearedTo(-1),
        Field(&Self::UIAssetName, "UIAssetName", "the window's asset name"),
        Field(&Self::UserData, "UserData", "the value passed when opening")};
  }
};

// The window the event is about: SerialId and GroupName (which Clear keeps) and UIAssetName,
// then the event's own fields, then UserData. `about` describes the first three as the event
// sees the window.
template <class Event>
class WindowEventArgs : public framework::EventArgs<Event> {
 public:
  std::int32_t SerialId{0};
  std::string GroupName;
  std::string UIAssetName;
  std::any UserData;

  template <class... Own>
  static auto FieldsAround(const std::array<std::string_view, 3>& about, Own... own) {
    using Base = framework::EventArgs<Event>;
    return std::tuple{Base::Field(&Event::SerialId, "SerialId", about[0]).Kept(),
                      Base::Field(&Event::GroupName, "GroupName", about[1]).Kept(),
                      Base::Field(&Event::UIAssetName, "UIAssetName", about[2]), own...,
                      Base::Field(&Event::UserData, "UserData", "the value passed along")};
  }
};

// A window's toolkit window was fetched or created.
class GetOrCreateWindowEventArgs final : public WindowEventArgs<GetOrCreateWindowEventArgs> {
 public:
  std::string WindowName;
  std::any Window;

  // Fill(uiAssetName, windowName, window, serialId, groupname, userData), as scripts call it.
  static constexpr std::array<std::size_t, 6> kFillOrder{2, 3, 4, 0, 1, 5};
  static auto Fields() {
    return FieldsAround({"the owning window's serial id", "the owning window's group",
                         "the owning window's asset name"},
                        Field(&Self::WindowName, "WindowName", "the toolkit window's name").Kept(),
                        Field(&Self::Window, "Window", "the toolkit window"));
  }
};

// A window has closed.
class CloseUIFormEventArgs final : public WindowEventArgs<CloseUIFormEventArgs> {
 public:
  // Fill(uiAssetName, serialId, groupname, userData), as scripts call it.
  static constexpr std::array<std::size_t, 4> kFillOrder{2, 0, 1, 3};
  static auto Fields() {
    return FieldsAround(
        {"the window's serial id", "the window's group", "the window's asset name"});
  }
};

}  // namespace hearth
