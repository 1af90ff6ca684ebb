#pragma once
// Shared world for the engine tests: a temporary folder, an engine on a fixed-step clock with its
// folders inside it, a behaviour that records its life-cycle calls, and a log capture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "support/test_engine.h"

namespace hearth::engine::test {

using TempFolder = hearth::testing::TempDir;
using hearth::testing::TestConfig;

inline std::unique_ptr<Engine> MakeEngine(const std::filesystem::path& root, double frame = 0.02) {
  return std::make_unique<Engine>(TestConfig(root), std::make_unique<FixedStepClock>(frame));
}

// Table cases print as their name in test output (bring in with `using test::PrintTo;`).
template <class Case>
requires requires(const Case& c) {
  std::string(c.name);
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

using CallLog = std::vector<std::string>;

// Writes "<label>.<Callback>" into a shared call log; hooks let a test act inside a callback.
class Recorder : public Behaviour {
 public:
  using Hook = std::function<void(Recorder&)>;
  Recorder(SceneObject& owner, CallLog* calls, std::string label = {})
      : Behaviour(owner), calls_(calls), label_(label.empty() ? owner.name() : std::move(label)) {}

  void Awake() override { Note("Awake", on_awake); }
  void OnEnable() override { Note("OnEnable", on_enable); }
  void Start() override { Note("Start", on_start); }
  void FixedUpdate() override { Note("FixedUpdate", on_fixed_update); }
  void Update() override { Note("Update", on_update); }
  void LateUpdate() override { Note("LateUpdate", on_late_update); }
  void OnDisable() override { Note("OnDisable", on_disable); }
  void OnDestroy() override { Note("OnDestroy", on_destroy); }
  void OnApplicationFocus(bool focus) override {
    Note(focus ? "OnApplicationFocus(true)" : "OnApplicationFocus(false)", {});
  }
  void OnApplicationPause(bool pause) override {
    Note(pause ? "OnApplicationPause(true)" : "OnApplicationPause(false)", {});
  }
  void OnApplicationQuit() override { Note("OnApplicationQuit", on_quit); }

  // Writes a line of its own, e.g. from a routine.
  void Mark(const std::string& what) { calls_->push_back(label_ + "." + what); }
  const std::string& label() const { return label_; }

  Hook on_awake, on_enable, on_start, on_fixed_update, on_update, on_late_update, on_disable,
      on_destroy, on_quit;

 private:
  void Note(const std::string& what, const Hook& hook) {
    Mark(what);
    if (hook) hook(*this);
  }
  CallLog* calls_;
  std::string label_;
};

// Messages of a given log type, as the engine's log callbacks receive them.
class LogCapture {
 public:
  explicit LogCapture(Logger& log) : log_(log) {
    token_ = log_.AddCallback([this](const std::string& message, const std::string&, LogType type) {
      lines_.push_back({type, message});
    });
  }
  ~LogCapture() { log_.RemoveCallback(token_); }
  std::vector<std::string> Of(LogType type) const {
    std::vector<std::string> found;
    for (const auto& [t, message] : lines_) {
      if (t == type) found.push_back(message);
    }
    return found;
  }

 private:
  Logger& log_;
  int token_ = 0;
  std::vector<std::pair<LogType, std::string>> lines_;
};

// Base fixture: one engine at 50 frames per second with one physics step per frame.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : engine_(MakeEngine(folder_.path())), log_(engine_->log()) {}

  Engine& engine() { return *engine_; }
  Recorder& AddRecorder(SceneObject& object, std::string label = {}) {
    return object.AddComponent<Recorder>(&calls_, std::move(label));
  }
  Recorder& MakeRecorded(const std::string& name, Transform* parent = nullptr) {
    return AddRecorder(engine().CreateObject(name, parent));
  }
  // The calls recorded so far, and a fresh log for the next step of the test.
  CallLog TakeCalls() { return std::exchange(calls_, {}); }

  // Declared so that the engine goes first and its last callbacks still find the call log.
  CallLog calls_;
  TempFolder folder_;
  std::unique_ptr<Engine> engine_;
  LogCapture log_;
};

}  // namespace hearth::engine::test
