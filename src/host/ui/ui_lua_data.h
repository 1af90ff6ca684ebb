#pragma once
// The binding record of a script-bound window: the script's module name, the script's own data,
// the window it replaced (for BackUI) and where it was last opened. Shared between scripts, the
// window that runs it and the windows that come back to it.
#include <any>
#include <memory>
#include <string>

#include "lua/value.h"

namespace hearth {

class UILuaData : public std::enable_shared_from_this<UILuaData> {
 public:
  UILuaData() = default;
  explicit UILuaData(std::string fn) : fn(std::move(fn)) {}
  UILuaData(std::string fn, lua::Value userData)
      : fn(std::move(fn)), userData(std::move(userData)) {}

  // Dotted module name: selects the script source and names its chunk.
  std::string fn;
  lua::Value userData;
  std::shared_ptr<UILuaData> LastLuaData;
  // Overwritten at init and at every open: the form's full asset path and its group.
  std::string UIFormAssetName;
  std::string GroupName;

  // The record a form's user data carries: a shared UILuaData (from C++) or a script value
  // holding one (scripts that open forms directly); null for anything else.
  static std::shared_ptr<UILuaData> From(const std::any& userData);
};

}  // namespace hearth
