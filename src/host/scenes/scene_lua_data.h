#pragma once
// The binding record of a script-bound scene: the script's module name and the script's own data.
// A scene loaded with one as its user data gets a SceneLogic bound to that script. Shared between
// the script that loads the scene and the scene's logic.
#include <any>
#include <memory>
#include <string>

#include "lua/value.h"

namespace hearth {

class SceneLuaData : public std::enable_shared_from_this<SceneLuaData> {
 public:
  SceneLuaData() = default;
  explicit SceneLuaData(std::string fn) : fn(std::move(fn)) {}
  SceneLuaData(std::string fn, lua::Value userData)
      : fn(std::move(fn)), userData(std::move(userData)) {}

  // Dotted module name: selects the script and names its chunk; "" when not set.
  std::string fn;
  // Handed to the script's "OnInit" and "OnEnter".
  lua::Value userData;

  // The record a load's user data carries: a shared SceneLuaData (from C++) or a script value
  // holding one; null for anything else.
  static std::shared_ptr<SceneLuaData> From(const std::any& userData);
};

}  // namespace hearth
