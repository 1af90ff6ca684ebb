#include "lua/uikit/uikit_lua.h"

#include "lua/uikit/ui_object_stack.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/stage.h"

namespace hearth::lua::uikit {

namespace {
using Registration = void (*)(State&, engine::Engine&);

constexpr Registration kRegistrations[] = {
    &RegisterEnums,          &RegisterTextFormat,   &RegisterUiEvent,
    &RegisterUiTween,        &RegisterUiController, &RegisterUiTransition,
    &RegisterUiObjectHolder, &RegisterUiObject,     &RegisterUiComponent,
    &RegisterUiButton,       &RegisterUiTextField,  &RegisterUiProgressBar,
    &RegisterUiLoader,       &RegisterUiImage,      &RegisterUiGraph,
    &RegisterUiList,         &RegisterUiRoot,       &RegisterPackageRegistry,
};
}  // namespace

void Register(State& state, engine::Engine& engine) {
  SetStage(state.get(), &hearth::uikit::Stage::Of(engine));
  for (Registration registration : kRegistrations) registration(state, engine);
}

}  // namespace hearth::lua::uikit
