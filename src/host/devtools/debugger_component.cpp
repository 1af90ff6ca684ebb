/*
 * Drives the in-game debugger window: it collects log lines and console input, and builds the rows
 * that view_ shows for the current tab. Log lines arrive through a callback from Awake to
 * OnDestroy, whether or not the window is open. Each frame Update handles the toggle keys, typing
 * and timing, then calls Refresh, which redraws the Console tab on a change and the other tabs at
 * an interval. Clicks come back through the view's callbacks into the same methods that code
 * calls. The profiler is watched only while its tab is open.
 */
#include "host/devtools/debugger_component.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/engine.h"
#include "engine/render/graphics.h"
#include "engine/system_info.h"
#include "framework/resource/resource_component.h"
#include "host/app/client_app.h"
#include "host/luahost/lua_component.h"
#include "uikit/stage.h"

namespace hearth::devtools {

namespace {
// Indexed by the value of Tab, and TabOf casts the index back, so the order here must match the
// enum.
constexpr std::array<std::string_view, DebuggerView::kTabCount> kDebuggerTabNames = {
    "Console", "Information", "Memory", "Profiler"};
constexpr std::array<std::string_view, kDebuggerLogLevels> kDebuggerLevelNames = {"Info", "Warning",
                                                                                  "Error", "Fatal"};
constexpr const char* kDebuggerNoLua = "the game has no Lua state yet";
constexpr const char* kDebuggerPrompt = "> ";

// Text colours (RGBA) of the console's kinds of line, in DebuggerLevel's order.
constexpr std::uint32_t kDebuggerLevelColors[] = {
    0xD8DCE0FF,  // info
    0xF2C94CFF,  // warning
    0xFF6B6BFF,  // error
    0xFF3DA5FF,  // fatal
    0x7FD0FFFF,  // a line typed
    0xB9E6B9FF,  // what it printed and returned
    0xFF8A65FF,  // its error
};
constexpr std::uint32_t kDebuggerHeadingColor = 0x9FB7D9FF;

// 512 gives "512 B", 1536 gives "1.5 KiB" and 1572864 gives "1.50 MiB".
std::string DebuggerBytes(double bytes) {
  if (bytes >= 1024.0 * 1024.0) return fmt::format("{:.2f} MiB", bytes / (1024.0 * 1024.0));
  if (bytes >= 1024.0) return fmt::format("{:.1f} KiB", bytes / 1024.0);
  return fmt::format("{} B", static_cast<std::int64_t>(bytes));
}

DebuggerRow DebuggerLine(std::string text, std::uint32_t color = kDebuggerLevelColors[0]) {
  return DebuggerRow{.text = std::move(text), .color = color};
}

// Drops the last UTF-8 character of `text`.
void DebuggerPopCharacter(std::string& text) {
  // Continuation bytes have the form 10xxxxxx, so bytes are removed up to and including the first
  // that does not. For "é" (C3 A9), A9 goes and the loop continues, then C3 goes and it ends.
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80) break;
  }
}

// Counts descendants, not the component itself: two children, one of them holding three objects,
// make 5.
std::size_t DebuggerCountObjects(const uikit::UiComponent& component) {
  std::size_t count = 0;
  for (int i = 0; i < component.child_count(); ++i) {
    ++count;
    const auto child = component.GetChildAt(i).get();
    if (const auto* inner = dynamic_cast<const uikit::UiComponent*>(child.get()))
      count += DebuggerCountObjects(*inner);
  }
  return count;
}
}  // namespace

DebuggerComponent::DebuggerComponent(engine::SceneObject& owner)
    : FrameworkComponent(owner),
      view_({std::string(kDebuggerTabNames[0]), std::string(kDebuggerTabNames[1]),
             std::string(kDebuggerTabNames[2]), std::string(kDebuggerTabNames[3])},
            DebuggerView::Callbacks{
                .tab = [this](int tab) { SetTab(static_cast<Tab>(tab)); },
                .filter =
                    [this](int level) {
                      const auto shown_level = static_cast<DebuggerLevel>(level);
                      // A click on a level's button flips it, so the present state is read first.
                      SetLevelShown(shown_level, !LevelShown(shown_level));
                    },
                .clear =
                    [this] {
                      ClearLog();
                      scroll_ = 0;
                      Refresh(true);
                    },
                .close = [this] { Hide(); },
                .scroll = [this](int rows) { Scroll(rows); },
            }) {}

