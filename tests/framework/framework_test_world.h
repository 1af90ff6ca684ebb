#pragma once
// A small real engine for framework tests: its own temporary folders, a fixed-step clock, one
// scene object to carry framework components, and every log line the engine wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "support/log_capture.h"
#include "support/test_engine.h"

namespace hearth::framework::testing {

using TempFolder = hearth::testing::TempDir;

using hearth::testing::LogCapture;
using hearth::testing::LogLine;

inline engine::EngineConfig TestEngineConfig(const std::filesystem::path& root) {
  return hearth::testing::TestConfig(root);
}

// One engine on a fixed 0.1 s step, in a temporary folder, its log captured.
// The text of a std::string user data, "-" for none.
inline std::string TextOf(const std::any& userData) {
  if (const auto* text = std::any_cast<std::string>(&userData)) return *text;
  return "-";
}

class TestWorld {
 public:
  static constexpr double kStep = 0.1;

  explicit TestWorld(engine::EngineConfig config) { Start(std::move(config)); }
  TestWorld() { Start(TestEngineConfig(folder_.path())); }

  engine::Engine& engine() { return *engine_; }
  engine::SceneObject& object() { return *object_; }
  const LogCapture& log() const { return log_; }
  LogCapture& log() { return log_; }
  const std::filesystem::path& root() const { return folder_.path(); }
  std::filesystem::path persistent() const { return folder_.path() / "persistent"; }

  template <class T>
  T& Add() {
    return object_->AddComponent<T>();
  }
  void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame();
  }
  // Runs frames until `done` holds (a test failure, never a hang, when it does not come within
  // `patience` of wall-clock time), then one more, so the bus dispatches what the last frame
  // fired.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::seconds patience = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "gave up waiting\n" << log_.Dump();
        return false;
      }
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    RunFrames(1);
    return true;
  }
  // Ends the engine (and every component) now; the folder and the log stay for checks.
  void DestroyEngine() {
    object_ = nullptr;
    engine_.reset();
  }
  // A second engine over the same folders, as the next run of the application.
  void Restart() {
    DestroyEngine();
    Start(TestEngineConfig(folder_.path()));
  }

 private:
  void Start(engine::EngineConfig config) {
    engine_ = hearth::testing::MakeEngine(std::move(config), kStep);
    log_.Attach(engine_->log());
    object_ = &engine_->CreateObject("Framework");
  }

  TempFolder folder_;
  LogCapture log_;
  std::unique_ptr<engine::Engine> engine_;
  engine::SceneObject* object_ = nullptr;
};

// The names of the files in `folder`, sorted.
inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace hearth::framework::testing
