#pragma once
// Watches a run for its story: the procedure changes, the packs a resource update downloads, the
// assets preloaded, the windows that open and close, the entities shown and hidden, the trigger
// volumes entered and left, and the boxes of the loading screen, which its
// headless answerer answers; the scenes through its scene watcher. Owns its event subscriptions
// (given back when it goes), the answerer and the scene watcher.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "framework/core/event_pool.h"
#include "player/gameplay_watcher.h"
#include "player/headless_answerer.h"
#include "player/scene_watcher.h"

namespace hearth::engine {
class Collider;
}

namespace hearth::framework {
class EventComponent;
class GameEventArgs;
}  // namespace hearth::framework

namespace hearth::player {

class RunStory;

class RunWatcher {
 public:
  RunWatcher(engine::Engine& engine, RunStory& story, std::string answer_policy);
  ~RunWatcher();
  RunWatcher(const RunWatcher&) = delete;
  RunWatcher& operator=(const RunWatcher&) = delete;

  // Where start-up's total is counted from (by default, when the watcher was made).
  void set_started(std::chrono::steady_clock::time_point started) { started_ = started; }

  // Once per frame, after the frame ran.
  void AfterFrame(std::int64_t frame);

  // Whether the Lua procedure has run the main script.
  bool main_started() const { return main_started_; }
  // The procedure running last; empty when none ever ran.
  const std::string& last_procedure() const { return last_procedure_; }
  const std::vector<std::string>& procedures() const { return procedures_; }
  std::int64_t bytes_downloaded() const { return bytes_downloaded_; }
  int packs_downloaded() const { return packs_downloaded_; }
  int windows_opened() const { return windows_opened_; }
  int entities_shown() const { return entities_shown_; }
  int entities_hidden() const { return entities_hidden_; }
  int triggers_entered() const { return triggers_entered_; }
  const SceneWatcher& scenes() const { return scenes_; }
  // Error, assert and exception lines the log received.
  int errors_logged() const { return errors_logged_; }
  // Why a failed start-up stopped: the box it ended on, else the latest error logged; empty when
  // neither tells.
  std::string failure_cause() const;
  // The start-up report logged when the main script had run: one line per procedure and per
  // timed part (steady clock); empty before.
  const std::string& startup_report() const { return startup_report_; }

 private:
  void WatchProcedure(std::int64_t frame);
  void WatchMainScript();
  void ReportStartup();
  void Subscribe();
  void OnPackDownloaded(framework::GameEventArgs& args);
  void OnPackFailed(framework::GameEventArgs& args);
  void OnAssetPreloaded(framework::GameEventArgs& args);
  void OnPreloadDone(framework::GameEventArgs& args);
  void OnWindowOpened(framework::GameEventArgs& args);
  void OnWindowClosed(framework::GameEventArgs& args);
  void OnEntityShown(framework::GameEventArgs& args);
  void OnEntityHidden(framework::GameEventArgs& args);
  void OnTrigger(engine::Collider& a, engine::Collider& b, bool enter);

  engine::Engine& engine_;
  RunStory& story_;
  HeadlessAnswerer answerer_;
  SceneWatcher scenes_;
  GameplayWatcher gameplay_;
  engine::Handle<framework::EventComponent> bus_;
  int log_token_ = 0;
  std::string last_error_;  // the first line of the latest error logged
  struct Subscription {
    std::int32_t id;
    framework::EventHandler handler;
  };
  std::vector<Subscription> subscriptions_;
  std::int64_t frame_ = 0;
  std::string last_procedure_;
  bool main_started_ = false;
  std::vector<std::string> procedures_;
  // When the watcher began, and when each procedure was first seen (steady clock).
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  std::vector<std::chrono::steady_clock::time_point> procedure_starts_;
  std::string startup_report_;
  std::int64_t bytes_downloaded_ = 0;
  int packs_downloaded_ = 0;
  int windows_opened_ = 0;
  int entities_shown_ = 0;
  int entities_hidden_ = 0;
  int triggers_entered_ = 0;
  int assets_preloaded_ = 0;
  int scripts_preloaded_ = 0;
  int errors_logged_ = 0;
};

}  // namespace hearth::player
