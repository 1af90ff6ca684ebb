/*
 * Runs one UI form whose behaviour lives in a script. OnInit binds the script named by the form's
 * UILuaData and fetches its callbacks; the later life-cycle methods run the framework's part first
 * and then the matching callback. GetOrCreateWindow builds toolkit windows and puts their objects
 * into the script's environment, by name prefix or by injection. Entities, videos and timers
 * started through the form are recorded in its lists, and OnClose releases them from there.
 * Asynchronous callbacks hold a Handle to the form and look it up again, because the form may be
 * gone when they run.
 */
#include "host/ui/ui_logic.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/video/video_player.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_component.h"
#include "framework/resource/resource_component.h"
#include "framework/ui_forms/ui_component.h"
#include "framework/ui_forms/ui_form.h"
#include "framework/ui_forms/ui_group.h"
#include "host/app/asset_utility.h"
#include "host/app/client_app.h"
#include "host/entities/entity_extension.h"
#include "host/luahost/lua_component.h"
#include "host/luahost/script_update_call.h"
#include "host/timers/timer_component.h"
#include "host/ui/go_warper_data.h"
#include "host/ui/script_value.h"
#include "host/ui/ui_assets.h"
#include "host/ui/ui_extension.h"
#include "host/ui/ui_toolkit_extension.h"
#include "host/ui/wait_one_frame_routine.h"
#include "host/ui/window_events.h"
#include "host/ui/window_file_name.h"
#include "lua/script_errors.h"
#include "lua/stack.h"
#include "lua/uikit/ui_object_stack.h"
#include "uikit/stage.h"
#include "uikit/ui_button.h"
#include "uikit/ui_object_holder.h"

namespace hearth {

namespace {
// A module name with this part runs a game script; any other runs a launch script.
constexpr std::string_view kGameScriptMarker = "ui.";
constexpr std::string_view kVariablePrefix = "mx_";
constexpr std::string_view kEffectPrefix = "ef_";
// Videos: the object carrying a window's player, the folder the files go to below persistent
// data, and the depth-buffer bits of their render textures.
constexpr const char* kWindowVideoObject = "UIVideo";
constexpr const char* kWindowVideoFolder = "deVideos";
constexpr int kWindowVideoDepthBits = 24;
constexpr char kLogicPathSeparator = '.';
constexpr const char* kInjectionGap = "   ";
// Between the frame and the message of a script error's line.
constexpr std::string_view kFrameSeparator = ": ";

// Splits at dots and keeps empty parts: "a.b" gives "a" and "b", and an empty path gives one empty
// segment. At the last segment end is npos, and substr cuts the oversized length to what remains.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> segments;
  std::string::size_type start = 0;
  while (true) {
    const std::string::size_type end = path.find(kLogicPathSeparator, start);
    segments.push_back(path.substr(start, end - start));
    if (end == std::string::npos) return segments;
    start = end + 1;
  }
}

// The named direct child; an object that is not a component has none.
std::shared_ptr<uikit::UiObject> ChildNamed(const uikit::UiObject& object,
                                            const std::string& name) {
  const auto* component = dynamic_cast<const uikit::UiComponent*>(&object);
  return component != nullptr ? component->GetChild(name).get() : nullptr;
}
}  // namespace

// Only prepares the handler for shown entities; AttachEntity subscribes it when there is something
// to wait for. The handler holds a Handle, so an event that arrives after the form is destroyed
// does nothing.
UILogic::UILogic(engine::SceneObject& owner)
    : UIFormLogic(owner),
      showSuccess_(
          [self = engine::Handle<UILogic>(this)](framework::ShowEntitySuccessEventArgs& args) {
            if (UILogic* logic = self.Get()) logic->OnEntityShown(args);
          }) {}

// ---- where the form is ---------------------------------------------------------------------

int UILogic::SerialId() const {
  return form() != nullptr ? form()->SerialId() : -1;
}

// Returns a reference, so the case without a form or group needs a string that outlives the call;
// the static empty one serves for that.
const std::string& UILogic::GroupName() const {
  static const std::string kNone;
  const framework::UIGroup* group = form() != nullptr ? form()->Group() : nullptr;
  return group != nullptr ? group->Name() : kNone;
}

UIAssets* UILogic::assets() const {
  return m_Assets.Get();
}

const std::string& UILogic::FormAssetName() const {
  static const std::string kNone;
  return form() != nullptr ? form()->UIFormAssetName() : kNone;
}

// Needs a non-null luaData; callers check it first. BackUI later reads these two fields to reopen
// the window where it was.
void UILogic::RecordPlace() {
  luaData->GroupName = GroupName();
  luaData->UIFormAssetName = FormAssetName();
}

// ---- life cycle ----------------------------------------------------------------------------

