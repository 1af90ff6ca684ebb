/*
 * Gives scripts the UIPackageLogic class with no members of its own: what a script can call on it
 * comes from the UIFormLogic base.
 */
#include "framework/ui_forms/ui_form_logic.h"
#include "host/ui/ui_lua.h"
#include "host/ui/ui_package_logic.h"
#include "lua/class.h"

namespace hearth {

void RegisterUIPackageLogicScript(lua::State& state, engine::Engine&) {
  lua::Class<UIPackageLogic>(state, "UIPackageLogic",
                             "The logic of a form that only holds a UI package; it does what "
                             "the base logic does")
      .Base<framework::UIFormLogic>();
}

}  // namespace hearth
