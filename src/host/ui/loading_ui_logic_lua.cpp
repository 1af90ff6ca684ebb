/*
 * Gives scripts the native loading screen: its static instance, its fields and its methods, bound
 * to one Lua class. Most members are bound straight to the C++ ones. The two message-box methods
 * go through small lambdas instead, because the script callback they receive has to be wrapped
 * before the screen stores it. The wrapper catches a script error at the click and sends it to the
 * Lua component's error report, or to the engine log when that component is absent.
 */
#include <cstdint>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "host/ui/loading_ui_logic.h"
#include "host/ui/ui_lua.h"
#include "lua/class.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/uikit/ui_object_stack.h"

namespace hearth {

namespace {
using LoadingLogic = LoadingUILogic;

// A script callback that logs its error, so a click never unwinds through the toolkit.
template <class... A>
std::function<void(A...)> Logged(const std::function<void(A...)>& callback, engine::Logger& log,
                                 const char* what) {
  // An empty callback stays empty, so the screen can still see that there is none. A wrapper
  // around it would look callable and throw std::bad_function_call on the click.
  if (!callback) return {};
  // The callback is copied, but the logger and the label are held as plain pointers. Both must
  // outlive the box, which is why callers pass the engine's logger and a string literal.
  return [callback, log = &log, what](A... args) {
    try {
      callback(args...);
    } catch (const lua::Error& e) {
      // The component is looked up when the error happens, not when the box opens, since it may
      // have gone in between. Exceptions other than lua::Error are not caught here.
      if (LuaComponent* lua = ClientApp::Get<LuaComponent>()) return lua->errors().Report(what, e);
      log->Exception(std::string(what) + ": " + e.what(), e.traceback());
    }
  };
}

void RegisterBoxes(lua::Class<LoadingLogic>& cls) {
  cls.Method(
         "OKBox",
         [](LoadingLogic& screen, const std::string& title, const std::function<void()>& callback) {
           screen.OKBox(title,
                        Logged(callback, screen.engine().log(), "LoadingUILogic.OKBox callback"));
         },
         {"title", "callback()"},
         "shows the box with the OK button; a click hides it, then calls back. The title is "
         "localized when the dictionary has it as a key")
      .Method(
          "YesNOBox",
          [](LoadingLogic& screen, const std::string& title,
             const std::function<void(bool)>& callback) {
            screen.YesNOBox(
                title, Logged(callback, screen.engine().log(), "LoadingUILogic.YesNOBox callback"));
          },
          {"title", "callback(yes)"},
          "the box with Yes and No; a click hides it, then calls back with true for Yes");
}
}  // namespace

void RegisterLoadingUILogicScript(lua::State& state, engine::Engine&) {
  lua::Class<LoadingLogic> cls(
      state, "LoadingUILogic",
      "The native loading screen: status, progress, version and speed labels, "
      "message boxes; it closes at the first form opened in the group \"UI\"");
  // The instance getter asks the screen class on each call and hands out a Handle rather than a
  // raw pointer, so a script does not keep a bare address of a screen that can be destroyed.
  cls.Base<UINativeLogic>()
      .StaticProperty(
          "Instance", [] { return engine::Handle<LoadingLogic>(LoadingLogic::Instance()); },
          "the screen once it is ready, or nil")
      .Field("image", &LoadingLogic::image, "the background loader")
      .Field("logo", &LoadingLogic::logo, "the logo loader")
      .Field("video", &LoadingLogic::video, "the loader the video is shown in")
      .Field("go", &LoadingLogic::go, "the scene object carrying the video player and audio source")
      .Field("videoClip", &LoadingLogic::videoClip, "the built-in VideoClip \"MV\", or nil")
      .Field("IsShowSpeed", &LoadingLogic::IsShowSpeed, "turns the download-speed label on")
      .Field("speedtxt", &LoadingLogic::speedtxt, "the text shown in front of the speed")
      .Field("allLen", &LoadingLogic::allLen, "a slot for the scripts")
      .Field("state", &LoadingLogic::state, "a slot for the scripts")
      .Method("SetProgress", &LoadingLogic::SetProgress, {"tilte", "value", "max", "isnumber"},
              "the status text with \"(value/max)\" (byte sizes unless isnumber), or the plain "
              "title and the bar when the setting \"showprogress\" is on or max is below 2")
      .Method("SetVer", &LoadingLogic::SetVer, {"ver"}, "the version label")
      .Method("onPrepareFinished", &LoadingLogic::onPrepareFinished, {"player"},
              "starts the player");
  RegisterBoxes(cls);
}

}  // namespace hearth