void UILogic::OnInit(const std::any& userData) {
  luaData = UILuaData::From(userData);
  m_Assets = engine::Handle<UIAssets>(scene_object().GetComponent<UIAssets>());
  UIFormLogic::OnInit(userData);
  if (!luaData) return;  // a window without a script
  RecordPlace();
  // When binding fails the rest is skipped, and the form stays without callbacks and keeps its
  // scene object's name.
  if (!BindScript()) return;
  FetchCallbacks();
  scene_object().set_name(WindowFileName(FormAssetName()));
  // OnInitVariable runs before OnInit so that the script can set up its variables first; if it
  // does not succeed, OnInit is not run.
  if (!Call("OnInitVariable", luaOnInitVariable, luaData->userData)) return;
  Call("OnInit", luaOnInit, luaData->userData);
}

// Loads the script named by luaData->fn into scriptEnv and watches it for reloads. Returns false
// when there is no script environment or the chunk raises an error. Shared by OnInit and Rebind,
// so it must not assume a first binding.
bool UILogic::BindScript() {
  LuaComponent* host = ClientApp::Get<LuaComponent>();
  lua::State* state = host != nullptr ? host->Env() : nullptr;
  if (state == nullptr) {
    engine().log().Error(std::string(kBindFailed) + luaData->fn);
    return false;
  }
  // The marker may stand anywhere in the name: "ui.bag" and "game.ui.bag" are game scripts,
  // "login" is a launch script. The same choice picks the reload key below, so the form watches
  // the script it loaded.
  const bool game_script = luaData->fn.find(kGameScriptMarker) != std::string::npos;
  const engine::Bytes* chunk =
      game_script ? host->GetScripts(luaData->fn) : host->GetLaunchScripts(luaData->fn);
  try {
    scriptEnv.Bind(*state, chunk, luaData->fn, this);
  } catch (const lua::Error& e) {
    // The window stays up without callbacks; the script's author learns why.
    host->errors().Report(kBindFailed.substr(0, kBindFailed.size() - kFrameSeparator.size()), e);
    return false;
  }
  const std::string key = game_script ? LuaComponent::GameScriptKey(luaData->fn)
                                      : LuaComponent::LaunchScriptKey(luaData->fn);
  // Reached only after a successful bind. When a reloaded script fails to bind, the earlier watch
  // is left as it was, so a later corrected version can still reach Rebind.
  reload_.Bind(*host, key, [self = engine::Handle<UILogic>(this)] {
    if (UILogic* logic = self.Get()) logic->Rebind();
  });
  return true;
}

// Logs the error with a label made of the form's name and the callback, such as UILogic 'Bag'
// OnUpdate.
void UILogic::ReportError(const lua::Ref& callback, std::string_view slot, const lua::Error& e) {
  lua::ReportScriptError(callback, engine().log(), fmt::format("UILogic '{}' {}", Name(), slot), e);
}

// Swaps in a reloaded script while the form lives on. OnInit and OnOpen are not run again; the
// script gets its variables back from the existing windows and may take over further state in its
// reload callback.
void UILogic::Rebind() {
  if (!luaData || !scriptEnv.bound()) return;
  // Kept for two uses: to restore the binding if the new script fails, and to hand the old
  // variables to the new script at the end.
  const ScriptEnvironment old = scriptEnv;
  if (!BindScript()) {
    scriptEnv = old;  // the error is logged; the window runs the version it had
    return;
  }
  // Without this the slots would go on calling the functions of the old environment.
  FetchCallbacks();
  // The toolkit windows already built get their names in the new environment.
  rebinding_ = true;
  for (const auto& [name, window] : m_WindowMap) {
    if (window->disposed()) continue;
    if (IsAutoVariable) ScanPrefixes(*window);
    ApplyInjections(name, window);
  }
  rebinding_ = false;
  // Comes last, so the new script already has its window variables when it copies what it wants
  // from the old table.
  Call(kOnReload, scriptEnv.Fetch<void(lua::Table)>(kOnReload), old.table());
}

// Reads the callbacks out of the current environment by name. It must run after each successful
// bind, because the slots refer to functions of the environment they were fetched from.
void UILogic::FetchCallbacks() {
  luaOnInitVariable = scriptEnv.Fetch<void(lua::Value)>("OnInitVariable");
  luaOnInit = scriptEnv.Fetch<void(lua::Value)>("OnInit");
  luaOnOpen = scriptEnv.Fetch<void(lua::Value)>("OnOpen");
  luaOnUpdate = scriptEnv.Fetch<void(float, float)>("OnUpdate");
  // Takes the user data of the closing call itself, unlike OnInit and OnOpen, which are given
  // luaData->userData.
  luaOnClose = scriptEnv.Fetch<void(lua::platform::ScriptUserData)>("OnClose");
  luaOnPause = scriptEnv.Fetch<void()>("OnPause");
  luaOnResume = scriptEnv.Fetch<void()>("OnResume");
  luaOnCover = scriptEnv.Fetch<void()>("OnCover");
  luaOnReveal = scriptEnv.Fetch<void()>("OnReveal");
  luaOnRefocus = scriptEnv.Fetch<void()>("OnRefocus");
  luaOnDepthChanged = scriptEnv.Fetch<void(int, int)>("OnDepthChanged");
  luaOnEscape = scriptEnv.Fetch<void()>("OnEscape");
  luaOnEvent = scriptEnv.Fetch<void(std::string, lua::Value)>("OnEvent");
  luaOnAttachEntity =
      scriptEnv.Fetch<void(std::shared_ptr<uikit::UiGraph>, framework::Entity*, lua::Value)>(
          "OnAttachEntity");
  luaFixedUpdate = scriptEnv.Fetch<void()>("FixedUpdate");
}

