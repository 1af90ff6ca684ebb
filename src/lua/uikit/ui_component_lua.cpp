#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "lua/uikit/toolkit_class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/stage.h"
#include "uikit/ui_component.h"

namespace hearth::lua::uikit {

namespace {
namespace kit = hearth::uikit;
using kit::UiComponent;
using kit::UiHandle;
using kit::UiObject;

// What a script takes out of a container without disposing it stays alive for the script.
std::shared_ptr<UiObject> KeptLoose(engine::Engine& engine, std::shared_ptr<UiObject> object) {
  kit::Stage::Of(engine).KeepLoose(object);
  return object;
}

void AddChildren(Class<UiComponent>& cls, engine::Engine& engine) {
  cls.Property("numChildren", &UiComponent::child_count, "the number of children")
      .Method(
          "GetChild", [](const UiComponent& c, std::string_view name) { return c.GetChild(name); },
          {"name"}, "the first child of that name, or nil")
      .Method(
          "GetChildAt", [](const UiComponent& c, int index) { return c.GetChildAt(index); },
          {"index"}, "the child at index (from 0), or nil")
      .Method(
          "GetChildIndex",
          [](const UiComponent& c, UiObject& child) { return c.GetChildIndex(child); }, {"child"},
          "its index, or -1")
      .Method(
          "SetChildIndex",
          [](UiComponent& c, UiObject& child, int index) { return c.SetChildIndex(child, index); },
          {"child", "index"}, "false when it is no child")
      .Method(
          "AddChild",
          [](UiComponent& c, UiObject& child) { return c.AddChild(child.shared_from_this()); },
          {"object"},
          "object, taken out of any other container; nil when it cannot go here (itself or an "
          "ancestor)")
      .Method(
          "AddChildAt",
          [](UiComponent& c, UiObject& child, int index) {
            return c.AddChildAt(child.shared_from_this(), index);
          },
          {"object", "index"}, "object: the index is kept within 0..numChildren")
      .Method(
          "RemoveChild",
          [&engine](UiComponent& c, UiObject& child, std::optional<bool> dispose) {
            return KeptLoose(engine, c.RemoveChild(child, dispose.value_or(false)));
          },
          {"child", "dispose = false"}, "the child (nil when disposed or no child)")
      .Method(
          "RemoveChildAt",
          [&engine](UiComponent& c, int index, std::optional<bool> dispose) {
            return KeptLoose(engine, c.RemoveChildAt(index, dispose.value_or(false)));
          },
          {"index", "dispose = false"}, "the child (nil when disposed or none)")
      .Method("RemoveChildren",
              [&engine](UiComponent& c, std::optional<bool> dispose) {
                if (dispose.value_or(false)) return c.RemoveChildren(true);
                while (c.child_count() > 0) KeptLoose(engine, c.RemoveChildAt(c.child_count() - 1));
              },
              {"dispose = false"});
}

void AddParts(Class<UiComponent>& cls) {
  cls.Property("numControllers", &UiComponent::controller_count, "the number of controllers")
      .Method(
          "GetController",
          [](UiComponent& c, std::string_view name) { return c.GetController(name); }, {"name"},
          "UiController or nil")
      .Method(
          "GetControllerAt", [](UiComponent& c, int index) { return c.GetControllerAt(index); },
          {"index"}, "UiController or nil")
      .Property("numTransitions", &UiComponent::transition_count, "the number of transitions")
      .Method(
          "GetTransition",
          [](UiComponent& c, std::string_view name) { return c.GetTransition(name); }, {"name"},
          "UiTransition or nil")
      .Property(
          "numNativeObjects",
          [](const UiComponent& c) { return static_cast<int>(c.native_objects().size()); },
          "the native objects shown above the children (the display container)")
      .Method(
          "AddNativeObject",
          [](UiComponent& c, std::shared_ptr<kit::NativeObject> object) {
            c.AddNativeObject(std::move(object));
          },
          {"object"}, "shows it above the children")
      .Method(
          "GetNativeObjectAt",
          [](const UiComponent& c, int index) -> std::shared_ptr<kit::NativeObject> {
            if (index < 0 || index >= static_cast<int>(c.native_objects().size())) return nullptr;
            return c.native_objects()[static_cast<std::size_t>(index)];
          },
          {"index"}, "UiNativeObject or nil")
      .Property("batching", &UiComponent::batching, &UiComponent::set_batching,
                "whether the children may be drawn in one batch")
      .Property("opaque", &UiComponent::opaque, &UiComponent::set_opaque,
                "whether the component's own empty area catches touches");
}

}  // namespace

void RegisterUiComponent(State& state, engine::Engine& engine) {
  auto cls = ToolkitClass<UiComponent, UiObject>(
      state, "UiComponent",
      "A container: it owns its children (in child order), its controllers and its transitions");
  AddConstructor(cls, engine);
  AddChildren(cls, engine);
  AddParts(cls);
}

}  // namespace hearth::lua::uikit
