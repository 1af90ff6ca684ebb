/*
 * Drives the loading screen: its title, progress, version and speed texts, message boxes with one
 * or two buttons, and a looping video. Awake makes the video object and subscribes to form
 * openings, Start resolves the UI parts that texts and boxes need, and Update refreshes the speed
 * label. The parts are handles checked at each use, so a package lacking one loses just that
 * piece. When a form of the closing group opens, the screen asks to be closed and lets the video
 * go; OnDestroy releases whatever is left.
 */
#include "host/ui/loading_ui_logic.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "engine/engine.h"
#include "framework/core/event_component.h"
#include "framework/core/setting_component.h"
#include "framework/http/download_component.h"
#include "framework/localization/localization_component.h"
#include "framework/resource/builtin_resources.h"
#include "framework/ui_forms/ui_form.h"
#include "framework/ui_forms/ui_form_events.h"
#include "framework/ui_forms/ui_group.h"
#include "host/app/client_app.h"
#include "host/ui/ui_native_component.h"
#include "host/util/math_utillty.h"
#include "uikit/ui_event.h"

namespace hearth {

engine::Handle<LoadingUILogic> LoadingUILogic::_instance;

namespace {
constexpr const char* kControllerName = "c1";
constexpr const char* kVideoObjectName = "LoadingVideo";
// The first two pages belong to the outer controller, the next two to the one inside the box. Both
// controllers have the same name, so the component passed to SelectPage decides which is meant.
constexpr int kLoadingPage = 0;
constexpr int kBoxPage = 1;
constexpr int kYesNoPage = 0;
constexpr int kOkPage = 1;
constexpr int kRenderDepthBits = 24;
constexpr const char* kYesKey = "yes";
constexpr const char* kNoKey = "no";
constexpr const char* kOkKey = "sure";
constexpr const char* kTipsKey = "tips";

// Without a localization component the key itself is the text, so the button then reads "yes".
std::string Localized(const std::string& key) {
  framework::LocalizationComponent* localization =
      ClientApp::Get<framework::LocalizationComponent>();
  return localization != nullptr ? localization->GetString(key) : key;
}

// The object at `path` below `from`, one direct child per step, as T; null (logged) otherwise.
template <class T>
uikit::UiHandle<T> Part(engine::Engine& engine, uikit::UiObject& from,
                        std::initializer_list<std::string_view> path) {
  std::shared_ptr<uikit::UiObject> at = from.shared_from_this();
  std::string spelled = from.name();
  for (std::string_view step : path) {
    // The spelled path grows before each lookup, so after a failed step it ends at the missing
    // child: without "n9" below "n10" the log shows a path ending in "/n10/n9".
    spelled += "/" + std::string(step);
    auto* component = dynamic_cast<uikit::UiComponent*>(at.get());
    at = component != nullptr ? component->GetChild(step).get() : nullptr;
    if (!at) break;
  }
  // Also null when the object exists but is not a T, which is logged in the same way.
  auto part = std::dynamic_pointer_cast<T>(at);
  if (!part) engine.log().Error("LoadingUILogic: the loading screen's package has no {}", spelled);
  return uikit::UiHandle<T>(part);
}

void SelectPage(const uikit::UiHandle<uikit::UiComponent>& owner, int page) {
  if (auto component = owner.get()) {
    if (uikit::UiController* c = component->GetController(kControllerName))
      c->SetSelectedIndex(page);
  }
}

void SetText(const uikit::UiHandle<uikit::UiTextField>& field, const std::string& text) {
  if (auto f = field.get()) f->set_text(text);
}

void SetTitle(const uikit::UiHandle<uikit::UiButton>& button, const std::string& text) {
  if (auto b = button.get()) b->set_title(text);
}

// A label may be a text field or a button.
void SetLabel(const uikit::UiHandle<uikit::UiObject>& label, const std::string& text) {
  auto object = label.get();
  if (auto* field = dynamic_cast<uikit::UiTextField*>(object.get())) field->set_text(text);
  if (auto* button = dynamic_cast<uikit::UiButton*>(object.get())) button->set_title(text);
}
}  // namespace

// Gives up to seven significant digits without trailing zeros: 1.5 becomes "1.5", while 12345678
// needs an eighth digit and becomes "1.234568e+07".
std::string LoadingUILogic::FloatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
  return text;
}

