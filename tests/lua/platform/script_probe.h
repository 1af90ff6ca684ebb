#pragma once
// A behaviour that runs Lua snippets from inside the frame (Update, LateUpdate), as scripts do.
#include <string>

#include "engine/component.h"
#include "lua/state.h"

namespace hearth::lua::platform::testing {

class ScriptProbe : public engine::Behaviour {
 public:
  ScriptProbe(engine::SceneObject& owner, State& state) : Behaviour(owner), state_(state) {}
  void Update() override { Run(on_update); }
  void LateUpdate() override { Run(on_late_update); }

  std::string on_update;
  std::string on_late_update;

 private:
  void Run(const std::string& code) {
    if (!code.empty()) state_.Run<void>(code, "=probe");
  }
  State& state_;
};

}  // namespace hearth::lua::platform::testing