DebuggerComponent::~DebuggerComponent() {
  // OnDestroy has given everything back unless the object never got that far.
  if (profile_token_ != 0) WatchProfile(false);
  if (log_token_ != 0) engine().log().RemoveCallback(log_token_);
}

void DebuggerComponent::Awake() {
  log_token_ =
      engine().log().AddCallback([this](const std::string& message, const std::string&,
                                        engine::LogType type) { log_.AddLog(type, message); });
  // SetActiveWindow compares with active_, not with m_ActiveWindow, so a flag set beforehand does
  // not make it skip the opening.
  if (m_ActiveWindow) SetActiveWindow(true);
}

void DebuggerComponent::OnDestroy() {
  // Closing drops the profile listener and the view; zeroing the log token then keeps the
  // destructor from removing the callback again.
  Close();
  if (log_token_ != 0) engine().log().RemoveCallback(log_token_);
  log_token_ = 0;
}

// An out-of-range value, a negative one included, becomes a too-large index and gives an empty
// name. SetTab relies on that to reject it.
std::string_view DebuggerComponent::TabName(Tab tab) {
  const auto index = static_cast<std::size_t>(tab);
  return index < kDebuggerTabNames.size() ? kDebuggerTabNames[index] : std::string_view();
}

bool DebuggerComponent::TabOf(std::string_view name, Tab& tab) {
  // Names must match exactly, and `tab` is left untouched when none does.
  for (std::size_t i = 0; i < kDebuggerTabNames.size(); ++i) {
    if (kDebuggerTabNames[i] == name) {
      tab = static_cast<Tab>(i);
      return true;
    }
  }
  return false;
}

void DebuggerComponent::SetActiveWindow(bool active) {
  if (active == active_) return;
  active_ = active;
  m_ActiveWindow = active;
  if (active) {
    Open();
  } else {
    Close();
  }
}

void DebuggerComponent::Open() {
  // The view has to be open before anything else, since Refresh returns at once on a closed one.
  // Resetting the counters keeps the time spent closed out of the frame rate.
  view_.Open(uikit::Stage::Of(engine()).root());
  view_.ShowTab(static_cast<int>(tab_));
  WatchProfile(tab_ == Tab::Profiler);
  since_refresh_ = 0;
  frames_since_refresh_ = 0;
  Refresh(true);
}

void DebuggerComponent::Close() {
  WatchProfile(false);
  view_.Close();
}

void DebuggerComponent::SetTab(Tab tab) {
  if (TabName(tab).empty()) return;
  tab_ = tab;
  // With the window closed only the choice is kept, and Open shows that tab later.
  if (!active_) return;
  view_.ShowTab(static_cast<int>(tab_));
  WatchProfile(tab_ == Tab::Profiler);
  Refresh(true);
}

bool DebuggerComponent::LevelShown(DebuggerLevel level) const {
  const auto index = static_cast<std::size_t>(level);
  // Levels past the end of shown_ have no filter and always show.
  return index < shown_.size() ? shown_[index] : true;
}

void DebuggerComponent::SetLevelShown(DebuggerLevel level, bool shown) {
  const auto index = static_cast<std::size_t>(level);
  if (index >= shown_.size()) return;
  shown_[index] = shown;
  // The set of visible lines changes, so an old scroll distance would point at different rows; the
  // view returns to the newest line.
  scroll_ = 0;
  if (active_) Refresh(true);
}

void DebuggerComponent::SetInputLine(std::string line) {
  input_ = std::string(DebuggerCutUtf8(line, kMaxInputBytes));
  dirty_ = true;
}

