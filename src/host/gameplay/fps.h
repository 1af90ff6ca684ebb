#pragma once
// Frame-rate displays. Fps counts frames over an interval of real time and reports their rate.
// FpsComponent (scripts and templates: "FpsComponent") shows it at 0.5-second intervals unless
// this is a development build; RootFpsComponent (the game's second frame-rate display of the same
// simple name, outside the host's namespace; scripts and templates: "RootFpsComponent") shows
// the mean of the per-frame rates over each interval. Each keeps the label its immediate-mode
// pass would draw (text, rectangle, style) and shows it as a toolkit object (FpsLabelView).
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/types.h"

namespace hearth {
namespace uikit {
class UiGraph;
class UiTextField;
}  // namespace uikit

class Fps {
 public:
  explicit Fps(float updateInterval);

  float UpdateInterval() const { return m_UpdateInterval; }
  // Values <= 0 are ignored; any other value starts counting over.
  void set_UpdateInterval(float interval);
  float CurrentFps() const { return m_CurrentFps; }
  void Update(float elapseSeconds, float realElapseSeconds);

  float m_UpdateInterval = 0;
  float m_CurrentFps = 0;
  int m_Frames = 0;
  float m_Accumulator = 0;
  float m_TimeLeft = 0;

 private:
  void Reset();
};

// What an immediate-mode pass would draw: a label or button with rich text in a rectangle.
struct FpsLabel {
  std::string text;
  engine::Rect rect;
  engine::Color color{1, 1, 1, 1};
  int fontSize = 0;  // 0: the skin's
  bool button = false;
};

// An FpsLabel on the toolkit's root, on top of the game's windows: a text object in the label's
// rectangle (over a small panel when the label is a button), kept in step every frame and
// removed with its display.
class FpsLabelView {
 public:
  ~FpsLabelView() { Hide(); }
  void Show(engine::Engine& engine, const FpsLabel& label);
  void Hide();

 private:
  std::shared_ptr<uikit::UiGraph> panel_;
  std::shared_ptr<uikit::UiTextField> text_;
};

class FpsComponent : public engine::Behaviour {
 public:
  static constexpr float kInterval = 0.5f;
  static constexpr float kWidth = 140, kHeight = 40;

  explicit FpsComponent(engine::SceneObject& owner) : Behaviour(owner), m_Fps(0) {}

  bool m_ShowFps = false;
  std::string m_Skin;  // the GUI skin's asset name, for the renderer
  Fps m_Fps;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override { view_.Show(engine(), Label()); }
  void OnDisable() override { view_.Hide(); }
  // The button's label as the GUI pass would draw it; empty text when hidden.
  FpsLabel Label() const;

 private:
  FpsLabelView view_;
};

class RootFpsComponent : public engine::Behaviour {
 public:
  explicit RootFpsComponent(engine::SceneObject& owner) : Behaviour(owner) {}

  float updateInterval = 1;
  float fps = 15;
  float accum = 0;
  float frames = 0;
  float timeleft = 0;
  float lastSample = 0;
  float gotIntervals = 0;

  void Start() override;
  void Update() override;
  void LateUpdate() override { view_.Show(engine(), Label()); }
  void OnDisable() override { view_.Hide(); }
  FpsLabel Label() const;

 private:
  FpsLabelView view_;
};

}  // namespace hearth