// An empty optional, for no caption and no speed, tells Update to leave the label as it is. At
// 1536 bytes per second the result is "1.5KB", or "Patch (1.5KB)" with the caption "Patch".
std::optional<std::string> LoadingUILogic::SpeedLabel(const std::string& speedtxt,
                                                      float bytesPerSecond) {
  const std::string kilobytes = FloatText(bytesPerSecond / 1024.0f) + "KB";
  if (speedtxt.empty()) {
    if (bytesPerSecond > 0) return kilobytes;
    return std::nullopt;
  }
  if (bytesPerSecond > 0) return speedtxt + " (" + kilobytes + ")";
  return speedtxt;
}

void LoadingUILogic::Awake() {
  UINativeLogic::Awake();
  engine::SceneObject& video_object = engine().CreateObject(kVideoObjectName);
  go = engine::Handle<engine::SceneObject>(&video_object);
  auto* player = video_object.GetComponent<engine::VideoPlayer>();
  if (player == nullptr) player = &video_object.AddComponent<engine::VideoPlayer>();
  auto* source = video_object.GetComponent<engine::AudioSource>();
  if (source == nullptr) source = &video_object.AddComponent<engine::AudioSource>();
  m_videoPlayer = engine::Handle<engine::VideoPlayer>(player);
  m_audioSource = engine::Handle<engine::AudioSource>(source);
  if (framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
      bus != nullptr) {
    // The handler captures a handle instead of a bare pointer, so an event that comes after the
    // screen is gone does nothing. It is stored because OnDestroy needs it to unsubscribe.
    open_success_ = framework::EventHandler([self = engine::Handle<LoadingUILogic>(this)](
                                                engine::Object*, framework::GameEventArgs& args) {
      if (LoadingUILogic* screen = self.Get()) screen->OnOpenUIFormSuccess(args);
    });
    bus->Subscribe(framework::OpenUIFormSuccessEventArgs::EventId(), open_success_);
    bus_ = engine::Handle<framework::EventComponent>(bus);
  }
}

void LoadingUILogic::Start() {
  UINativeLogic::Start();
  // Has to come first: the steps below write through the part handles, and with null handles their
  // writes would be lost without notice.
  ResolveParts();
  SelectPage(controller, kLoadingPage);
  ResetTexts();
  if (auto main = MainWin().get()) main->MakeFullScreen();
  if (auto bar = loadProgress.get()) bar->set_value(0);
  IsShowSpeed = false;
  SetButtonTexts();
  SetText(tilte, "");
  _instance = engine::Handle<LoadingUILogic>(this);
  StartVideo();
}

void LoadingUILogic::ResolveParts() {
  auto main = MainWin().get();
  if (!main) return;
  engine::Engine& e = engine();
  controller = Part<uikit::UiComponent>(e, *main, {"n10"});
  // "n10" occurs at two levels: the one under the window holds the loading parts, and the one
  // inside it holds the box's text and buttons. "n17" likewise is the box text here but the logo
  // one level up.
  Boxcontroller = Part<uikit::UiComponent>(e, *main, {"n10", "n10"});
  boxTilte = Part<uikit::UiTextField>(e, *main, {"n10", "n10", "n17"});
  YesBtn = Part<uikit::UiButton>(e, *main, {"n10", "n10", "n16"});
  NOBtn = Part<uikit::UiButton>(e, *main, {"n10", "n10", "n15"});
  OKBtn = Part<uikit::UiButton>(e, *main, {"n10", "n10", "n18"});
  tips = Part<uikit::UiObject>(e, *main, {"n10", "n10", "n13"});
  verLable = Part<uikit::UiTextField>(e, *main, {"n10", "n32_Ver"});
  speedLable = Part<uikit::UiTextField>(e, *main, {"n10", "n33_Download"});
  tilte = Part<uikit::UiTextField>(e, *main, {"n10", "n6"});
  tilteex = Part<uikit::UiTextField>(e, *main, {"n10", "n7"});
  loadProgress = Part<uikit::UiProgressBar>(e, *main, {"n10", "n9"});
  image = Part<uikit::UiLoader>(e, *main, {"n10", "n5"});
  logo = Part<uikit::UiLoader>(e, *main, {"n10", "n17"});
  video = Part<uikit::UiLoader>(e, *main, {"n10", "videoTexture"});
}