void DebuggerComponent::Scroll(int rows) {
  if (tab_ != Tab::Console) return;
  // Leaving the bottom marks the newest line, so that ConsoleRows counts only lines that arrive
  // after this point.
  if (scroll_ == 0) scrolled_at_serial_ = log_.newest_serial();
  // scroll_ is the number of rows between the view and the newest line, so positive rows go back
  // in time. The upper bound depends on the lines kept and is applied in ConsoleRows.
  scroll_ = std::max(0, scroll_ + rows);
  Refresh(true);
}

ConsoleReply DebuggerComponent::Execute(std::string_view line) {
  scroll_ = 0;
  // Logged before the line runs, so whatever it logs or returns appears below it.
  log_.AddConsole(DebuggerLevel::Command, std::string(kDebuggerPrompt) + std::string(line));
  // Empty lines and a repeat of the previous line are not stored. When the list is over
  // kMaxHistory the oldest entry goes.
  if (!line.empty() && (history_.empty() || history_.back() != line)) {
    history_.emplace_back(line);
    if (history_.size() > kMaxHistory) history_.erase(history_.begin());
  }
  // One past the newest entry, so the next Up key recalls the line just entered.
  history_at_ = history_.size();
  const LuaComponent* lua = ClientApp::Get<LuaComponent>();
  if (lua == nullptr) lua = framework::GetComponent<LuaComponent>(engine());
  lua::State* state = lua != nullptr ? lua->Env() : nullptr;
  ConsoleReply reply;
  if (state == nullptr) {
    reply.ok = false;
    reply.error = kDebuggerNoLua;
  } else {
    reply = evaluator_.Evaluate(state->get(), line);
  }
  // Printed output comes first, also for a line that failed later, then either its values or its
  // error.
  if (!reply.output.empty()) log_.AddConsole(DebuggerLevel::Output, reply.output);
  if (reply.ok && !reply.result.empty()) log_.AddConsole(DebuggerLevel::Output, reply.result);
  if (!reply.ok) log_.AddConsole(DebuggerLevel::Failure, reply.error);
  dirty_ = true;
  return reply;
}

void DebuggerComponent::Update() {
  const engine::Input& input = engine().input();
  const bool toggled =
      m_ToggleKeys && (input.GetKeyDown(kToggleKey) || input.GetKeyDown(kOtherToggleKey));
  // Toggling comes before the active check, because the keys must also open a closed window.
  if (toggled) Toggle();
  if (!active_) return;
  if (tab_ == Tab::Console) Type(input, toggled);
  // Unscaled time, so a paused or slowed game still refreshes the tabs and gets a true frame rate.
  // On the Console tab these totals keep growing, and the first refresh after leaving it averages
  // over all of that time.
  since_refresh_ += engine().time().unscaledDeltaTime();
  ++frames_since_refresh_;
  Refresh(view_.Fit());
}

void DebuggerComponent::Type(const engine::Input& input, bool toggled) {
  std::string typed;
  for (char c : input.inputString()) {
    const auto byte = static_cast<unsigned char>(c);
    // The toggle key's own character, and control characters (Return, Backspace and the arrows
    // arrive as keys).
    if (byte < 0x20 || byte == 0x7F || (toggled && c == '`')) continue;
    typed += c;
  }
  // Text is added before the keys are handled, so characters that arrive in the same frame as
  // Return are part of the line that runs.
  if (!typed.empty()) SetInputLine(input_ + typed);
  if (input.GetKeyDown(engine::KeyCode::Backspace) && !input_.empty()) {
    DebuggerPopCharacter(input_);
    dirty_ = true;
  }
  // With three entries and history_at_ at 3, Up moves to 2 and shows the newest. Down moves back
  // to 3, which is past the end and gives an empty line. A recalled entry replaces whatever was
  // being typed.
  if (input.GetKeyDown(engine::KeyCode::UpArrow) && history_at_ > 0) {
    SetInputLine(history_[--history_at_]);
  }
  if (input.GetKeyDown(engine::KeyCode::DownArrow) && history_at_ < history_.size()) {
    ++history_at_;
    SetInputLine(history_at_ < history_.size() ? history_[history_at_] : std::string());
  }
  if (input.GetKeyDown(engine::KeyCode::Return) && !input_.empty()) {
    // Held in a local because Execute takes only a view of the text, and input_ is emptied before
    // the line runs.
    const std::string line = std::move(input_);
    input_.clear();
    Execute(line);
  }
}

