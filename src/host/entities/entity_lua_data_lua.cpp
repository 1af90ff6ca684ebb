/*
 * Lets scripts build and read the record that ties an entity to its script module. A script
 * creates one, passes it as the user data of a show, and the logic bound to the entity shares the
 * same object.
 */
#include <memory>
#include <optional>
#include <string>

#include "host/entities/entities_lua.h"
#include "host/entities/entity_lua_data.h"
#include "lua/class.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth {

void RegisterEntityLuaDataScript(lua::State& state, engine::Engine&) {
  using D = EntityLuaData;
  // Shows carry the record as their user data; the manager's events hand it back to scripts.
  lua::platform::RegisterAnyPusher<std::shared_ptr<D>>();
  // The three constructors differ only in how many fields they fill; what is left out keeps the
  // default from the class.
  lua::Class<D>(state, "EntityLuaData", "The binding record of a script-bound entity")
      .Constructor<std::string>({"fn"}, "a record for the script module fn")
      .Constructor<std::string, lua::Value>({"fn", "userData"},
                                            "the same, with the value the script's callbacks get")
      .Constructor(
          [](std::string fn, lua::Value userData, std::optional<engine::Vector3> pos) {
            // Made as a shared_ptr because script and entity logic hold the record together. A nil
            // pos becomes (0, 0, 0), so it cannot be told apart from an explicit zero vector: both
            // leave the entity in place.
            return std::make_shared<D>(std::move(fn), std::move(userData),
                                       pos.value_or(engine::Vector3(0)));
          },
          {"fn", "userData", "pos"},
          "the same, spawning the entity at pos (world space; nil keeps the zero vector)")
      .Field("fn", &D::fn, "the script, as a dotted module name; also its chunk name")
      .Field("userData", &D::userData, "passed to OnInit, OnShow and OnHide")
      .Field("pos", &D::pos, "spawn position in world space; zero leaves the entity in place")
      .Method("Release", &D::Release, "resets the three fields to their defaults");
}

}  // namespace hearth
