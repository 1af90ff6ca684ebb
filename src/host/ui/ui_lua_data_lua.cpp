/*
 * Makes UILuaData a Lua class whose fields are bound straight to the C++ members, and registers a
 * pusher for shared pointers to it so that records carried in a std::any can reach scripts.
 */
#include <memory>

#include "host/ui/ui_lua_data.h"
#include "host/ui/ui_windows_lua.h"
#include "lua/class.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth {

void RegisterUILuaDataScript(lua::State& state, engine::Engine&) {
  using D = UILuaData;
  // Windows' open and close user data, and the UserData of their events, carry the record.
  lua::platform::RegisterAnyPusher<std::shared_ptr<D>>();
  // A record built from fn alone holds a default Value as userData. Either constructor leaves
  // LastLuaData null and the asset path and group empty.
  lua::Class<D>(state, "UILuaData", "The binding record of a script-bound window")
      .Constructor<std::string>({"fn"}, "a record for the script module fn")
      .Constructor<std::string, lua::Value>(
          {"fn", "userData"}, "the same, with the value the script's callbacks receive")
      .Field("fn", &D::fn, "the script, as a dotted module name; also its chunk name")
      .Field("userData", &D::userData, "passed to OnInitVariable, OnInit and OnOpen")
      .Field("LastLuaData", &D::LastLuaData,
             "the record of the window this one replaced through ChangeUI (BackUI goes there)")
      .Field("UIFormAssetName", &D::UIFormAssetName,
             "the window's full asset path, set at init and at every open")
      .Field("GroupName", &D::GroupName, "the window's UI group, set at init and at every open");
}

}  // namespace hearth
