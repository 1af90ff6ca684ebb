#pragma once
// The in-game debugger window (`ClientApp.Debugger`, template type "DebuggerComponent"): drawn by
// the renderer over the game as toolkit objects on the stage's root while it is active. Its tabs:
// the console (the log with level filters and counts, scrolled to the newest line, and an input
// line evaluated in the game's Lua state), the system information, the memory figures and the
// last frame's profile. The backquote key or F1 toggles it (`hearth --debugger` opens it at
// start). Hidden, a frame costs it two key lookups; the log is kept in a bounded ring all along.
// Owns its log, its view and the console's history.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/profiler.h"
#include "framework/core/framework_component.h"
#include "host/devtools/console_evaluator.h"
#include "host/devtools/debugger_log.h"
#include "host/devtools/debugger_view.h"

namespace hearth::devtools {

class DebuggerComponent final : public framework::FrameworkComponent {
 public:
  enum class Tab : std::int32_t { Console = 0, Information = 1, Memory = 2, Profiler = 3 };
  static constexpr std::string_view kTypeName = "DebuggerComponent";
  static constexpr engine::KeyCode kToggleKey = engine::KeyCode::BackQuote;
  static constexpr engine::KeyCode kOtherToggleKey = engine::KeyCode::F1;
  // The information, memory and profile tabs are brought up to date this often (unscaled).
  static constexpr float kRefreshSeconds = 0.25f;
  static constexpr std::size_t kMaxInputBytes = 1024;
  static constexpr std::size_t kMaxHistory = 50;

  explicit DebuggerComponent(engine::SceneObject& owner);
  ~DebuggerComponent() override;
  std::string_view type_name() const override { return kTypeName; }

  // Template fields: the window is open from the start; the keys toggle it (a shipped game's
  // start scene may turn them off, or leave the component out).
  bool m_ActiveWindow = false;
  bool m_ToggleKeys = true;

  bool ActiveWindow() const { return active_; }
  void SetActiveWindow(bool active);
  void Show() { SetActiveWindow(true); }
  void Hide() { SetActiveWindow(false); }
  void Toggle() { SetActiveWindow(!active_); }

  Tab CurrentTab() const { return tab_; }
  void SetTab(Tab tab);
  static std::string_view TabName(Tab tab);
  // The tab of a name ("Console", "Information", "Memory", "Profiler"); false for another.
  static bool TabOf(std::string_view name, Tab& tab);

  // Whether the console shows lines of a level (Info, Warning, Error, Fatal).
  bool LevelShown(DebuggerLevel level) const;
  void SetLevelShown(DebuggerLevel level, bool shown);

  DebuggerLog& log() { return log_; }
  const DebuggerLog& log() const { return log_; }
  void ClearLog() { log_.Clear(); }

  // The console's input line as typed so far, and its replacement.
  const std::string& input_line() const { return input_; }
  void SetInputLine(std::string line);
  // Console rows scrolled back from the newest line (0: following the newest). A drag over the
  // window scrolls; Return, a filter change and a clear come back to the newest.
  int scroll() const { return scroll_; }
  void Scroll(int rows);
  // Evaluates a line as if typed and entered: the line, what it printed, its values or its
  // error join the console.
  ConsoleReply Execute(std::string_view line);

  DebuggerView& view() { return view_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Open();
  void Close();
  void Type(const engine::Input& input, bool toggled);
  void Refresh(bool force);
  void WatchProfile(bool on);
  std::vector<DebuggerRow> ConsoleRows(int capacity);
  std::vector<DebuggerRow> InformationRows() const;
  std::vector<DebuggerRow> MemoryRows() const;
  std::vector<DebuggerRow> ProfilerRows() const;

  bool active_ = false;
  Tab tab_ = Tab::Console;
  std::array<bool, kDebuggerLogLevels> shown_{true, true, true, true};
  DebuggerLog log_;
  ConsoleEvaluator evaluator_;
  DebuggerView view_;
  int log_token_ = 0;
  std::string input_;
  std::vector<std::string> history_;
  std::size_t history_at_ = 0;  // history_.size(): the line being typed
  // What the console rows were made from, so they are made again only when it changed.
  std::int64_t shown_version_ = -1;
  int scroll_ = 0;
  std::int64_t scrolled_at_serial_ = 0;  // the newest line when the rows last moved back
  bool dirty_ = true;
  // Frames and unscaled seconds since the last refresh, for the frame rate.
  float since_refresh_ = 0;
  int frames_since_refresh_ = 0;
  float frame_rate_ = 0;
  // The last frame's profile while the profile tab is open.
  int profile_token_ = 0;
  bool enabled_profiler_ = false;
  engine::ProfileFrame last_profile_;
};

// `hearth --debugger`: opens the start scene's debugger window; false when it has none.
bool OpenDebugger(engine::Engine& engine);

}  // namespace hearth::devtools
