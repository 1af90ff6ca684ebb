#include <memory>

#include "lua/uikit/toolkit_class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/ui_graph.h"

namespace hearth::lua::uikit {

namespace {
using hearth::uikit::UiGraph;
using hearth::uikit::UiObject;
}  // namespace

void RegisterUiGraph(State& state, engine::Engine& engine) {
  auto cls =
      ToolkitClass<UiGraph, UiObject>(
          state, "UiGraph",
          "A plain shape; the host can show a native object (a 3D-object holder) in its place")
          .Property(
              "nativeObject", [](const UiGraph& g) { return g.native_object(); },
              [](UiGraph& g, std::shared_ptr<hearth::uikit::NativeObject> object) {
                g.set_native_object(std::move(object));
              },
              "the native object shown in its place (a UiObjectHolder), or nil");
  AddConstructor(cls, engine);
}

}  // namespace hearth::lua::uikit
