#pragma once
// The form logic of every window a Lua script drives. Loads the window's script into an
// environment of its own and forwards the form's life cycle to the script's callbacks; builds
// toolkit windows from the form's UI package on demand and keeps them for the life of the form
// instance; binds named UI objects into the script; runs the window's timers on the unscaled
// wheel; closes, changes and goes back. Owns its script environment, its callbacks and its
// toolkit windows (m_WindowMap); the UIAssets of its scene object owns the package.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "framework/entity/entity_events.h"
#include "framework/resource/asset.h"
#include "framework/ui_forms/ui_form_logic.h"
#include "host/entities/show_success_subscription.h"
#include "host/luahost/script_bindings.h"
#include "host/luahost/script_environment.h"
#include "host/timers/timer_helper.h"
#include "host/ui/ui_injection.h"
#include "host/ui/ui_lua_data.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/platform/ui_user_data_lua.h"
#include "lua/value.h"
#include "uikit/ui_component.h"
#include "uikit/ui_graph.h"
#include "uikit/ui_loader.h"
#include "uikit/ui_object.h"

namespace hearth {

class UIAssets;
class WaitOneFrameRoutine;

class UILogic : public framework::UIFormLogic {
 public:
  explicit UILogic(engine::SceneObject& owner);

  using Window = std::shared_ptr<uikit::UiObject>;
  using WindowMap = std::map<std::string, Window, std::less<>>;

  static constexpr std::string_view kMainWindow = "Main";
  static constexpr std::string_view kCloseButton = "_CloseUIButton";
  static constexpr std::string_view kEffectGroup = "Effect";

