/*
 * Publishes UINativeLogic to scripts as a class derived from the engine's behaviour. Id, m_Assets
 * and UIName bind directly to the C++ members, while MainWin goes through its getter and reads as
 * nil when Awake could not build the object.
 */
#include "host/ui/ui_assets.h"
#include "host/ui/ui_lua.h"
#include "host/ui/ui_native_logic.h"
#include "lua/class.h"
#include "lua/uikit/ui_object_stack.h"

namespace hearth {

void RegisterUINativeLogicScript(lua::State& state, engine::Engine&) {
  lua::Class<UINativeLogic>(state, "UINativeLogic",
                            "The base of a native window: builds its \"Main\" object from its "
                            "UIAssets and shows it from the first frame")
      .Base<engine::Behaviour>()
      .Field("Id", &UINativeLogic::Id, "the id UINativeComponent.OpenUIForm gave")
      .Field("m_Assets", &UINativeLogic::m_Assets, "the UIAssets on the same object")
      .Field("UIName", &UINativeLogic::UIName, "a name slot for the scripts")
      .Property("MainWin", &UINativeLogic::MainWin, "the window's \"Main\" object, or nil");
}

}  // namespace hearth
