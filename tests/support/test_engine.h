#pragma once
// A real engine for tests: deterministic clock, quiet log, folders under a fresh temporary dir.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/engine.h"

namespace hearth::testing {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hearth-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline engine::EngineConfig TestConfig(const std::filesystem::path& root) {
  engine::EngineConfig config;
  config.log_console = false;
  config.application.data_path = root / "data";
  config.application.persistent_data_path = root / "persistent";
  config.application.temporary_cache_path = root / "cache";
  config.application.streaming_assets_path = root / "data" / "StreamingAssets";
  config.fixed_delta_time = 0.02f;
  return config;
}

// An engine on a fixed step, so that every run of a test sees the same frames.
inline std::unique_ptr<engine::Engine> MakeEngine(engine::EngineConfig config, double frame_time) {
  return std::make_unique<engine::Engine>(std::move(config),
                                          std::make_unique<engine::FixedStepClock>(frame_time));
}

inline std::unique_ptr<engine::Engine> MakeTestEngine(const std::filesystem::path& root,
                                                      double frame_time = 0.02,
                                                      engine::EngineConfig config = {}) {
  engine::EngineConfig c = TestConfig(root);
  c.application.platform = config.application.platform;
  c.application.screen_width = config.application.screen_width;
  c.application.screen_height = config.application.screen_height;
  return MakeEngine(std::move(c), frame_time);
}

}  // namespace hearth::testing