void UILogic::OnOpen(const std::any& userData) {
  // Replaces the data stored by OnInit, so an opening works with what it was given. Without script
  // data only the framework's part runs, and the form does not enter the escape list.
  luaData = UILuaData::From(userData);
  if (!luaData) {
    UIFormLogic::OnOpen(userData);
    return;
  }
  RecordPlace();
  // Set before the script's OnOpen, so a script can turn it off there, and a choice made in an
  // earlier opening does not carry over.
  isCloseOnEsc = true;
  UIFormLogic::OnOpen(userData);
  if (!Call("OnOpen", luaOnOpen, luaData->userData)) return;
  // Done after the script's OnOpen, so a window whose OnOpen failed does not become the target of
  // the escape key.
  UIExtension::AddUIToList(SerialId(), GroupName());
}

// Releases what the form holds before the script's OnClose, so an error in the script cannot
// prevent that cleanup. The close event and the removal from the escape list follow only when the
// callback succeeded.
void UILogic::OnClose(bool isShutdown, const std::any& userData) {
  UIFormLogic::OnClose(isShutdown, userData);
  ReleaseAttachments();
  HideWindows();
  StopVideos();
  DeleteTimers();
  if (!Call("OnClose", luaOnClose, lua::platform::ScriptUserData{userData})) return;
  FireCloseEvent();
  UIExtension::DelUIFromList(SerialId());
}

void UILogic::ReleaseAttachments() {
  // The map is ordered by the holders' addresses, which differ from run to run: the entities are
  // hidden by id, so their hide events (and a replay's story) come in the same order every run.
  std::vector<std::pair<int, std::weak_ptr<uikit::UiGraph>>> attached;
  // Copies id and graph into a list that can be sorted: entities stored as 12, 5 and 9 are hidden
  // as 5, 9, 12.
  for (const auto& [graph, id] : PoolEntity) attached.emplace_back(id, graph);
  std::sort(attached.begin(), attached.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [id, graph] : attached) {
    if (auto live = graph.lock()) {
      // The holder lets go of its object before the entity is hidden, so the graph no longer
      // refers to an object that the entity system takes back.
      auto* holder = dynamic_cast<uikit::UiObjectHolder*>(live->native_object().get());
      if (holder != nullptr && holder->target() != nullptr) holder->ClearTarget();
    }
    EntityExtension::SafeHideEntity(id);
  }
  PoolEntity.clear();
  // These were requested but have not been shown yet, so they have no graph to clear. With the
  // list emptied, a late success event no longer matches this form.
  for (int id : WaitEntitysID) EntityExtension::SafeHideEntity(id);
  WaitEntitysID.clear();
  showSuccess_.Unsubscribe();
}

// Hides the windows but leaves them in the map, where GetOrCreateWindow can find them again;
// disposing them is left to ClearWindow.
void UILogic::HideWindows() {
  for (const auto& [name, window] : m_WindowMap) {
    if (window->disposed()) continue;
    window->ClearAllListeners();  // the window's own; its children keep theirs
    window->set_visible(false);
  }
}

void UILogic::StopVideos() {
  // Collects the loaders first because StopVideo erases from PoolVideos, which would invalidate
  // the iterator of a loop over the map itself.
  std::vector<std::shared_ptr<uikit::UiLoader>> loaders;
  for (const auto& [loader, record] : PoolVideos) {
    if (auto live = loader.lock()) loaders.push_back(std::move(live));
  }
  for (const auto& loader : loaders) StopVideo(loader);
  PoolVideos.clear();
}

// Removes the timers created through CreateTimer, so their handlers do not run for a closed form.
void UILogic::DeleteTimers() {
  TimerComponent* timers = ClientApp::Get<TimerComponent>();
  if (timers != nullptr) {
    for (int id : timerList) timers->unscaledTimeHelper.del(id);
  }
  timerList.clear();
}

// Without an event component the close goes unannounced, and the caller carries on.
void UILogic::FireCloseEvent() {
  framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
  if (bus == nullptr) return;
  auto args = framework::ReferencePool::Acquire<CloseUIFormEventArgs>();
  args->Fill(Name(), SerialId(), GroupName(), ScriptLuaData());
  bus->Fire(this, std::move(args));
}

// Here and in the similar notifications below, the framework's part runs before the script, so the
// callback sees the form in its new state.
void UILogic::OnPause() {
  UIFormLogic::OnPause();
  Call("OnPause", luaOnPause);
}

