/*
 * Exposes the window form logic to Lua as the class "UILogic". RegisterUILogicScript opens the
 * class on the given state, names UIFormLogic as its base and passes that one class object through
 * the helpers above it, each of which adds a related group of members. Members whose C++ signature
 * already suits a script are bound directly. Lambdas adapt the others: they turn a script function
 * into a timer handler, fill in an omitted flag, or keep a given nil apart from a missing
 * argument.
 */
#include <memory>
#include <optional>
#include <string>

#include "framework/ui_forms/ui_form_logic.h"
#include "host/timers/timer_helper_lua.h"
#include "host/ui/ui_logic.h"
#include "host/ui/ui_windows_lua.h"
#include "host/ui/wait_one_frame_routine.h"
#include "lua/class.h"
#include "lua/platform/ui_user_data_lua.h"
#include "lua/uikit/ui_object_stack.h"

namespace hearth {

namespace {
// A value that must be given, nil included: Close(UseData) is told from Close() by the count of
// its arguments, so a nil close value still picks the unchecked close.
struct GivenValue {
  // Filled by Stack<GivenValue>::Get with a Lua Value, so the any itself is non-empty even when
  // the script passed nil.
  std::any value;
};
}  // namespace

}  // namespace hearth

namespace hearth::lua {
// Must stand before RegisterNavigation, whose lambda takes a GivenValue: C++ requires an explicit
// specialization to be declared before the first use that would instantiate the primary template.
template <>
struct Stack<GivenValue> {
  static GivenValue Get(lua_State* L, int index) { return {std::any(Value::FromStack(L, index))}; }
  static int Score(lua_State* L, int index) {
    // lua_type answers LUA_TNONE for a position beyond the last argument but LUA_TNIL for an
    // explicit nil. So Close() gets kNoMatch here, which leaves the overload without parameters,
    // while Close(nil) and Close(5) both get kConvertible and can take UseData.
    return lua_type(L, index) == LUA_TNONE ? kNoMatch : kConvertible;
  }
  static const char* Name(detail::Registry&) { return "any"; }
};
}  // namespace hearth::lua