void LoadingUILogic::ResetTexts() {
  SetText(verLable, "");
  SetText(speedLable, "");
  SetText(tilte, "");
  SetText(tilteex, "");
  if (auto extra = tilteex.get()) extra->set_visible(false);
}

void LoadingUILogic::SetButtonTexts() {
  SetTitle(YesBtn, Localized(kYesKey));
  SetTitle(NOBtn, Localized(kNoKey));
  SetTitle(OKBtn, Localized(kOkKey));
  SetLabel(tips, Localized(kTipsKey));
}

void LoadingUILogic::StartVideo() {
  // Without the clip the loading screen simply shows no video.
  framework::AssetPtr asset = framework::BuiltinResources::Of(engine())
                                  .Load(kVideoClipName, framework::AssetKind::RawBytes)
                                  .value_or(nullptr);
  engine::VideoPlayer* player = m_videoPlayer.Get();
  if (!asset || player == nullptr) return;
  videoClip = engine::VideoClip::Over(asset->name(), asset, asset->bytes());
  player->set_source(engine::VideoSource::VideoClip);
  player->set_clip(videoClip);
  player->playOnAwake = true;
  player->isLooping = true;
  player->waitForFirstFrame = true;
  player->audioOutputMode = engine::VideoAudioOutputMode::AudioSource;
  player->set_controlledAudioTrackCount(1);
  player->SetTargetAudioSource(0, m_audioSource.Get());
  player->Prepare();  // waits for the first picture; a broken clip is logged by the player
  if (auto loader = video.get()) {
    // One texture joins the two sides: the player renders into it and the loader displays it. Its
    // size is the loader's at this moment, cut to whole pixels, so a width of 640.8 gives 640.
    auto texture = std::make_shared<engine::RenderTexture>(
        static_cast<int>(loader->size().x), static_cast<int>(loader->size().y), kRenderDepthBits);
    player->set_targetTexture(texture);
    loader->set_render_texture(std::move(texture));
  }
  // Preparation may already be over, and a callback added now would come too late for it.
  // Otherwise the callback holds a handle, as the screen may go before the video is ready.
  if (player->isPrepared()) {
    onPrepareFinished(*player);
  } else {
    player->prepareCompleted.Add(
        [self = engine::Handle<LoadingUILogic>(this)](engine::VideoPlayer& prepared) {
          if (LoadingUILogic* screen = self.Get()) screen->onPrepareFinished(prepared);
        });
  }
}

void LoadingUILogic::Update() {
  UINativeLogic::Update();
  if (!IsShowSpeed) {
    // A caption set while IsShowSpeed is false therefore lasts only until the next Update.
    speedtxt.clear();
    SetText(speedLable, "");
    return;
  }
  framework::DownloadComponent* download = ClientApp::Get<framework::DownloadComponent>();
  const float speed = download != nullptr ? download->CurrentSpeed() : 0.0f;
  if (std::optional<std::string> text = SpeedLabel(speedtxt, speed)) SetText(speedLable, *text);
}

void LoadingUILogic::SetProgress(const std::string& tilte_text, std::int64_t value,
                                 std::int64_t max, bool isnumber) {
  framework::SettingComponent* setting = ClientApp::Get<framework::SettingComponent>();
  const bool show_progress = setting != nullptr && setting->GetBool(kShowProgressKey, false);
  // Counts join the title only when the bar is switched off and max is at least 2. With isnumber,
  // "Load", 3 and 10 give "Load(3/10)"; without it both numbers are written as byte sizes.
  if (show_progress || max < 2) {
    SetText(tilte, tilte_text);
    if (auto extra = tilteex.get()) extra->set_visible(true);
  } else {
    const std::string done = isnumber ? std::to_string(value) : MathUtillty::GetBytesTypeStr(value);
    const std::string all = isnumber ? std::to_string(max) : MathUtillty::GetBytesTypeStr(max);
    SetText(tilte, tilte_text + "(" + done + "/" + all + ")");
  }
  if (auto bar = loadProgress.get()) {
    bar->set_visible(show_progress);
    bar->set_value(static_cast<double>(value));
    bar->set_max(static_cast<double>(max));
  }
}