void UILogic::OnResume() {
  UIFormLogic::OnResume();
  Call("OnResume", luaOnResume);
}

void UILogic::OnCover() {
  UIFormLogic::OnCover();
  Call("OnCover", luaOnCover);
}

void UILogic::OnReveal() {
  UIFormLogic::OnReveal();
  Call("OnReveal", luaOnReveal);
}

// The user data goes to the framework's part alone; the script's callback takes no arguments.
void UILogic::OnRefocus(const std::any& userData) {
  UIFormLogic::OnRefocus(userData);
  Call("OnRefocus", luaOnRefocus);
}

void UILogic::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  UIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
  // Every open window calls this each frame: the raw call path, as entities and scenes use.
  try {
    // Does not go through Call, so it needs its own catch; a script error is logged here and does
    // not reach the framework's update loop.
    CallScriptUpdate(luaOnUpdate.ref(), elapseSeconds, realElapseSeconds);
  } catch (const lua::Error& e) {
    ReportError(luaOnUpdate.ref(), "OnUpdate", e);
  }
}

void UILogic::OnDepthChanged(int uiGroupDepth, int depthInUIGroup) {
  UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
  // Only the main window is given a sorting order, the sum of both depths: group depth 1000 and
  // depth 20 in the group give 1020. Before the main window is built there is nothing to set, but
  // the script is still told.
  if (auto it = m_WindowMap.find(kMainWindow); it != m_WindowMap.end()) {
    it->second->set_sorting_order(uiGroupDepth + depthInUIGroup);
  }
  Call("OnDepthChanged", luaOnDepthChanged, uiGroupDepth, depthInUIGroup);
}

void UILogic::FixedUpdate() {
  UIFormLogic::FixedUpdate();
  Call("FixedUpdate", luaFixedUpdate);
}

void UILogic::OnDestroy() {
  UIFormLogic::OnDestroy();
  ClearWindow();
}

void UILogic::OnApplicationQuit() {
  UIFormLogic::OnApplicationQuit();
  ClearWindow();
}

// Tears down the windows, videos and script binding, both on destruction and on quitting. A second
// run finds the map empty and nothing left to dispose.
void UILogic::ClearWindow() {
  for (const auto& [name, window] : m_WindowMap) {
    if (!window->disposed()) window->Dispose();  // also takes it off its parent
  }
  StopVideos();
  m_WindowMap.clear();
  // The watch goes before the environment, so no reload can rebind a form that is being taken
  // down.
  reload_.Reset();
  scriptEnv.Release();
  m_Assets.Reset();
  luaOnInitVariable = {};
  luaOnInit = {};
  luaOnOpen = {};
  luaOnUpdate = {};
  luaOnClose = {};
  luaOnPause = {};
  luaOnCover = {};
  luaOnDepthChanged = {};
  luaOnRefocus = {};
  luaOnResume = {};
  luaOnReveal = {};
}

// ---- toolkit windows -----------------------------------------------------------------------

UILogic::Window UILogic::GetOrCreateWindow(const std::string& windowName,
                                           uikit::UiComponent* parent, bool IsClearParentChilds) {
  // Returns the window stored under this name or builds it; null means that it could not be built.
  // Placing and the window event happen for a reused window too, so asking again with another
  // parent moves it there.
  Window window;
  if (auto it = m_WindowMap.find(windowName); it != m_WindowMap.end()) {
    // A window disposed behind the form's back cannot be shown again: build a new one.
    if (!it->second->disposed()) window = it->second;
  }
  if (!window) {
    window = BuildWindow(windowName);
    if (!window) return nullptr;
  }
  PlaceWindow(window, parent, IsClearParentChilds);
  if (windowName == kMainWindow) window->MakeFullScreen();
  FireWindowEvent(windowName, window);
  return window;
}

// Creates the object from the form's own package, or returns null when the package is not there or
// has no such object. Nothing is recorded in that case, so a later request tries again.
UILogic::Window UILogic::BuildWindow(const std::string& windowName) {
  UIAssets* assets = m_Assets.Get();
  const uikit::UiPackage* package = assets != nullptr ? assets->Package() : nullptr;
  if (package == nullptr) return nullptr;
  Window window = uikit::Stage::Of(engine()).packages().CreateObject(package->name(), windowName);
  if (!window) return nullptr;
  if (auto* component = dynamic_cast<uikit::UiComponent*>(window.get())) {
    component->set_batching(true);
  }
  // Overwrites the entry of a disposed window of the same name, which is how a rebuilt window
  // takes its place.
  m_WindowMap[windowName] = window;
  if (windowName == kMainWindow) WireCloseButton(*window);
  // Prefixes come before injections, so when both set the same variable the injection's object
  // remains.
  if (IsAutoVariable) ScanPrefixes(*window);
  ApplyInjections(windowName, window);
  return window;
}

