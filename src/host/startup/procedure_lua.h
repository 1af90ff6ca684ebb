#pragma once
// The last start-up procedure: installs the game-script loader, runs "main", then calls the
// script's "OnGameUpdate" every update for as long as the game runs.
#include "host/luahost/script_bindings.h"
#include "host/startup/procedure_base.h"
#include "lua/function.h"

namespace hearth {

class ProcedureLua final : public ProcedureBase {
 public:
  std::string_view type_name() const override { return "ProcedureLua"; }
  bool UseNative() const override { return true; }

  bool isDone = false;
  lua::Function<void(float, float)> luaOnUpdate;

  void OnEnter(framework::ProcedureOwner& owner) override;
  void OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                float realElapseSeconds) override;

 private:
  ScriptBinding mainReload_;
};

}  // namespace hearth
