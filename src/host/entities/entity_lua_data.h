#pragma once
// The binding record of a script-bound entity: the script's module name, the script's own data
// and the spawn position. Shared between the script that shows the entity and the entity logic
// bound to it.
#include <any>
#include <memory>
#include <string>

#include "engine/types.h"
#include "lua/value.h"

namespace hearth {

class EntityLuaData : public std::enable_shared_from_this<EntityLuaData> {
 public:
  EntityLuaData() = default;
  explicit EntityLuaData(std::string fn) : fn(std::move(fn)) {}
  EntityLuaData(std::string fn, lua::Value userData)
      : fn(std::move(fn)), userData(std::move(userData)) {}
  EntityLuaData(std::string fn, lua::Value userData, engine::Vector3 pos)
      : fn(std::move(fn)), userData(std::move(userData)), pos(pos) {}

  // Dotted module name: selects the script and names its chunk.
  std::string fn;
  lua::Value userData;
  // World position to spawn at; the zero vector leaves the entity where the manager put it.
  engine::Vector3 pos{0};

  // Back to the defaults.
  void Release() {
    fn.clear();
    userData = lua::Value();
    pos = engine::Vector3(0);
  }

  // The record a show's user data carries: a shared EntityLuaData (from C++) or a script value
  // holding one; null for anything else.
  static std::shared_ptr<EntityLuaData> From(const std::any& userData);
};

}  // namespace hearth