void DebuggerComponent::Refresh(bool force) {
  if (!view_.open()) return;
  if (tab_ == Tab::Console) {
    const std::int64_t version = log_.version();
    // The log's version covers new lines and dirty_ covers edits of the input, so an idle console
    // rebuilds nothing.
    if (!force && !dirty_ && version == shown_version_) return;
    shown_version_ = version;
    dirty_ = false;
    std::array<std::string, kDebuggerLogLevels> titles;
    for (std::size_t i = 0; i < titles.size(); ++i) {
      titles[i] =
          fmt::format("{} ({})", kDebuggerLevelNames[i], log_.count(static_cast<DebuggerLevel>(i)));
    }
    view_.SetFilters(titles, shown_);
    view_.SetRows(ConsoleRows(view_.row_capacity()));
    view_.SetInput(kDebuggerPrompt + input_ + "_");
    return;
  }
  if (!force && since_refresh_ < kRefreshSeconds) return;
  // 30 frames in 0.5 s give 60 fps. With no time passed, as right after Open, the previous rate
  // stays and a division by zero is avoided.
  frame_rate_ =
      since_refresh_ > 0 ? static_cast<float>(frames_since_refresh_) / since_refresh_ : frame_rate_;
  since_refresh_ = 0;
  frames_since_refresh_ = 0;
  switch (tab_) {
    case Tab::Information:
      view_.SetRows(InformationRows());
      break;
    case Tab::Memory:
      view_.SetRows(MemoryRows());
      break;
    case Tab::Profiler:
      view_.SetRows(ProfilerRows());
      break;
    // The Console tab has already returned above; the case only completes the switch.
    case Tab::Console:
      break;
  }
}

std::vector<DebuggerRow> DebuggerComponent::ConsoleRows(int capacity) {
  std::vector<DebuggerRow> rows;
  if (capacity <= 0) return rows;
  if (scroll_ > 0) {
    // Scrolled back, the rows stay where they are while new lines arrive below.
    scroll_ += static_cast<int>(log_.CountNewer(scrolled_at_serial_, shown_));
    // Moved on so that the same lines are not counted again by the next redraw. With scroll_ at 5,
    // three new visible lines make it 8 and the same rows stay in view.
    scrolled_at_serial_ = log_.newest_serial();
  }
  // With a capacity of 20 and scroll_ at 5, the 25 newest visible lines are asked for and the last
  // 5 are cut off. If only 22 exist, scroll_ shrinks to 2 and the oldest 20 are shown; with 10 it
  // becomes 0 and all 10 are shown.
  std::vector<DebuggerLogLine> lines =
      log_.Tail(static_cast<std::size_t>(capacity) + static_cast<std::size_t>(scroll_), shown_);
  // No further back than the oldest line kept.
  const int most = std::max(0, static_cast<int>(lines.size()) - capacity);
  scroll_ = std::min(scroll_, most);
  lines.resize(lines.size() - static_cast<std::size_t>(scroll_));
  const std::size_t first = lines.size() > static_cast<std::size_t>(capacity)
                                ? lines.size() - static_cast<std::size_t>(capacity)
                                : 0;
  for (std::size_t i = first; i < lines.size(); ++i) {
    rows.push_back(DebuggerLine(std::move(lines[i].text),
                                kDebuggerLevelColors[static_cast<int>(lines[i].level)]));
  }
  return rows;
}

