#pragma once
// A quiet engine with a fixed frame step whose application folders live in a fresh temporary
// folder, removed again with the fixture.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/engine.h"

namespace hearth::testing {

class TestEngine {
 public:
  explicit TestEngine(double frame_step = 1.0 / 60, std::string system_language = "English")
      : root_(MakeRoot()),
        engine_(Config(root_, std::move(system_language)),
                std::make_unique<engine::FixedStepClock>(frame_step)) {}
  ~TestEngine() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  engine::Engine& operator*() { return engine_; }
  engine::Engine* operator->() { return &engine_; }
  const std::filesystem::path& root() const { return root_; }

 private:
  static std::filesystem::path MakeRoot() {
    std::random_device random;
    auto path = std::filesystem::temp_directory_path() /
                ("hearth-util-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path);
    return path;
  }
  static engine::EngineConfig Config(const std::filesystem::path& root, std::string language) {
    engine::EngineConfig config;
    config.log_console = false;
    config.application.data_path = root / "data";
    config.application.persistent_data_path = root / "persistent";
    config.application.temporary_cache_path = root / "cache";
    config.application.streaming_assets_path = root / "data" / "StreamingAssets";
    config.application.system_language = std::move(language);
    return config;
  }

  std::filesystem::path root_;  // before engine_: the engine's folders live inside it
  engine::Engine engine_;
};

}  // namespace hearth::testing
