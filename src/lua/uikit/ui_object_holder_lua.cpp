#include <memory>

#include "engine/scene_object.h"
#include "lua/class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/native_object.h"
#include "uikit/ui_object_holder.h"

namespace hearth::lua::uikit {

namespace {
using hearth::uikit::NativeObject;
using hearth::uikit::UiObjectHolder;
}  // namespace

void RegisterUiObjectHolder(State& state, engine::Engine&) {
  Class<NativeObject>(state, "UiNativeObject",
                      "Something shown inside the UI that the toolkit does not draw itself");
  Class<UiObjectHolder>(state, "UiObjectHolder",
                        "Shows a scene object (a model, an effect) in a graph's place")
      .Base<NativeObject>()
      .Constructor(
          [](engine::SceneObject* target) { return std::make_shared<UiObjectHolder>(target); },
          {"sceneObject"})
      .Property("target", &UiObjectHolder::target, &UiObjectHolder::SetTarget,
                "the wrapped scene object, or nil");
}

}  // namespace hearth::lua::uikit
