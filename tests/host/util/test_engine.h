#pragma once
// A quiet engine with a fixed frame step whose application folders live in a fresh temporary
// folder, removed again with the fixture.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "support/test_engine.h"

namespace hearth::testing {

class TestEngine {
 public:
  explicit TestEngine(double frame_step = 1.0 / 60, std::string system_language = "English")
      : engine_(Config(root_.path(), std::move(system_language)),
                std::make_unique<engine::FixedStepClock>(frame_step)) {}
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  engine::Engine& operator*() { return engine_; }
  engine::Engine* operator->() { return &engine_; }
  const std::filesystem::path& root() const { return root_.path(); }

 private:
  static engine::EngineConfig Config(const std::filesystem::path& root, std::string language) {
    engine::EngineConfig config = TestConfig(root);
    config.application.system_language = std::move(language);
    return config;
  }

  TempDir root_;  // before engine_: the engine's folders live inside it
  engine::Engine engine_;
};

}  // namespace hearth::testing
