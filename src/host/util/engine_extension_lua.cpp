/*
 * Publishes the EngineExtension operations to scripts, mostly as methods on the scene objects,
 * directors and settings they act on. Most entries bind the C++ function directly. Release and
 * ReleaseComponent go through local wrappers instead, which may turn an immediate destruction into
 * one at the end of the frame when the Lua host is affected. IsNull is registered once for scene
 * objects and once for transforms, each overload picked by its signature.
 */
#include <string_view>

#include "framework/core/framework_component.h"
#include "host/util/engine_extension.h"
#include "host/util/util_lua.h"
#include "lua/class.h"
#include "lua/platform/object_types.h"

namespace hearth {

namespace {
using engine::SceneObject;

// The component type name the Lua host is registered under.
constexpr std::string_view kLuaHostType = "LuaComponent";

// The cast gives null for a component that is not a framework component, so type_name() is asked
// only of those that have one.
bool IsLuaHost(const engine::Component& component) {
  const auto* framework_component = dynamic_cast<const framework::FrameworkComponent*>(&component);
  return framework_component != nullptr && framework_component->type_name() == kLuaHostType;
}

// Destroying the Lua host at once from inside one of its own calls would close the state under
// the running script, so such a release waits for the end of the frame. A host whose destruction
// is already pending still counts: an immediate release would destroy it now.
bool HoldsLuaHost(const SceneObject& object) {
  for (const auto& component : object.components()) {
    if (IsLuaHost(*component)) return true;
  }
  // Children are searched whether active or not, because destroying the object takes its whole
  // subtree along.
  for (const engine::Transform* child : object.transform().children()) {
    if (HoldsLuaHost(child->scene_object())) return true;
  }
  return false;
}

// One host anywhere below delays the whole release: an immediate call on a root whose grandchild
// holds the host destroys the root, too, only at the end of the frame. The tree is walked only for
// an immediate request, since a delayed one needs no change.
void Release(SceneObject* object, bool IsImmediate) {
  if (object != nullptr && IsImmediate && HoldsLuaHost(*object)) IsImmediate = false;
  EngineExtension::Release(object, IsImmediate);
}

// Finds the component by its script class name at run time, where the template in EngineExtension
// needs the type at compile time. A null object or a name without a match does nothing.
void ReleaseComponent(lua::State& state, SceneObject* object, std::string_view typeName,
                      bool IsImmediate) {
  if (object == nullptr) return;
  engine::Component* component = lua::platform::FindComponent(state.registry(), *object, typeName);
  if (component == nullptr) return;
  // Only this component goes, so it alone is tested: another component on the object that carries
  // the host can still be destroyed at once.
  object->engine().Destroy(*component, IsImmediate && !IsLuaHost(*component));
}
}  // namespace

void RegisterEngineExtensionScript(lua::State& state, engine::Engine&) {
  using E = EngineExtension;
  lua::Class<E>(state, "EngineExtension",
                "Scene-object and settings operations; also methods of those objects")
      .Extension<SceneObject>(
          "Release", &Release, {"obj", "IsImmediate"},
          "destroys the object with its children, now or at the end of the frame")
      .Extension<SceneObject>(
          "ReleaseComponent",
          [&state](SceneObject* object, std::string_view typeName, bool IsImmediate) {
            // The lambda supplies the state, whose registry resolves typeName, so scripts pass
            // just the three listed arguments. It holds the state by reference and must not be
            // called once the state is gone.
            ReleaseComponent(state, object, typeName, IsImmediate);
          },
          {"obj", "typeName", "IsImmediate"},
          "destroys the object's first component of the script class typeName (or one deriving "
          "from it), if any")
      .Extension<SceneObject>("ChangeLayer", &E::ChangeLayer, {"obj", "LayerName", "isAll"},
                              "sets the layer; with isAll also of every active descendant")
      .Extension<SceneObject>("FindName", &E::FindName, {"obj", "name"},
                              "the first object of that name, depth first from obj itself, "
                              "inactive ones included; nil when none")
      .Extension<SceneObject>("PlayAnimation", &E::PlayAnimation, {"obj", "aniname"},
                              "plays the state on every animator with a controller in obj and "
                              "its active descendants; always false")
      .Extension<SceneObject>("isPlayAnimation", &E::isPlayAnimation, {"obj", "aniname"},
                              "whether obj's own animator is in that state on layer 0")
      .Extension<engine::PlayableDirector>(
          "SetBindValue", &E::SetBindValue, {"pr", "key", "value"},
          "binds value to the source of the director's output named key (logs \"没找到: \" + key "
          "when there is none)")
      .Static("IsNull", lua::Resolve<bool(const engine::Handle<SceneObject>&)>(&E::IsNull), {"obj"},
              "true for nil and for a destroyed scene object")
      .Static("IsNull", lua::Resolve<bool(const engine::Handle<engine::Transform>&)>(&E::IsNull),
              {"transform"}, "true for nil and for a destroyed transform")
      .Extension<framework::SettingComponent>(
          "GetLanguage", &E::GetLanguage, {"setting"},
          "the stored language (stores the current one when none is)")
      .Extension<framework::SettingComponent>("SetLanguage", &E::SetLanguage,
                                              {"setting", "languageid"},
                                              "stores the language's name under \"Language\"");
}

}  // namespace hearth
