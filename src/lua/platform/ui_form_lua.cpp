#include "framework/ui_forms/ui_form.h"
#include "framework/ui_forms/ui_form_logic.h"
#include "framework/ui_forms/ui_group.h"
#include "lua/class.h"
#include "lua/platform/object_types.h"
#include "lua/platform/ui_forms_lua.h"

namespace hearth::lua::platform {

void RegisterUIForm(State& state, engine::Engine&) {
  using framework::UIForm;
  Class<UIForm>(state, "UIForm", "One open (or pooled) UI form, on the root of its instance")
      .Base<engine::Behaviour>()
      .Property("SerialId", &UIForm::SerialId, "the serial id of its current or last open")
      .Property("UIFormAssetName", &UIForm::UIFormAssetName, "the asset it was made from")
      .Property("UIGroup", &UIForm::Group, "its group")
      .Property("DepthInUIGroup", &UIForm::DepthInUIGroup,
                "1 for the bottom form of the group, the form count for the top one")
      .Property("PauseCoveredUIForm", &UIForm::PauseCoveredUIForm,
                "whether the forms it covers are paused")
      .Property(
          "Logic", [](const UIForm& form) { return MostDerived{form.Logic()}; }, "its form logic")
      .Property("Handle", &UIForm::Handle, "the form's instance (its root scene object)");
}

}  // namespace hearth::lua::platform
