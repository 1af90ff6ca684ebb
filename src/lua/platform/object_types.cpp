#include "lua/platform/object_types.h"

#include <typeinfo>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/transform.h"
#include "framework/core/base_component.h"
#include "framework/core/event_component.h"
#include "framework/core/framework_component.h"
#include "framework/localization/localization_component.h"
#include "framework/resource/resource_component.h"
#include "framework/core/procedure_component.h"
#include "framework/core/setting_component.h"
#include "framework/ui_forms/ui_component.h"
#include "framework/ui_forms/ui_form.h"
#include "framework/ui_forms/ui_form_logic.h"

namespace hearth::lua::platform {

namespace {

// A class these bindings register: its script name comes from the registry, and a dynamic_cast
// tells whether an object is one (the registry itself maps only exact dynamic types).
struct KnownClass {
  detail::ClassInfo& (*info)(detail::Registry&);
  bool (*is)(const engine::Object&);
  void (*push)(lua_State*, engine::Object&);
};

template <class T>
constexpr KnownClass Known() {
  return {
      [](detail::Registry& registry) -> detail::ClassInfo& { return registry.Info<T>(); },
      [](const engine::Object& object) { return dynamic_cast<const T*>(&object) != nullptr; },
      [](lua_State* L, engine::Object& object) { Stack<T*>::Push(L, dynamic_cast<T*>(&object)); }};
}

// Most derived first: the first class an object is, is its closest one.
constexpr KnownClass kKnownClasses[] = {
    Known<engine::Camera>(),
    Known<engine::Transform>(),
    Known<framework::BaseComponent>(),
    Known<framework::EventComponent>(),
    Known<framework::LocalizationComponent>(),
    Known<framework::ResourceComponent>(),
    Known<framework::ProcedureComponent>(),
    Known<framework::SettingComponent>(),
    Known<framework::UIComponent>(),
    Known<framework::FrameworkComponent>(),
    Known<framework::UIForm>(),
    Known<framework::UIFormLogic>(),
    Known<engine::Behaviour>(),
    Known<engine::Component>(),
    Known<engine::SceneObject>(),
};

bool NamesClassOrBase(const detail::ClassInfo& info, std::string_view type_name) {
  if (info.named && info.name == type_name) return true;
  for (const detail::BaseLink& link : info.bases) {
    if (NamesClassOrBase(*link.base, type_name)) return true;
  }
  return false;
}

bool Usable(const engine::Component& component) {
  return !component.destroy_pending();
}

}  // namespace

bool IsOfType(detail::Registry& registry, const engine::Object& object,
              std::string_view type_name) {
  for (const KnownClass& known : kKnownClasses) {
    if (known.info(registry).name == type_name) return known.is(object);
  }
  // Classes registered by higher layers, through the chain of their registered bases.
  if (const detail::ClassInfo* info = registry.FindByType(typeid(object))) {
    if (NamesClassOrBase(*info, type_name)) return true;
  }
  const auto* framework_component = dynamic_cast<const framework::FrameworkComponent*>(&object);
  return framework_component != nullptr && framework_component->type_name() == type_name;
}

engine::Component* FindComponent(detail::Registry& registry, const engine::SceneObject& object,
                                 std::string_view type_name) {
  for (const auto& component : object.components()) {
    if (Usable(*component) && IsOfType(registry, *component, type_name)) return component.get();
  }
  return nullptr;
}

std::vector<MostDerived> FindComponents(detail::Registry& registry,
                                        const engine::SceneObject& object,
                                        std::string_view type_name) {
  std::vector<MostDerived> found;
  for (const auto& component : object.components()) {
    if (Usable(*component) && IsOfType(registry, *component, type_name)) {
      found.push_back({component.get()});
    }
  }
  return found;
}

engine::Component* FindComponentInChildren(detail::Registry& registry,
                                           const engine::SceneObject& object,
                                           std::string_view type_name, bool include_inactive) {
  for (engine::Component* component :
       object.GetComponentsInChildren<engine::Component>(include_inactive)) {
    if (IsOfType(registry, *component, type_name)) return component;
  }
  return nullptr;
}

void PushMostDerived(lua_State* L, engine::Object* object) {
  if (object == nullptr) return lua_pushnil(L);
  for (const KnownClass& known : kKnownClasses) {
    if (known.is(*object)) return known.push(L, *object);
  }
  Stack<engine::Object*>::Push(L, object);
}

}  // namespace hearth::lua::platform