// Remembers the main window's close child, or null if it has none. A child that is not a button is
// remembered but gets no click listener.
void UILogic::WireCloseButton(uikit::UiObject& window) {
  m_CloseBttun = ChildNamed(window, std::string(kCloseButton));
  auto* button = dynamic_cast<uikit::UiButton*>(m_CloseBttun.get());
  if (button == nullptr) return;
  button->SetListener(uikit::kEventClick, [self = engine::Handle<UILogic>(this)](uikit::UiEvent&) {
    if (UILogic* logic = self.Get()) logic->Close();
  });
}

// Walks the object and all its descendants, parents before children. An object named "mx_title"
// becomes the script variable "mx_title", prefix included; if two share a name, the later one in
// the walk remains.
void UILogic::ScanPrefixes(uikit::UiObject& object) {
  const std::string& name = object.name();
  if (name.starts_with(kVariablePrefix)) {
    SetVariable(name, object.shared_from_this());
  } else if (name.starts_with(kEffectPrefix) && !rebinding_) {
    if (auto graph = std::dynamic_pointer_cast<uikit::UiGraph>(object.shared_from_this())) {
      AttachEntity(graph, AssetUtility::GetEffectPath(name.substr(kEffectPrefix.size())),
                   std::string(kEffectGroup));
    }
  }
  auto* component = dynamic_cast<uikit::UiComponent*>(&object);
  if (component == nullptr) return;
  for (int i = 0; i < component->child_count(); ++i) {
    if (auto child = component->GetChildAt(i).get()) ScanPrefixes(*child);
  }
}

// Applies the first set of bindings whose ComponentName matches the window and then stops, so a
// second set for the same window has no effect.
void UILogic::ApplyInjections(const std::string& windowName, const Window& window) {
  if (!m_UIComponentInjections) return;
  for (const auto& entry : *m_UIComponentInjections) {
    if (!entry || entry->ComponentName != windowName) continue;
    SetVariable(entry->WindowName, window);
    for (const auto& injection : entry->injections) {
      if (injection) ApplyInjection(*injection, window);
    }
    return;
  }
}

// Follows the dotted path down from the window: "panel.title" takes the child "panel" and then its
// child "title". If a step finds nothing, the whole path and the failing segment are logged and
// the variable is left as it was.
void UILogic::ApplyInjection(const Injection& injection, const Window& window) {
  Window current = window;
  for (const std::string& segment : SplitPath(injection.ComponentName)) {
    current = ChildNamed(*current, segment);
    if (!current) {
      engine().log().Error(std::string(kInjectionFailed) + injection.ComponentName + kInjectionGap +
                           segment);
      return;
    }
  }
  SetVariable(injection.VariableName, current);
}

void UILogic::SetVariable(const std::string& name, const Window& object) {
  if (!scriptEnv.bound()) return;  // a window without a script has nowhere to bind
  scriptEnv.table().Set(name, object);
}

// A null parent means the stage's root. Clearing must come before adding, or the window just
// placed would be removed with the others.
void UILogic::PlaceWindow(const Window& window, uikit::UiComponent* parent, bool clearParent) {
  if (parent == nullptr) parent = &uikit::Stage::Of(engine()).root();
  if (clearParent) parent->RemoveChildren(false);
  parent->AddChild(window);
}

// Tells listeners about a window, newly built or reused, together with the form it belongs to. It
// is fired after placing, so a listener finds the window already on its parent.
void UILogic::FireWindowEvent(const std::string& windowName, const Window& window) {
  framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
  if (bus == nullptr) return;
  auto args = framework::ReferencePool::Acquire<GetOrCreateWindowEventArgs>();
  args->Fill(Name(), windowName, ScriptAny(window), SerialId(), GroupName(), ScriptLuaData());
  bus->Fire(this, std::move(args));
}

std::any UILogic::ScriptLuaData() const {
  return ScriptAny(luaData);
}

// ---- navigation ----------------------------------------------------------------------------

void UILogic::Close() {
  framework::UIComponent* ui = ClientApp::Get<framework::UIComponent>();
  if (ui != nullptr) UIExtension::SafeCloseUIForm(*ui, SerialId());
}

// Calls the manager directly because SafeCloseUIForm has no parameter for the user data.
void UILogic::Close(std::any UseData) {
  framework::UIComponent* ui = ClientApp::Get<framework::UIComponent>();
  if (ui != nullptr) ui->CloseUIForm(SerialId(), std::move(UseData));
}

int UILogic::ChangeUI(const std::string& assetName, const std::string& groupName,
                      std::shared_ptr<UILuaData> luaData) {
  // Taken before closing, and linked into the next window's data so that BackUI can return. Going
  // from A to B to C leaves C pointing to B and B to A. With null luaData no link is made.
  std::shared_ptr<UILuaData> current = this->luaData;
  Close();
  if (luaData) luaData->LastLuaData = current;
  framework::UIComponent* ui = ClientApp::Get<framework::UIComponent>();
  return ui != nullptr ? UIExtension::OpenUI(*ui, assetName, groupName, std::move(luaData)) : -1;
}