namespace hearth {

namespace {
using L = UILogic;
using LoaderCallback = std::function<void(std::shared_ptr<uikit::UiLoader>)>;

// The entries made with Property are given a getter and no setter, so IsAutoVariable is changed
// through SetAutoInjectionVariable instead. The two id lists are returned by value: a script that
// edits the list it received does not alter the window's own bookkeeping.
void RegisterSlots(lua::Class<L>& cls) {
  cls.Field("MainWindow", &L::MainWindow, "a UI object slot for the script; the host ignores it")
      .Field("UserData", &L::UserData, "a slot for the script; the host ignores it")
      .Field("isCloseOnEsc", &L::isCloseOnEsc,
             "whether escape closes the window after OnEscape; true again at every open")
      .Field("m_CloseBttun", &L::m_CloseBttun,
             "the \"_CloseUIButton\" child of the \"Main\" window, once that window exists")
      .Field("luaData", &L::luaData, "the UILuaData of the current (or last) open")
      .Property(
          "IsAutoVariable", [](const L& l) { return l.IsAutoVariable; },
          "whether new windows bind their \"mx_\" objects (SetAutoInjectionVariable)")
      .Property(
          "timerList", [](const L& l) { return l.timerList; },
          "the ids of the window's timers, deleted at its close")
      .Property(
          "WaitEntitysID", [](const L& l) { return l.WaitEntitysID; },
          "ids of entities requested by AttachEntity and not yet shown");
}

// Order matters to the script: both injection setters have to be called before the first
// GetOrCreateWindow of a name, because a window is built once and later calls hand back the kept
// one. InjectionVariable replaces the whole previous array, it does not append to it.
void RegisterWindows(lua::Class<L>& cls) {
  cls.Method("GetOrCreateWindow", &L::GetOrCreateWindow,
             {"windowName", "parent", "IsClearParentChilds"},
             "the toolkit window of that name from the form's package (built once, kept until the "
             "form is destroyed), added to parent (nil: the UI root) after removing parent's "
             "children when asked; nil when the package has no such component")
      .Method("SetAutoInjectionVariable", &L::SetAutoInjectionVariable, {"isAuto"},
              "new windows bind their \"mx_\" objects to script variables of the same name")
      .Method("InjectionVariable", &L::InjectionVariable, {"uIInjection"},
              "the bindings (an array of UIInjection) applied to windows built from now on")
      .Method("GetPackageName", &L::GetPackageName,
              "the form object's name: the form asset's file name once the script is bound");
}

void RegisterNavigation(lua::Class<L>& cls) {
  // &L::Close alone would be ambiguous between the two overloads, so Resolve selects the one
  // without parameters. Both are registered under the same Lua name, and the argument scores
  // decide between them.
  cls.Method("Close", lua::Resolve<void()>(&L::Close),
             "closes the window if it is open or still loading")
      .Method(
          "Close", [](L& l, GivenValue UseData) { l.Close(std::move(UseData.value)); }, {"UseData"},
          "asks the UI-form manager to close the window, OnClose receiving UseData")
      .Method("ChangeUI", &L::ChangeUI, {"assetName", "groupName", "luaData"},
              "closes this window and opens another whose luaData remembers this one; returns the "
              "new serial id")
      .Method("BackUI", &L::BackUI,
              "closes this window and reopens the one it replaced; its serial id, or -1")
      .Method("FireEvent", &L::FireEvent, {"eventName", "args"}, "calls the script's OnEvent")
      .Method("OnEscape", &L::OnEscape,
              "calls the script's OnEscape, then closes the window if isCloseOnEsc");
}

void RegisterTimersAndRoutines(lua::Class<L>& cls) {
  cls.Method(
         "CreateTimer",
         [](L& l, int deley, int cycle, ScriptTimerFunction handler) {
           // ToTimerHandler wraps the script function as the handler type the C++ method expects.
           // With deley 500 and cycle 1000 the first call is due after 500 ms, then at 1500, 2500
           // and so on, for as long as the handler returns true.
           return l.CreateTimer(deley, cycle, ToTimerHandler(std::move(handler)));
         },
         {"deley", "cycle", "handler(id)"},
         "id on the unscaled wheel: first call after deley ms, then every cycle ms while the "
         "handler returns true; deleted at the close")
      .Method("DeleteTimer", &L::DeleteTimer, {"id"}, "deletes one of the window's timers")
      .Method("WaitOneFrame", &L::WaitOneFrame, {"act"},
              "a routine, not started, that waits for the end of the frame and then calls act")
      .Method("StartCoroutine", &L::StartCoroutine, {"routine"},
              "runs a routine on the engine's runner for this window");
}

void RegisterHooks(lua::Class<L>& cls) {
  cls.Method("BackgroundBlur", &L::BackgroundBlur, {"obj"}, "accepted, does nothing")
      .Method("CloseBackgroundBlur", &L::CloseBackgroundBlur, "accepted, does nothing")
      .Method("UpdateBlur", &L::UpdateBlur, "accepted, does nothing")
      .Method(
          "AttachEntity",
          [](L& l, const std::shared_ptr<uikit::UiGraph>& graph, const std::string& AssetName,
             const std::string& group, lua::Value userData, std::optional<bool> isPre) {
            // C++ default arguments do not exist for a call that comes from Lua, so isPre is taken
            // as an optional and an omitted one becomes false here. The method is virtual, so a
            // derived window's override is what runs.
            return l.AttachEntity(graph, AssetName, group, std::move(userData),
                                  isPre.value_or(false));
          },
          {"graph", "AssetName", "group", "userData", "isPre"},
          "shows an entity without a script and puts it into the graph once shown (hiding the "
          "one it showed before), then calls OnAttachEntity(graph, entity, userData); its id "
          "(isPre is ignored)")
      .Method("PlayVideo", &L::PlayVideo,
              {"loader", "VideoName", "startCallback(loader)", "action(loader)"},
              "plays the video asset Videos/<VideoName>.bytes in the loader: startCallback once "
              "prepared; at its end the video stops, then action runs. Ignored while the loader "
              "has a video")
      .Method("StopVideo", &L::StopVideo, {"loader"},
              "stops the loader's video (also while it loads) and clears the loader");
}
}  // namespace

// A std::any yields its content only to a cast that names the exact stored type, so the shared
// pointer to a toolkit object needs a pusher of its own before an event can hand its window to a
// script.
void RegisterUILogicScript(lua::State& state, engine::Engine&) {
  // The windows of the window events (see script_value.h).
  lua::platform::RegisterAnyPusher<std::shared_ptr<uikit::UiObject>>();
  lua::Class<L> cls(state, "UILogic",
                    "The form logic of a script-bound window; its script sees it as self");
  cls.Base<framework::UIFormLogic>();
  RegisterSlots(cls);
  RegisterWindows(cls);
  RegisterNavigation(cls);
  RegisterTimersAndRoutines(cls);
  RegisterHooks(cls);
}

}  // namespace hearth
