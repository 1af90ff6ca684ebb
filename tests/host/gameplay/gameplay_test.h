#pragma once
// The host booted for gameplay behaviours: objects made from object templates (so the editor
// fields go through the same setters a scene file uses), frames on the fixed clock, and Lua.
#include <string>

#include "engine/object_template.h"
#include "engine/scene_object.h"
#include "host/script_test.h"

namespace hearth::testing {

class GameplayTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
  }
  engine::SceneObject& Make(const std::string& json) {
    auto parsed = engine::ObjectTemplate::Parse(json, "gameplay.template", engine_->factories(),
                                                engine_->layers());
    return parsed->Instantiate(*engine_);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->RunFrame();
  }
  void SetFrameTime(double seconds) {
    static_cast<engine::FixedStepClock&>(engine_->clock()).set_step(seconds);
  }
};

}  // namespace hearth::testing