// Closes this window even when there is nothing to go back to; the result is then -1. The earlier
// data is held in local pointers across the close.
int UILogic::BackUI() {
  std::shared_ptr<UILuaData> current = luaData;
  Close();
  if (!current || !current->LastLuaData) return -1;
  std::shared_ptr<UILuaData> last = current->LastLuaData;
  engine().log().Info(std::string(kBackLog) + last->UIFormAssetName + std::string(kBackLogGroup) +
                      last->GroupName);
  framework::UIComponent* ui = ClientApp::Get<framework::UIComponent>();
  if (ui == nullptr) return -1;
  // Reopens with the same data object, whose own LastLuaData is untouched, so the reopened window
  // can go back a further step.
  return UIExtension::OpenUI(*ui, WindowFileName(last->UIFormAssetName), last->GroupName, last);
}

// Hands a named event to the script's OnEvent and does nothing when the script has none.
void UILogic::FireEvent(const std::string& eventName, lua::Value args) {
  // Called from a script: an error goes back to it as a Lua error.
  if (luaOnEvent) luaOnEvent(eventName, std::move(args));
}

// The script's callback runs first and can clear isCloseOnEsc to keep the window open. If the
// callback fails, the window is not closed either.
void UILogic::OnEscape() {
  if (!Call("OnEscape", luaOnEscape)) return;
  if (isCloseOnEsc) Close();
}

// ---- timers and routines -------------------------------------------------------------------

int UILogic::CreateTimer(int deley, int cycle, TimerHelper::Handler handler) {
  // The id is recorded so that closing the form deletes the timer. Returns -1 when there is no
  // timer component.
  TimerComponent* timers = ClientApp::Get<TimerComponent>();
  if (timers == nullptr) return -1;
  const int id = timers->unscaledTimeHelper.add(deley, cycle, std::move(handler));
  timerList.push_back(id);
  return id;
}

// Takes the id off the form's list and deletes the timer. An id that is not on the list is still
// passed on to the timer helper.
void UILogic::DeleteTimer(int id) {
  if (auto it = std::find(timerList.begin(), timerList.end(), id); it != timerList.end()) {
    timerList.erase(it);
  }
  if (TimerComponent* timers = ClientApp::Get<TimerComponent>(); timers != nullptr) {
    timers->unscaledTimeHelper.del(id);
  }
}

// Only creates the routine; it starts when it is passed to StartCoroutine.
std::shared_ptr<WaitOneFrameRoutine> UILogic::WaitOneFrame(std::function<void()> act) {
  return std::make_shared<WaitOneFrameRoutine>(std::move(act));
}

engine::RoutineId UILogic::StartCoroutine(std::shared_ptr<WaitOneFrameRoutine> routine) {
  // Zero is the result for a null routine. Otherwise the routine is started with this form as its
  // owner.
  if (!routine) return 0;
  return engine().routines().Start(*this, WaitOneFrameRoutine::Drive(std::move(routine)));
}

// ---- attachments and videos ----------------------------------------------------------------

int UILogic::AttachEntity(const std::shared_ptr<uikit::UiGraph>& graph,
                          const std::string& AssetName, const std::string& group,
                          lua::Value userData, bool isPre) {
  // Requests an entity for the graph and returns its id before it is shown; OnEntityShown
  // completes the work. Graph and script data travel with the request as its user data.
  framework::EntityComponent* entities = ClientApp::Get<framework::EntityComponent>();
  if (entities == nullptr) return kNoEntity;
  showSuccess_.Subscribe();
  auto data = std::make_shared<GoWarperData>(graph, std::move(userData));
  const int id = EntityExtension::ShowEmptyEntity(*entities, AssetName, group, std::any(data));
  // OnEntityShown recognises the form's own entities by this id, and closing the form hides those
  // still on the list.
  WaitEntitysID.push_back(id);
  return id;
}

void UILogic::OnEntityShown(framework::ShowEntitySuccessEventArgs& args) {
  framework::Entity* entity = args.Entity.Get();
  if (entity == nullptr) return;
  // The event also reports entities requested elsewhere, so anything not on the waiting list is
  // ignored. The subscription ends once the last awaited entity has arrived.
  auto it = std::find(WaitEntitysID.begin(), WaitEntitysID.end(), entity->Id());
  if (it == WaitEntitysID.end()) return;
  WaitEntitysID.erase(it);
  if (WaitEntitysID.empty()) showSuccess_.Unsubscribe();
  std::shared_ptr<GoWarperData> data = GoWarperData::From(args.UserData);
  if (!data || !data->ui) return;
  const std::shared_ptr<uikit::UiGraph>& graph = data->ui;
  PutIntoGraph(*graph, entity->scene_object());
  // A graph has one entry in the pool. A new entity for the same graph hides the one recorded
  // before and takes over its entry.
  if (auto pooled = PoolEntity.find(graph); pooled != PoolEntity.end()) {
    EntityExtension::SafeHideEntity(pooled->second);
    pooled->second = entity->Id();
  } else {
    PoolEntity.emplace(graph, entity->Id());
  }
  // Drops whatever local offset and rotation the entity had before it went into the graph. This
  // precedes the script's callback, so values set there remain.
  engine::Transform& transform = entity->scene_object().transform();
  transform.set_localPosition(engine::Vector3(0));
  transform.set_localRotation(engine::Quaternion(1, 0, 0, 0));
  Call("OnAttachEntity", luaOnAttachEntity, graph, entity, data->userData);
}