  // The form's life cycle, in slot order.
  void OnInit(const std::any& userData) override;
  void OnOpen(const std::any& userData) override;
  void OnClose(bool isShutdown, const std::any& userData) override;
  void OnPause() override;
  void OnResume() override;
  void OnCover() override;
  void OnReveal() override;
  void OnRefocus(const std::any& userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
  void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  // Slots for the scripts; the host never reads or writes them.
  Window MainWindow;
  lua::Value UserData;

  std::shared_ptr<UILuaData> luaData;
  bool isCloseOnEsc = true;
  std::vector<int> timerList;
  bool IsAutoVariable = false;
  Window m_CloseBttun;

  // Attachments and videos of the window, cleared at close and destruction.
  struct videoRes {
    engine::Handle<engine::SceneObject> video;
    // Which PlayVideo made the record: a load that arrives for an earlier one (stopped, then
    // played again while loading) finds no record of its own.
    int request = 0;
  };
  std::vector<int> WaitEntitysID;
  std::map<std::weak_ptr<uikit::UiGraph>, int, std::owner_less<>> PoolEntity;
  std::map<std::weak_ptr<uikit::UiLoader>, videoRes, std::owner_less<>> PoolVideos;

  // The toolkit window of that name, built from the form's package the first time (none when
  // the package lacks it), placed under `parent` (the UI root when none).
  Window GetOrCreateWindow(const std::string& windowName, uikit::UiComponent* parent,
                           bool IsClearParentChilds);
  void SetAutoInjectionVariable(bool isAuto) { IsAutoVariable = isAuto; }
  void InjectionVariable(std::vector<std::shared_ptr<UIInjection>> uIInjection) {
    m_UIComponentInjections = std::move(uIInjection);
  }
  // The name of the form's scene object: the form asset's file name once a script is bound.
  const std::string& GetPackageName() const { return Name(); }

  // Closes the form while it is open or loading.
  void Close();
  // Asks the UI-form manager to close the form with `UseData` for "OnClose", unchecked.
  void Close(std::any UseData);
  // Closes this window and opens another that remembers this one for BackUI.
  int ChangeUI(const std::string& assetName, const std::string& groupName,
               std::shared_ptr<UILuaData> luaData);
  // Closes this window and reopens the one it replaced; -1 when there is none.
  int BackUI();
  void FireEvent(const std::string& eventName, lua::Value args);
  // "OnEscape", then a close unless the script turned isCloseOnEsc off.
  void OnEscape();

  int CreateTimer(int deley, int cycle, TimerHelper::Handler handler);
  void DeleteTimer(int id);

  // A routine (not started) that waits for the end of this frame and then calls `act`.
  std::shared_ptr<WaitOneFrameRoutine> WaitOneFrame(std::function<void()> act);
  // Hands a routine to the engine's runner on behalf of this window.
  engine::RoutineId StartCoroutine(std::shared_ptr<WaitOneFrameRoutine> routine);

  // Accepted and ignored.
  void BackgroundBlur(engine::SceneObject* obj) {}
  void CloseBackgroundBlur() {}
  void UpdateBlur() {}

  // Shows an entity without a script and puts it into the graph (through a 3D-object holder)
  // once shown, hiding the one the graph showed before; the id.
  static constexpr int kNoEntity = -1;
  virtual int AttachEntity(const std::shared_ptr<uikit::UiGraph>& graph,
                           const std::string& AssetName, const std::string& group,
                           lua::Value userData = {}, bool isPre = false);
  // Loads the video asset (Videos/<VideoName>.bytes), writes it under persistent data +
  // "/deVideos" and plays that file into a render texture of the loader's size: startCallback
  // once prepared, and at the clip's end StopVideo then action. Ignored while the loader has a
  // video; "loader is nil" without a loader.
  using VideoCallback = std::function<void(std::shared_ptr<uikit::UiLoader>)>;
  void PlayVideo(const std::shared_ptr<uikit::UiLoader>& loader, const std::string& VideoName,
                 VideoCallback startCallback, VideoCallback action);
  void StopVideo(const std::shared_ptr<uikit::UiLoader>& loader);

  const WindowMap& windows() const { return m_WindowMap; }
  const std::optional<std::vector<std::shared_ptr<UIInjection>>>& injections() const {
    return m_UIComponentInjections;
  }
  const ScriptEnvironment& environment() const { return scriptEnv; }
  UIAssets* assets() const;

  // Log lines scripts and tests quote word for word; part of the interface.
  static constexpr std::string_view kInjectionFailed = "ComponentName: ";
  static constexpr std::string_view kBackLog = "luaData.LastLuaData.UIFormAssetName: ";
  static constexpr std::string_view kBackLogGroup = " luaData.LastLuaData.GroupName ";
  static constexpr std::string_view kBindFailed = "UILogic: script of the window failed: ";
  // The callback a reloaded script may define to take over what the old version held.
  static constexpr std::string_view kOnReload = kOnReloadCallback;

 private:
  using Callback = lua::Function<void()>;
  using DataCallback = lua::Function<void(lua::Value)>;

  int SerialId() const;
  const std::string& GroupName() const;
  const std::string& FormAssetName() const;
  // Where the form is opened, recorded on the binding record.
  void RecordPlace();
  // Runs the script in a fresh environment; false (logged) when it cannot run.
  bool BindScript();
  void FetchCallbacks();
  // Calls the callback when the script has one; an error is reported as "UILogic '<window>'
  // <slot>" and makes it false.
  template <class F, class... A>
  bool Call(std::string_view slot, const F& callback, A&&... args) {
    if (!callback) return true;
    try {
      callback(std::forward<A>(args)...);
      return true;
    } catch (const lua::Error& e) {
      ReportError(callback.ref(), slot, e);
      return false;
    }
  }
  void ReportError(const lua::Ref& callback, std::string_view slot, const lua::Error& e);
  // Runs the changed script in a fresh environment for this window (hot reload): the window, its
  // record and its toolkit windows stay; the callbacks, the injected variables and "OnReload"
  // (with the old environment) come from the new version. The old one stays when it fails.
  void Rebind();

  Window BuildWindow(const std::string& windowName);
  void WireCloseButton(uikit::UiObject& window);
  void ScanPrefixes(uikit::UiObject& object);
  void ApplyInjections(const std::string& windowName, const Window& window);
  void ApplyInjection(const Injection& injection, const Window& window);
  void SetVariable(const std::string& name, const Window& object);
  void PlaceWindow(const Window& window, uikit::UiComponent* parent, bool clearParent);
  void FireWindowEvent(const std::string& windowName, const Window& window);
  // luaData as scripts receive it in the window's events.
  std::any ScriptLuaData() const;

  void ReleaseAttachments();
  void OnEntityShown(framework::ShowEntitySuccessEventArgs& args);
  void PutIntoGraph(uikit::UiGraph& graph, engine::SceneObject& object);
  void HideWindows();
  void StopVideos();
  void OnVideoLoaded(const std::weak_ptr<uikit::UiLoader>& loader, int request,
                     const std::string& videoName, const framework::AssetPtr& asset,
                     VideoCallback startCallback, VideoCallback action);
  // Runs a script's video callback; an error is reported like the window's own callbacks.
  void CallVideoCallback(std::string_view slot, const VideoCallback& callback,
                         const std::shared_ptr<uikit::UiLoader>& loader);
  void DeleteTimers();
  void FireCloseEvent();
  // Destruction and quit: disposes the windows, drops the environment and most callbacks.
  void ClearWindow();

  engine::Handle<UIAssets> m_Assets;
  std::optional<std::vector<std::shared_ptr<UIInjection>>> m_UIComponentInjections;
  ScriptEnvironment scriptEnv;
  WindowMap m_WindowMap;

  DataCallback luaOnInitVariable;
  DataCallback luaOnInit;
  DataCallback luaOnOpen;
  lua::Function<void(float, float)> luaOnUpdate;
  lua::Function<void(lua::platform::ScriptUserData)> luaOnClose;
  Callback luaOnPause;
  Callback luaOnResume;
  Callback luaOnCover;
  Callback luaOnReveal;
  Callback luaOnRefocus;
  lua::Function<void(int, int)> luaOnDepthChanged;
  Callback luaOnEscape;
  lua::Function<void(std::string, lua::Value)> luaOnEvent;
  lua::Function<void(std::shared_ptr<uikit::UiGraph>, framework::Entity*, lua::Value)>
      luaOnAttachEntity;
  Callback luaFixedUpdate;
  ShowSuccessSubscription showSuccess_;
  int video_requests_ = 0;
  ScriptBinding reload_;
  bool rebinding_ = false;  // the variable scan binds names only, attaching nothing again
};

}  // namespace hearth
