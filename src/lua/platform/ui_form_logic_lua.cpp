#include "framework/ui_forms/ui_form.h"
#include "framework/ui_forms/ui_form_logic.h"
#include "lua/class.h"
#include "lua/platform/ui_forms_lua.h"

namespace hearth::lua::platform {

void RegisterUIFormLogic(State& state, engine::Engine&) {
  using framework::UIFormLogic;
  Class<UIFormLogic>(state, "UIFormLogic",
                     "The logic of a UI form, on the root object of its instance")
      .Base<engine::Behaviour>()
      .Property("UIForm", &UIFormLogic::form, "the form, or nil before it is created")
      .Property("Available", &UIFormLogic::Available, "true while the form is open")
      .Property("Visible", &UIFormLogic::Visible, &UIFormLogic::SetVisible,
                "open and shown; setting it shows or hides the form's scene object")
      .Property("Name", &UIFormLogic::Name, "the name of the form's scene object");
}

}  // namespace hearth::lua::platform