// Shows the object in the graph. A graph without a holder gets a new one; an existing holder is
// kept and given the new target.
void UILogic::PutIntoGraph(uikit::UiGraph& graph, engine::SceneObject& object) {
  auto* holder = dynamic_cast<uikit::UiObjectHolder*>(graph.native_object().get());
  if (holder == nullptr) {
    UIToolkitExtension::SetNativeObjectEx(graph, std::make_shared<uikit::UiObjectHolder>(&object));
    return;
  }
  if (engine::SceneObject* shown = holder->target()) {
    // The object shown so far is hidden only if it is an entity; any other object is merely
    // replaced as the target.
    if (const auto* previous = shown->GetComponent<framework::Entity>()) {
      EntityExtension::SafeHideEntity(previous->Id());
    }
  }
  holder->SetTarget(&object);
}

void UILogic::PlayVideo(const std::shared_ptr<uikit::UiLoader>& loader,
                        const std::string& VideoName, VideoCallback startCallback,
                        VideoCallback action) {
  if (!loader) {
    engine().log().Error("loader is nil");
    return;
  }
  // A loader that is already loading or playing a video ignores the new request; StopVideo must
  // free it first.
  if (PoolVideos.contains(loader)) return;
  // The number tells two loads for one loader apart. If request 1 is stopped and request 2
  // started, the late result of 1 finds 2 in the record and is dropped. The record is entered
  // before loading so that a stop can remove it meanwhile.
  const int request = ++video_requests_;
  PoolVideos[loader] = videoRes{{}, request};
  framework::ResourceComponent* resource = ClientApp::Get<framework::ResourceComponent>();
  if (resource == nullptr) {
    PoolVideos.erase(loader);
    return;
  }
  // Held weakly, so a pending load does not keep a removed loader alive.
  const std::weak_ptr<uikit::UiLoader> weak = loader;
  const engine::Handle<UILogic> self(this);
  resource->LoadAsset(
      AssetUtility::GetVideoPath(VideoName),
      [self, weak, request, VideoName, startCallback, action](
          const std::string&, const framework::AssetPtr& asset, float, const std::any&) {
        if (UILogic* logic = self.Get()) {
          logic->OnVideoLoaded(weak, request, VideoName, asset, startCallback, action);
        } else if (auto* resources = ClientApp::Get<framework::ResourceComponent>()) {
          // With the form gone, nobody else would return the loaded asset, so the callback unloads
          // it itself.
          resources->UnloadAsset(asset);
        }
      },
      [self, weak, request](const std::string&, framework::LoadAssetStatus, const std::string&,
                            const std::any&) {
        UILogic* logic = self.Get();
        if (logic == nullptr) return;
        auto it = logic->PoolVideos.find(weak);
        // A failed load removes the record only if it is still its own; a newer request on the
        // same loader keeps its entry.
        if (it != logic->PoolVideos.end() && it->second.request == request) {
          logic->PoolVideos.erase(it);
        }
      });
}

