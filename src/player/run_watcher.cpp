/*
 * Follows a running game from outside and tells its story, keeping counters and the likely cause
 * of a failure along the way. Some facts are polled in AfterFrame, such as the current procedure
 * and whether the main script is done; others arrive through event bus handlers, the log callback
 * and the physics trigger observer. All of them stamp their lines with frame_, which AfterFrame
 * moves on once its polling is over. The constructor hooks up the log and a quit probe, while the
 * bus is joined later, when it exists. The destructor detaches the log, physics and bus callbacks.
 */
#include "player/run_watcher.h"

#include <fmt/format.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/replay/recording.h"
#include "framework/core/event_component.h"
#include "framework/core/procedure_component.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_events.h"
#include "framework/entity/entity_group.h"
#include "framework/resource/resource_update_events.h"
#include "framework/ui_forms/ui_form.h"
#include "framework/ui_forms/ui_form_events.h"
#include "framework/ui_forms/ui_group.h"
#include "host/app/client_app.h"
#include "host/app/startup_timings.h"
#include "host/luahost/lua_component.h"
#include "host/startup/pre_load_events.h"
#include "host/startup/procedure_lua.h"
#include "host/util/math_utillty.h"
#include "player/quit_observer.h"
#include "player/run_story.h"

namespace hearth::player {

namespace {
constexpr const char* kProbeName = "HeadlessPlayer";
// Preloaded assets under this folder are game scripts, which the preload decrypts.
constexpr std::string_view kGameScripts = "Assets/Game/BuildResources/Lua";

// "Assets/Game/BuildResources/UI/Prefabs/Login.template" -> "Login".
std::string WindowName(const std::string& asset) {
  return std::filesystem::path(asset).stem().string();
}
}  // namespace

RunWatcher::RunWatcher(engine::Engine& engine, RunStory& story, std::string answer_policy)
    : engine_(engine),
      story_(story),
      answerer_(engine, story, std::move(answer_policy)),
      scenes_(engine, story),
      gameplay_(engine, story) {
  log_token_ = engine_.log().AddCallback(
      [this](const std::string& message, const std::string&, engine::LogType type) {
        // Whatever is neither a plain log line nor a warning counts as an error.
        if (type == engine::LogType::Log || type == engine::LogType::Warning) return;
        ++errors_logged_;
        // Keeps the first line only, so a stack trace after it stays out of failure_cause().
        // Without a newline, find gives npos and the whole message is kept.
        last_error_ = message.substr(0, message.find('\n'));
      });
  // The last frame's state is read while the quitting components still exist.
  auto& probe = engine_.CreateObject(kProbeName).AddComponent<QuitObserver>();
  // A procedure or main script that began in the quitting frame is still told this way. Both calls
  // do nothing when there is no news, so a later AfterFrame does not repeat the lines.
  probe.on_quit = [this] {
    WatchProcedure(frame_);
    WatchMainScript();
  };
}

// The callbacks removed here capture this, so they must not stay registered once the watcher is
// gone.
RunWatcher::~RunWatcher() {
  engine_.log().RemoveCallback(log_token_);
  engine_.physics().set_trigger_observer(nullptr);
  // The bus may be gone before the watcher, and then there is nothing to unsubscribe from.
  if (framework::EventComponent* bus = bus_.Get()) {
    for (const Subscription& s : subscriptions_) bus->Unsubscribe(s.id, s.handler);
  }
}

void RunWatcher::AfterFrame(std::int64_t frame) {
  frame_ = frame;
  // Tried again each frame until the bus exists. The check on subscriptions_ stops a second round
  // if the bus disappears later.
  if (bus_.IsNull() && subscriptions_.empty()) Subscribe();
  // Comes before WatchMainScript, whose start-up report lists the procedures gathered here.
  WatchProcedure(frame);
  WatchMainScript();
  answerer_.AfterFrame(frame);
  scenes_.AfterFrame(frame);
  gameplay_.AfterFrame(frame);
  // Events reach the handlers while the next frame runs.
  frame_ = frame + 1;
}

// Goes from the most specific cause to the least: a question left without an answer, then the last
// notice, then the last logged error. The result is empty when none of them was seen.
std::string RunWatcher::failure_cause() const {
  if (!answerer_.unanswered().empty())
    return fmt::format("the question \"{}\" needs --answer yes or --answer no",
                       answerer_.unanswered());
  if (!answerer_.last_notice().empty())
    return fmt::format("the loading screen showed \"{}\"", answerer_.last_notice());
  return last_error_;
}

// Compares the current procedure's name with the last one seen, once per call. One that is entered
// and left between two calls goes unnoticed, while going from A to B and back to A gives three
// lines if each is seen.
void RunWatcher::WatchProcedure(std::int64_t frame) {
  auto* procedures = framework::GetComponent<framework::ProcedureComponent>(engine_);
  if (procedures == nullptr || procedures->CurrentProcedure() == nullptr) return;
  const std::string name(procedures->CurrentProcedure()->type_name());
  if (name == last_procedure_) return;
  last_procedure_ = name;
  procedures_.push_back(name);
  // Grows in step with procedures_, as ReportStartup pairs the two by index.
  procedure_starts_.push_back(std::chrono::steady_clock::now());
  story_.Add(frame, "procedure " + name);
}

void RunWatcher::WatchMainScript() {
  if (main_started_) return;
  auto* procedures = framework::GetComponent<framework::ProcedureComponent>(engine_);
  const auto* lua =
      procedures != nullptr ? procedures->owner().GetProcedure<ProcedureLua>() : nullptr;
  // Until the procedure exists and reports that it is done, the next call simply looks again.
  if (lua == nullptr || !lua->isDone) return;
  main_started_ = true;
  story_.Add(frame_, "main script started");
  ReportStartup();
}

void RunWatcher::ReportStartup() {
  using Ms = std::chrono::duration<double, std::milli>;
  const auto now = std::chrono::steady_clock::now();
  std::vector<std::string> lines;
  lines.push_back(
      fmt::format("start-up took {:.1f} ms (steady clock):", Ms(now - started_).count()));
  // A procedure lasts until the next one was seen; the last until now.
  for (std::size_t i = 0; i < procedures_.size(); ++i) {
    // With procedures seen at 0, 40 and 100 ms and now at 250 ms, the durations are 40, 60 and 150
    // ms.
    const auto end = i + 1 < procedure_starts_.size() ? procedure_starts_[i + 1] : now;
    lines.push_back(fmt::format("  procedure {}: {:.1f} ms", procedures_[i],
                                Ms(end - procedure_starts_[i]).count()));
  }
  for (const auto& [part, took] : StartupTimings::Of(engine_).parts())
    lines.push_back(fmt::format("  {}: {:.1f} ms", part, Ms(took).count()));
  if (auto* lua = framework::GetComponent<LuaComponent>(engine_); lua && lua->Env()) {
    lines.push_back(fmt::format("  compiling of the scripts (all chunks so far): {:.1f} ms",
                                Ms(lua->Env()->compile_time()).count()));
  }
  // Steady-clock figures differ from run to run: a replay tells the recorded ones.
  if (engine::Recording* recording = engine::Recording::Active()) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    // All lines go in as one reading, so their number may differ between runs too. This has to
    // happen before story_.Add below, which checks each line against the recording and would find
    // fresh timings different.
    joined = recording->Reading("the start-up timings", std::move(joined));
    lines.clear();
    // Each line was joined with a closing newline, so "a\nb\n" splits into "a" and "b" with no
    // empty rest.
    for (std::size_t at = 0, end; (end = joined.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(joined.substr(at, end - at));
  }
  startup_report_.clear();
  for (const std::string& line : lines) {
    startup_report_ += line + "\n";
    story_.Add(frame_, line);
  }
  startup_report_.pop_back();
  engine_.log().Info(startup_report_);
}

void RunWatcher::Subscribe() {
  framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
  // Leaves subscriptions_ empty, which makes AfterFrame try again.
  if (bus == nullptr) return;
  bus_ = ClientApp::Component<framework::EventComponent>();
  const auto add = [this, bus](std::int32_t id, void (RunWatcher::*on)(framework::GameEventArgs&)) {
    framework::EventHandler handler(
        [this, on](engine::Object*, framework::GameEventArgs& args) { (this->*on)(args); });
    bus->Subscribe(id, handler);
    // Kept because the destructor needs the same id and handler to unsubscribe.
    subscriptions_.push_back({id, handler});
  };
  // Each id must go with the method that casts to its event class: the handlers use static_cast,
  // which checks nothing at run time.
  add(framework::ResourceUpdateSuccessEventArgs::EventId(), &RunWatcher::OnPackDownloaded);
  add(framework::ResourceUpdateFailureEventArgs::EventId(), &RunWatcher::OnPackFailed);
  add(PreLoadCompleteEventArgs::EventId(), &RunWatcher::OnAssetPreloaded);
  add(PreLoadAllCompleteEventArgs::EventId(), &RunWatcher::OnPreloadDone);
  add(framework::OpenUIFormSuccessEventArgs::EventId(), &RunWatcher::OnWindowOpened);
  add(framework::CloseUIFormCompleteEventArgs::EventId(), &RunWatcher::OnWindowClosed);
  add(framework::ShowEntitySuccessEventArgs::EventId(), &RunWatcher::OnEntityShown);
  add(framework::HideEntityCompleteEventArgs::EventId(), &RunWatcher::OnEntityHidden);
  engine_.physics().set_trigger_observer(
      [this](engine::Collider& a, engine::Collider& b, bool enter) { OnTrigger(a, b, enter); });
}

void RunWatcher::OnPackDownloaded(framework::GameEventArgs& args) {
  auto& e = static_cast<framework::ResourceUpdateSuccessEventArgs&>(args);
  ++packs_downloaded_;
  // Sums compressed sizes, so packs of 1000 and 500 compressed bytes read as 1500 bytes so far,
  // whatever they unpack to.
  bytes_downloaded_ += e.CompressedLength;
  story_.Add(frame_, "downloaded " + e.Name + ": " +
                         MathUtillty::GetBytesTypeStr(e.CompressedLength) + " (" +
                         std::to_string(bytes_downloaded_) + " bytes so far)");
}

void RunWatcher::OnPackFailed(framework::GameEventArgs& args) {
  auto& e = static_cast<framework::ResourceUpdateFailureEventArgs&>(args);
  // A failed attempt is only told; the pack and byte counters stay as they are.
  story_.Add(frame_, "download of " + e.Name + " failed (attempt " + std::to_string(e.RetryCount) +
                         " of " + std::to_string(e.TotalRetryCount) + "): " + e.ErrorMessage);
}

void RunWatcher::OnAssetPreloaded(framework::GameEventArgs& args) {
  auto& e = static_cast<PreLoadCompleteEventArgs&>(args);
  ++assets_preloaded_;
  // Scripts are counted within assets_preloaded_, not beside it, and the folder may appear
  // anywhere in the name.
  if (e.AssetName.find(kGameScripts) != std::string::npos) ++scripts_preloaded_;
}

void RunWatcher::OnPreloadDone(framework::GameEventArgs&) {
  // The figures are those of the asset events handled up to now.
  story_.Add(frame_, "preloaded " + std::to_string(assets_preloaded_) + " assets, " +
                         std::to_string(scripts_preloaded_) +
                         " of them game scripts for decryption into the Lua host");
}

void RunWatcher::OnWindowOpened(framework::GameEventArgs& args) {
  auto& e = static_cast<framework::OpenUIFormSuccessEventArgs&>(args);
  const framework::UIForm* form = e.UIForm.Get();
  // Without a form there is no name or serial to tell, so the event is not counted either.
  if (form == nullptr) return;
  ++windows_opened_;
  const framework::UIGroup* group = form->Group();
  story_.Add(frame_, "window opened: " + WindowName(form->UIFormAssetName()) + " (group " +
                         (group != nullptr ? group->Name() : std::string("?")) + ", serial " +
                         std::to_string(form->SerialId()) + ")");
}

void RunWatcher::OnWindowClosed(framework::GameEventArgs& args) {
  auto& e = static_cast<framework::CloseUIFormCompleteEventArgs&>(args);
  // Everything comes from the event's own fields, so the closed form itself is not needed.
  story_.Add(frame_, "window closed: " + WindowName(e.UIFormAssetName) + " (group " + e.UIGroup +
                         ", serial " + std::to_string(e.SerialId) + ")");
}

void RunWatcher::OnEntityShown(framework::GameEventArgs& args) {
  auto& e = static_cast<framework::ShowEntitySuccessEventArgs&>(args);
  const framework::Entity* entity = e.Entity.Get();
  // As with windows, an event whose entity is gone is neither counted nor told.
  if (entity == nullptr) return;
  ++entities_shown_;
  const framework::EntityGroup* group = entity->EntityGroup();
  story_.Add(frame_, "entity shown: " + WindowName(entity->EntityAssetName()) + " (group " +
                         (group != nullptr ? group->Name() : std::string("?")) + ", id " +
                         std::to_string(entity->Id()) + ")");
}

void RunWatcher::OnEntityHidden(framework::GameEventArgs& args) {
  auto& e = static_cast<framework::HideEntityCompleteEventArgs&>(args);
  ++entities_hidden_;
  // The id and asset name are read from the event rather than from the entity; a missing group
  // shows as "?".
  story_.Add(frame_, "entity hidden: " + WindowName(e.EntityAssetName) + " (group " +
                         (e.EntityGroup != nullptr ? e.EntityGroup->Name() : std::string("?")) +
                         ", id " + std::to_string(e.EntityId) + ")");
}

void RunWatcher::OnTrigger(engine::Collider& a, engine::Collider& b, bool enter) {
  // Only the start of a contact is counted, so one touch and part adds 1 but tells two lines.
  if (enter) ++triggers_entered_;
  story_.Add(frame_, a.scene_object().name() + " and " + b.scene_object().name() +
                         (enter ? " touch" : " part"));
}

}  // namespace hearth::player