std::vector<DebuggerRow> DebuggerComponent::InformationRows() const {
  using engine::SystemInfo;
  engine::Engine& e = engine();
  const engine::Graphics* graphics = e.graphics();
  const uikit::Point root = uikit::Stage::Of(e).root().size();
  std::vector<DebuggerRow> rows;
  rows.push_back(DebuggerLine("System", kDebuggerHeadingColor));
  rows.push_back(DebuggerLine(fmt::format("  Device model: {}", SystemInfo::deviceModel())));
  rows.push_back(
      DebuggerLine(fmt::format("  Operating system: {}", SystemInfo::operatingSystem())));
  rows.push_back(DebuggerLine(fmt::format("  Processors: {}", SystemInfo::processorCount())));
  rows.push_back(
      DebuggerLine(fmt::format("  System memory: {} MiB", SystemInfo::systemMemorySize())));
  // graphics is null when the game runs without a renderer, so it is checked before use;
  // MemoryRows leaves its renderer section out in that case.
  rows.push_back(DebuggerLine(fmt::format("  Graphics device: {}", graphics != nullptr
                                                                       ? graphics->deviceName()
                                                                       : "none (no renderer)")));
  rows.push_back(DebuggerLine(fmt::format("  Platform: {}", ClientApp::runPlatform)));
  rows.push_back(DebuggerLine("Screen and time", kDebuggerHeadingColor));
  rows.push_back(
      DebuggerLine(fmt::format("  Screen: {} x {} px, UI root {:.0f} x {:.0f}", e.screen().width(),
                               e.screen().height(), root.x, root.y)));
  rows.push_back(DebuggerLine(fmt::format("  Time scale: {:g}", e.time().timeScale())));
  rows.push_back(DebuggerLine(
      fmt::format("  Frame rate: {:.1f} fps (frame {})", frame_rate_, e.time().frameCount())));
  rows.push_back(DebuggerLine(fmt::format("  Game time: {:.2f} s, real time: {:.2f} s",
                                          e.time().time(), e.time().realtimeSinceStartup())));
  if (!ClientApp::Version.empty())
    rows.push_back(DebuggerLine(fmt::format("  Resource version: {}", ClientApp::Version)));
  return rows;
}

std::vector<DebuggerRow> DebuggerComponent::MemoryRows() const {
  engine::Engine& e = engine();
  std::vector<DebuggerRow> rows;
  rows.push_back(DebuggerLine("Lua", kDebuggerHeadingColor));
  const LuaComponent* lua = ClientApp::Get<LuaComponent>();
  // The component may exist before its state does, so both pointers are checked before anything is
  // read.
  const lua::State* state = lua != nullptr ? lua->Env() : nullptr;
  if (state != nullptr) {
    rows.push_back(DebuggerLine(
        fmt::format("  Lua memory: {}", DebuggerBytes(static_cast<double>(state->MemoryInUse())))));
    rows.push_back(DebuggerLine(fmt::format("  Scripts stored: {}", lua->script_count())));
  } else {
    rows.push_back(DebuggerLine(std::string("  ") + kDebuggerNoLua));
  }
  rows.push_back(DebuggerLine("Engine", kDebuggerHeadingColor));
  rows.push_back(DebuggerLine(fmt::format("  Engine objects: {}", e.objects()->live_count())));
  rows.push_back(DebuggerLine(fmt::format("  Loaded scenes: {}", e.sceneCount())));
  if (const auto* resources = ClientApp::Get<framework::ResourceComponent>()) {
    rows.push_back(DebuggerLine(fmt::format("  Assets loaded: {} ({} loading)",
                                            resources->loaded_asset_count(),
                                            resources->pending_load_count())));
  }
  uikit::Stage& stage = uikit::Stage::Of(e);
  rows.push_back(DebuggerLine("UI toolkit", kDebuggerHeadingColor));
  rows.push_back(
      DebuggerLine(fmt::format("  Objects on the root: {}", DebuggerCountObjects(stage.root()))));
  rows.push_back(DebuggerLine(fmt::format("  Loose objects kept: {}", stage.loose_count())));
  rows.push_back(
      DebuggerLine(fmt::format("  Cached text layouts: {}", stage.text().cached_layouts())));
  if (const engine::Graphics* graphics = e.graphics()) {
    const engine::FrameStats stats = graphics->lastFrameStats();
    rows.push_back(DebuggerLine("Renderer (last frame)", kDebuggerHeadingColor));
    rows.push_back(
        DebuggerLine(fmt::format("  Draw calls: {}, triangles: {}, texture uploads: {}",
                                 stats.draw_calls, stats.triangles, stats.texture_uploads)));
  }
  rows.push_back(DebuggerLine("Debugger", kDebuggerHeadingColor));
  rows.push_back(
      DebuggerLine(fmt::format("  Log lines kept: {} of {}", log_.size(), DebuggerLog::kMaxLines)));
  return rows;
}

