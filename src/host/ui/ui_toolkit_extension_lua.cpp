/*
 * Binds the UIToolkitExtension helpers as Lua methods on the toolkit types they act on. Functions
 * whose arguments already suit Lua are bound directly; the others go through small lambdas that
 * wrap script functions, convert results or supply the engine. The engine is captured by reference
 * and so must outlive these bindings. A final step adds an image request for toolkit loaders to
 * the file service's class.
 */
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/types.h"
#include "host/services/custom_resource_component.h"
#include "host/ui/ui_helpers_lua.h"
#include "host/ui/ui_toolkit_extension.h"
#include "lua/class.h"
#include "lua/uikit/script_callback.h"
#include "lua/uikit/script_listener.h"
#include "lua/uikit/ui_object_stack.h"

namespace hearth {

namespace {
using Ext = UIToolkitExtension;
using uikit::UiComponent;
using uikit::UiHandle;
using uikit::UiLoader;
using uikit::UiObject;

// Scripts hand UI loaders to the file services as well: a toolkit loader is an image loader.
void RegisterLoaderImageRequests(lua::State& state) {
  lua::Class<CustomResourceComponent>(state, "CustomResourceComponent")
      .Method(
          "GetImageByWebRequest",
          [](CustomResourceComponent& c, std::shared_ptr<UiLoader> loader, const std::string& url) {
            // The loader arrives as a shared pointer and is moved on, so the request receives the
            // script's reference without a second one being held here.
            c.GetImageByWebRequest(std::move(loader), url);
          },
          {"uiLoader", "url"}, "shows the PNG at url in a UiLoader");
}
}  // namespace

// In each Extension call the template argument names the type that gains the method, and the first
// parameter of the bound function is the object it is called on.
void RegisterUIToolkitExtensionScript(lua::State& state, engine::Engine& engine) {
  lua::Class<Ext>(state, "UIToolkitExtension",
                  "Operations on toolkit objects; each is also a method of the object it takes")
      .Extension<UiObject>(
          "SetOnClick",
          [&engine](UiObject& object, lua::uikit::ScriptListener::Function eventCallback) {
            // The Lua function is wrapped together with the engine's logger, giving the toolkit an
            // ordinary listener.
            Ext::SetOnClick(object,
                            lua::uikit::ScriptListener(std::move(eventCallback), engine.log()));
          },
          {"object", "function(event)"}, "replaces every click listener")
      .Extension<UiComponent>(
          "FindChild",
          [](const UiComponent& component, std::string_view childName) {
            // Scripts receive a handle and not the shared pointer, so keeping the result in a
            // variable does not keep the child alive. A null result becomes an empty handle, which
            // reads as nil.
            return UiHandle<UiObject>(Ext::FindChild(component, childName));
          },
          {"component", "path"},
          "the object at a dotted path (\"a.b.c\"), or nil once a step finds no child or "
          "reaches an object that is no component")
      .Extension<UiComponent>(
          "RemoveDisplayObject", &Ext::RemoveDisplayObject, {"component"},
          "the first native object of its display container, taken out; nil when empty")
      .Extension<uikit::UiGraph>(
          "SetNativeObjectEx",
          [](uikit::UiGraph& graph, std::shared_ptr<uikit::NativeObject> obj) {
            // A call without a native object passes null on, which only releases what the graph
            // held.
            Ext::SetNativeObjectEx(graph, std::move(obj));
          },
          {"graph", "nativeObject"},
          "releases the 3D content shown, then shows nativeObject when given")
      .Extension<UiComponent>("SetDisplayObjectAnimation", &Ext::SetDisplayObjectAnimation,
                              {"component", "stateName"})
      .Extension<uikit::UiList>("AddItemFromPoolAt", &Ext::AddItemFromPoolAt, {"list", "index"},
                                "the default item inserted")
      .Extension<UiObject>(
          "TweenMove",
          [&engine](UiObject& object, const engine::Vector2& endValue, float duration,
                    std::optional<lua::Function<void()>> OnComplete) {
            // Stays an empty function when the script gives no completion, so the tween gets no
            // callback to run. Otherwise the script function is wrapped with the logger and a
            // label that names it in error reports.
            std::function<void()> done;
            if (OnComplete) {
              done = lua::uikit::ScriptCallback(std::move(*OnComplete), engine.log(),
                                                "TweenMove completion");
            }
            // The engine's Vector2 is rebuilt as a toolkit point from its x and y, and the engine
            // captured above supplies the UI root, so scripts pass neither.
            return Ext::TweenMove(engine, object, {endValue.x, endValue.y}, duration,
                                  std::move(done));
          },
          {"object", "Vector2", "duration", "onComplete"})
      .Extension<UiObject>("StopTransition", &Ext::StopTransition, {"object", "name", "isAll"},
                           "with isAll also on the direct children")
      .Extension<UiLoader>("SetImageUrl", &Ext::SetImageUrl,
                           {"loader", "fileName", "width", "height"},
                           "a PNG of the read-only resource folder, once loaded")
      .Extension<UiLoader>("SetImageWebUrl", &Ext::SetImageWebUrl,
                           {"loader", "url", "width", "height"}, "a PNG at url, once loaded");
  // Registered with the toolkit helpers because the method takes a UiLoader, a type the file
  // service's own description need not know.
  RegisterLoaderImageRequests(state);
}

}  // namespace hearth