void LoadingUILogic::SetVer(const std::string& ver) {
  SetText(verLable, ver);
}

// The title may be a localization key or finished text: a key the dictionary holds is translated,
// and other text is shown unchanged.
std::string LoadingUILogic::BoxText(const std::string& title) const {
  framework::LocalizationComponent* localization =
      ClientApp::Get<framework::LocalizationComponent>();
  if (localization != nullptr && localization->HasRawString(title)) {
    return localization->GetString(title);
  }
  return title;
}

// The outer controller brings up the box page, and the inner one chooses between the yes/no pair
// and the single OK button.
void LoadingUILogic::ShowBox(const std::string& title, int boxPage) {
  SetText(boxTilte, BoxText(title));
  SelectPage(controller, kBoxPage);
  SelectPage(Boxcontroller, boxPage);
}

void LoadingUILogic::HideBox() {
  SelectPage(controller, kLoadingPage);
}

void LoadingUILogic::OKBox(const std::string& title, std::function<void()> callback) {
  ShowBox(title, kOkPage);
  if (auto ok = OKBtn.get()) {
    ok->SetListener(uikit::kEventClick,
                    [self = engine::Handle<LoadingUILogic>(this), callback](uikit::UiEvent&) {
                      // The box is hidden before the callback runs, so a callback that opens
                      // another box keeps it on screen. The callback runs even when the screen is
                      // gone.
                      if (LoadingUILogic* screen = self.Get()) screen->HideBox();
                      if (callback) callback();
                    });
  }
}

void LoadingUILogic::YesNOBox(const std::string& title, std::function<void(bool)> callback) {
  ShowBox(title, kYesNoPage);
  // Makes one click handler per button, alike except for the answer it reports.
  const auto answer = [self = engine::Handle<LoadingUILogic>(this), callback](bool yes) {
    return [self, callback, yes](uikit::UiEvent&) {
      if (LoadingUILogic* screen = self.Get()) screen->HideBox();
      if (callback) callback(yes);
    };
  };
  if (auto button = YesBtn.get()) button->SetListener(uikit::kEventClick, answer(true));
  if (auto button = NOBtn.get()) button->SetListener(uikit::kEventClick, answer(false));
}

void LoadingUILogic::OnOpenUIFormSuccess(framework::GameEventArgs& args) {
  // The cast relies on the handler being subscribed under this event's id alone.
  auto& opened = static_cast<framework::OpenUIFormSuccessEventArgs&>(args);
  framework::UIForm* form = opened.UIForm.Get();
  framework::UIGroup* group = form != nullptr ? form->Group() : nullptr;
  if (group == nullptr || group->Name() != kClosingGroup) return;
  if (UINativeComponent* native = ClientApp::Get<UINativeComponent>(); native != nullptr) {
    native->CloseUIForm(Id);
  }
  ReleaseVideo();
  videoClip.reset();  // the built-in cache forgets the clip with its last holder
}

// Runs when the screen closes and again from OnDestroy. The go handle marks whether there is still
// a video object, so the second call returns at once.
void LoadingUILogic::ReleaseVideo() {
  engine::SceneObject* video_object = go.Get();
  if (video_object == nullptr) return;
  if (engine::VideoPlayer* player = m_videoPlayer.Get(); player != nullptr) {
    if (player->isPlaying()) player->Stop();
    if (player->targetTexture()) {
      player->targetTexture()->Release();
      player->set_targetTexture(nullptr);
    }
  }
  // The loader is part of the UI and not of the video object, so destroying that object would not
  // make it drop the released texture.
  if (auto loader = video.get()) {
    loader->set_texture(nullptr);
    loader->set_render_texture(nullptr);
  }
  engine().Destroy(*video_object);
  go.Reset();
}

void LoadingUILogic::OnDestroy() {
  UINativeLogic::OnDestroy();
  // The bus may be gone before the screen, and without a bus in Awake there is no handler; either
  // way there is nothing to unsubscribe.
  if (framework::EventComponent* bus = bus_.Get(); bus != nullptr && open_success_) {
    bus->Unsubscribe(framework::OpenUIFormSuccessEventArgs::EventId(), open_success_);
  }
  open_success_ = {};
  // The video belongs to the screen: it must not play on after the screen is gone.
  ReleaseVideo();
}

}  // namespace hearth