std::vector<DebuggerRow> DebuggerComponent::ProfilerRows() const {
  std::vector<DebuggerRow> rows;
  const engine::ProfileFrame& frame = last_profile_;
  if (frame.events.empty()) {
    rows.push_back(DebuggerLine("No frame profiled yet"));
    return rows;
  }
  const double frame_ms = static_cast<double>(frame.duration_ns) / 1e6;
  rows.push_back(DebuggerLine(fmt::format("Frame {}: {:.3f} ms", frame.number, frame_ms),
                              kDebuggerHeadingColor));
  std::vector<const engine::ProfileEvent*> events;
  // Pointers are sorted rather than the events, which keeps last_profile_ in its own order and
  // avoids copying.
  for (const engine::ProfileEvent& event : frame.events) events.push_back(&event);
  // In the order the scopes began, so each phase stands above the scopes inside it.
  std::stable_sort(events.begin(), events.end(),
                   [](const engine::ProfileEvent* a, const engine::ProfileEvent* b) {
                     // Scopes that began at the same nanosecond are ordered by depth, so the outer
                     // one still comes first.
                     return a->start_ns != b->start_ns ? a->start_ns < b->start_ns
                                                       : a->depth < b->depth;
                   });
  for (const engine::ProfileEvent* event : events) {
    const double ms = static_cast<double>(event->duration_ns) / 1e6;
    // An empty text padded to 2 * depth makes the indent: a scope at depth 2 starts after four
    // spaces.
    DebuggerRow row =
        DebuggerLine(fmt::format("{:>{}}{}  {:.3f} ms", "", 2 * event->depth, event->name, ms));
    // The share of the whole frame: 4 ms of a 16 ms frame gives 0.25. A frame without a duration
    // gives 0 instead of dividing by zero.
    row.bar = frame.duration_ns > 0 ? static_cast<float>(static_cast<double>(event->duration_ns) /
                                                         static_cast<double>(frame.duration_ns))
                                    : 0;
    rows.push_back(std::move(row));
  }
  return rows;
}

void DebuggerComponent::WatchProfile(bool on) {
  engine::Profiler& profiler = engine().profiler();
  // The token tells whether the listener is in place, so repeated calls with the same value change
  // nothing. enabled_profiler_ has to be read before SetEnabled(true), since afterwards it could
  // not tell who had turned the profiler on.
  if (on && profile_token_ == 0) {
    enabled_profiler_ = !profiler.enabled();
    profiler.SetEnabled(true);
    profile_token_ =
        profiler.AddListener([this](const engine::ProfileFrame& frame) { last_profile_ = frame; });
  } else if (!on && profile_token_ != 0) {
    profiler.RemoveListener(profile_token_);
    profile_token_ = 0;
    // Off again unless someone else had it on.
    if (enabled_profiler_) profiler.SetEnabled(false);
    enabled_profiler_ = false;
    // Cleared so that reopening the tab says that no frame is profiled yet, instead of showing an
    // old one.
    last_profile_ = {};
  }
}

bool OpenDebugger(engine::Engine& engine) {
  auto* debugger = framework::GetComponent<DebuggerComponent>(engine);
  // False means that the engine has no such component; the window's earlier state does not affect
  // the result.
  if (debugger == nullptr) return false;
  debugger->Show();
  return true;
}

}  // namespace hearth::devtools