// Writes the loaded video to a file, builds a player for it and shows its picture in the loader.
// The asset is unloaded on each way out of this method, and early if the request no longer counts.
void UILogic::OnVideoLoaded(const std::weak_ptr<uikit::UiLoader>& weak, int request,
                            const std::string& videoName, const framework::AssetPtr& asset,
                            VideoCallback startCallback, VideoCallback action) {
  auto* resource = ClientApp::Get<framework::ResourceComponent>();
  const auto unload = [&] {
    if (resource != nullptr) resource->UnloadAsset(asset);
  };
  const std::shared_ptr<uikit::UiLoader> loader = weak.lock();
  auto record = PoolVideos.find(weak);
  if (!loader || record == PoolVideos.end() || record->second.request != request) {
    unload();  // stopped while it loaded
    return;
  }
  engine::SceneObject& object = engine().CreateObject(kWindowVideoObject);
  // Stored at once, so that StopVideo can destroy the object if a later step fails.
  record->second.video = engine::Handle<engine::SceneObject>(&object);
  // The file under persistent data + "/deVideos" is named after the asset (its last segment).
  const std::string file_name = std::filesystem::path(asset->name()).stem().string();
  try {
    const std::filesystem::path folder =
        std::filesystem::path(AssetUtility::PersistentDataPath()) / kWindowVideoFolder;
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = engine::JoinInside(folder, file_name);
    // Clears away a file left by an earlier playing; remove() does not fail when there is none.
    std::filesystem::remove(file);
    const engine::Bytes& bytes = asset->bytes();
    engine::WriteFileAtomic(
        file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const std::exception& e) {
    engine().log().Error("PlayVideo: cannot write the video {}: {}", file_name, e.what());
    unload();
    StopVideo(loader);
    return;
  }
  // The bytes are on disk now and the player reads from a path, so the asset is no longer needed.
  unload();
  // The window's own scene, not the active one: a game scene's unload must not take it.
  if (engine::Scene* home = scene_object().scene();
      home != nullptr && object.scene() != home && object.transform().parent() == nullptr) {
    engine().MoveGameObjectToScene(object, *home);
  }
  auto* source = object.GetComponent<engine::AudioSource>();
  if (source == nullptr) source = &object.AddComponent<engine::AudioSource>();
  auto* player = object.GetComponent<engine::VideoPlayer>();
  if (player == nullptr) player = &object.AddComponent<engine::VideoPlayer>();
  // Playing starts with the explicit Play() at the end, after the texture and handlers are in
  // place.
  player->playOnAwake = false;
  player->set_source(engine::VideoSource::Url);
  player->audioOutputMode = engine::VideoAudioOutputMode::Direct;
  player->set_controlledAudioTrackCount(1);
  player->SetTargetAudioSource(0, source);
  player->renderMode = engine::VideoRenderMode::RenderTexture;
  player->set_url(AssetUtility::GetDeVideoPath(videoName));
  // Sized like the loader, with fractions cut off: a width of 640.8 gives 640. The player draws
  // into this texture and the loader displays the same one.
  auto texture = std::make_shared<engine::RenderTexture>(static_cast<int>(loader->size().x),
                                                         static_cast<int>(loader->size().y),
                                                         kWindowVideoDepthBits);
  player->set_targetTexture(texture);
  loader->set_render_texture(std::move(texture));
  const engine::Handle<UILogic> self(this);
  player->loopPointReached.Add([self, weak, action](engine::VideoPlayer&) {
    UILogic* logic = self.Get();
    const std::shared_ptr<uikit::UiLoader> ended = weak.lock();
    if (logic == nullptr || !ended) return;
    // Stops before the callback runs, so the record is gone and the callback may start another
    // video on the same loader.
    logic->StopVideo(ended);
    logic->CallVideoCallback("PlayVideo action", action, ended);
  });
  player->prepareCompleted.Add([self, weak, startCallback](engine::VideoPlayer&) {
    UILogic* logic = self.Get();
    const std::shared_ptr<uikit::UiLoader> prepared = weak.lock();
    if (logic != nullptr && prepared) {
      logic->CallVideoCallback("PlayVideo startCallback", startCallback, prepared);
    }
  });
  // A file the player cannot read (the player logged why) ends the video like a stop.
  player->errorReceived.Add([self, weak](engine::VideoPlayer&, const std::string&) {
    // The end callback is not called in this case.
    UILogic* logic = self.Get();
    if (auto broken = weak.lock(); logic != nullptr && broken) logic->StopVideo(broken);
  });
  player->Play();
}

// Runs a video callback and logs a script error instead of passing it on to the player's event.
void UILogic::CallVideoCallback(std::string_view slot, const VideoCallback& callback,
                                const std::shared_ptr<uikit::UiLoader>& loader) {
  if (!callback) return;
  try {
    callback(loader);
  } catch (const lua::Error& e) {
    using ScriptCallback = lua::Function<void(std::shared_ptr<uikit::UiLoader>)>;
    // If the callback wraps a script function, its reference goes into the report; for a native
    // callback target() gives null and an empty reference is used.
    const auto* script = callback.target<ScriptCallback>();
    ReportError(script != nullptr ? script->ref() : lua::Ref(), slot, e);
  }
}

// Ends a video in any state. A loader without a record is ignored, so stopping twice does nothing
// more.
void UILogic::StopVideo(const std::shared_ptr<uikit::UiLoader>& loader) {
  if (!loader) return;
  auto record = PoolVideos.find(loader);
  if (record == PoolVideos.end()) return;
  // Empty while the asset is still loading. Then only the record is erased, which makes
  // OnVideoLoaded discard the result.
  if (engine::SceneObject* object = record->second.video.Get()) {
    if (auto* player = object->GetComponent<engine::VideoPlayer>()) {
      if (player->isPlaying()) player->Stop();
      if (player->targetTexture()) {
        player->targetTexture()->Release();
        player->set_targetTexture(nullptr);
      }
    }
    // The loader must drop the picture too, since the texture it displays has just been released.
    loader->set_render_texture(nullptr);
    loader->set_texture(nullptr);
    engine().Destroy(*object);
    record->second.video.Reset();
  }
  // Comes last because the steps above still use the record; from here on the loader accepts a new
  // PlayVideo.
  PoolVideos.erase(record);
}

}  // namespace hearth
