#pragma once
// The development entrance: reads plain scripts listed in "Lua/prefileList.bytes" under the
// working directory into the script store, then hands over to ProcedureLua. With `hearth --watch`
// (ScriptReloadSettings) the Lua host then reloads the scripts of that folder as they change.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/result.h"
#include "host/startup/procedure_base.h"

namespace hearth {

class LuaComponent;

class ProcedurePCLua final : public ProcedureBase {
 public:
  std::string_view type_name() const override { return "ProcedurePCLua"; }
  bool UseNative() const override { return true; }

  bool isDone = false;

  void OnEnter(framework::ProcedureOwner& owner) override;
  void OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                float realElapseSeconds) override;

  // Reads the list in `folder` into `lua`: done when everything listed was stored (or there is
  // no list), the problem (naming the line) when a line names no readable file.
  static Result<> ReadScripts(const std::filesystem::path& folder, LuaComponent& lua);
};

}  // namespace hearth
