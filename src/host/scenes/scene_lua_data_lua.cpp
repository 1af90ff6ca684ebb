#include <memory>
#include <string>

#include "host/scenes/scene_lua_data.h"
#include "host/scenes/scenes_lua.h"
#include "lua/class.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth {

void RegisterSceneLuaDataScript(lua::State& state, engine::Engine&) {
  using D = SceneLuaData;
  // Loads carry the record as their user data; the scene manager's events hand it back.
  lua::platform::RegisterAnyPusher<std::shared_ptr<D>>();
  lua::Class<D>(state, "SceneLuaData", "The binding record of a script-bound scene")
      .Constructor<std::string>({"fn"}, "a record for the script module fn")
      .Constructor<std::string, lua::Value>({"fn", "userData"},
                                            "the same, with the value OnInit and OnEnter get")
      .Field("fn", &D::fn, "the script, as a dotted module name; also its chunk name")
      .Field("userData", &D::userData, "passed to OnInit and OnEnter");
}

}  // namespace hearth
