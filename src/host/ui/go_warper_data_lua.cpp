/*
 * Makes the attachment record available to Lua in two ways: as a class that a script can construct
 * and fill, and through a pusher for the shared pointer held in a std::any.
 */
#include <memory>

#include "host/ui/go_warper_data.h"
#include "host/ui/ui_windows_lua.h"
#include "lua/class.h"
#include "lua/platform/ui_user_data_lua.h"
#include "lua/uikit/ui_object_stack.h"

namespace hearth {

void RegisterGoWarperDataScript(lua::State& state, engine::Engine&) {
  using D = GoWarperData;
  // The show-success events of window attachments carry it as their UserData.
  lua::platform::RegisterAnyPusher<std::shared_ptr<D>>();
  lua::Class<D>(state, "GoWarperData", "The user data of an entity a window attaches to a graph")
      .Constructor<>("an empty record")
      .Field("ui", &D::ui, "the graph the entity goes into")
      .Field("userData", &D::userData, "the script's value, handed to OnAttachEntity");
}

}  // namespace hearth
