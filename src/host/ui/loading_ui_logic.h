#pragma once
// LoadingUILogic: the native loading screen shown before the content and the scripts exist: a
// status text, a progress bar, version and download-speed labels, OK and Yes/No message boxes
// and an optional attract video. One at a time, reachable through Instance; it closes itself
// when the first form opens in the UI group "UI". Owns the video's scene object and its
// subscription to the open-form event.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/object.h"
#include "engine/scene_object.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "framework/core/event_pool.h"
#include "framework/resource/asset.h"
#include "engine/audio/audio_source.h"
#include "host/ui/ui_native_logic.h"
#include "uikit/ui_button.h"
#include "uikit/ui_component.h"
#include "uikit/ui_loader.h"
#include "uikit/ui_progress_bar.h"
#include "uikit/ui_text_field.h"

namespace hearth {

namespace framework {
class EventComponent;
class GameEventArgs;
}  // namespace framework

class LoadingUILogic final : public UINativeLogic {
 public:
  static constexpr const char* kVideoClipName = "MV";
  static constexpr const char* kShowProgressKey = "showprogress";
  static constexpr const char* kClosingGroup = "UI";

  explicit LoadingUILogic(engine::SceneObject& owner) : UINativeLogic(owner) {}

  // The screen once it is ready (set before its first frame); nullptr once it is destroyed.
  static LoadingUILogic* Instance() { return _instance.Get(); }

  uikit::UiHandle<uikit::UiLoader> image;
  uikit::UiHandle<uikit::UiLoader> logo;
  uikit::UiHandle<uikit::UiLoader> video;
  // Carries the video player and the audio source.
  engine::Handle<engine::SceneObject> go;
  // The built-in clip "MV" (over the built-in asset's bytes), or none.
  std::shared_ptr<engine::VideoClip> videoClip;
  bool IsShowSpeed = false;
  // Shown in front of the speed.
  std::string speedtxt;
  int allLen = -1;  // a slot for the scripts
  int state = 0;    // a slot for the scripts

  // The status text with the counts ("(3/10)", or byte sizes) unless the setting "showprogress"
  // is on (then the bar shows them) or max is below 2.
  void SetProgress(const std::string& tilte, std::int64_t value, std::int64_t max, bool isnumber);
  void SetVer(const std::string& ver);
  // Message boxes: the title is localized when the dictionary has it as a key. A click on a box
  // button hides the box, then calls back; a new box replaces the handlers of the last one.
  void OKBox(const std::string& title, std::function<void()> callback);
  void YesNOBox(const std::string& title, std::function<void(bool)> callback);
  void onPrepareFinished(engine::VideoPlayer& player) { player.Play(); }

  // The speed label's next text for a speed in bytes per second; none leaves it unchanged.
  static std::optional<std::string> SpeedLabel(const std::string& speedtxt, float bytesPerSecond);
  // A float as general text with up to seven significant digits.
  static std::string FloatText(float value);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ResolveParts();
  void ResetTexts();
  void SetButtonTexts();
  void StartVideo();
  void ShowBox(const std::string& title, int boxPage);
  void HideBox();
  void OnOpenUIFormSuccess(framework::GameEventArgs& args);
  void ReleaseVideo();
  std::string BoxText(const std::string& title) const;

  static engine::Handle<LoadingUILogic> _instance;

  uikit::UiHandle<uikit::UiComponent> controller;     // owner of "c1": 0 loading, 1 box
  uikit::UiHandle<uikit::UiComponent> Boxcontroller;  // owner of "c1": 0 Yes/No, 1 OK
  uikit::UiHandle<uikit::UiTextField> boxTilte;
  uikit::UiHandle<uikit::UiButton> YesBtn;
  uikit::UiHandle<uikit::UiButton> NOBtn;
  uikit::UiHandle<uikit::UiButton> OKBtn;
  uikit::UiHandle<uikit::UiObject> tips;
  uikit::UiHandle<uikit::UiTextField> verLable;
  uikit::UiHandle<uikit::UiTextField> speedLable;
  uikit::UiHandle<uikit::UiTextField> tilte;
  uikit::UiHandle<uikit::UiTextField> tilteex;
  uikit::UiHandle<uikit::UiProgressBar> loadProgress;
  engine::Handle<engine::VideoPlayer> m_videoPlayer;
  engine::Handle<engine::AudioSource> m_audioSource;
  engine::Handle<framework::EventComponent> bus_;
  framework::EventHandler open_success_;
};

}  // namespace hearth
