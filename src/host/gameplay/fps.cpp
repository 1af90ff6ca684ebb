/*
 * Measures the frame rate in two ways and puts it on screen as toolkit objects. Fps divides a
 * count of frames by the real time they took, while RootFpsComponent averages the rates of single
 * frames, so the two disagree when frames are uneven. Each component feeds its counter in Update
 * and builds a label from the last report; the view then creates its objects on the first label
 * with text and only updates them until it is hidden.
 */
#include "host/gameplay/fps.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/engine.h"
#include "uikit/stage.h"
#include "uikit/ui_graph.h"
#include "uikit/ui_text_field.h"

namespace hearth {

// --- Fps

Fps::Fps(float updateInterval) {
  // A rejected interval leaves every member at its default of 0; FpsComponent holds such a counter
  // until Start replaces it.
  if (updateInterval <= 0) return;
  m_UpdateInterval = updateInterval;
  Reset();
}

void Fps::set_UpdateInterval(float interval) {
  if (interval <= 0) return;
  m_UpdateInterval = interval;
  Reset();
}

void Fps::Reset() {
  m_CurrentFps = 0;
  m_Frames = 0;
  m_Accumulator = 0;
  // With no time left, the first frame counted after a reset closes an interval at once and gives
  // a report from that single frame.
  m_TimeLeft = 0;
}

void Fps::Update(float, float realElapseSeconds) {
  ++m_Frames;
  m_Accumulator += realElapseSeconds;
  m_TimeLeft -= realElapseSeconds;
  if (m_TimeLeft > 0) return;
  // Frames that took no time in total report 0 instead of dividing by zero.
  m_CurrentFps = m_Accumulator > 0 ? static_cast<float>(m_Frames) / m_Accumulator : 0;
  m_Frames = 0;
  m_Accumulator = 0;
  // Adding, not assigning, carries the overshoot into the next interval. With an interval of 0.5
  // and frames of 0.2 s, the first frame leaves 0.3, two more bring it to -0.1 and report 2 / 0.4
  // = 5, and the next interval starts at 0.4.
  m_TimeLeft += m_UpdateInterval;
}

// --- FpsComponent

void FpsComponent::Awake() {
  // Development builds have the developer tools' own display.
  m_ShowFps = m_ShowFps && !engine().application().isDevelopmentBuild();
}

void FpsComponent::Start() {
  if (m_ShowFps) m_Fps = Fps(kInterval);
}

void FpsComponent::Update() {
  if (m_ShowFps) m_Fps.Update(engine().time().deltaTime(), engine().time().unscaledDeltaTime());
}

FpsLabel FpsComponent::Label() const {
  // The empty text of a default label is the signal on which FpsLabelView::Show hides itself.
  if (!m_ShowFps) return {};
  // White as the four colour bytes, two lowercase hex digits each.
  constexpr int kWhite = 0xff;
  return FpsLabel{.text = fmt::format("<color=#{:02x}{:02x}{:02x}{:02x}><b>FPS: {:.2f}</b></color>",
                                      kWhite, kWhite, kWhite, kWhite, m_Fps.CurrentFps()),
                  .rect = {0, 0, kWidth, kHeight},
                  .button = true};
}

// --- RootFpsComponent

void RootFpsComponent::Start() {
  timeleft = updateInterval;
  lastSample = engine().time().realtimeSinceStartup();
}

void RootFpsComponent::Update() {
  const float now = engine().time().realtimeSinceStartup();
  const float dt = now - lastSample;
  // A frame that took no time has no rate (its 1/dt would poison the mean for good).
  if (dt <= 0) return;
  frames += 1;
  lastSample = now;
  timeleft -= dt;
  accum += 1 / dt;
  if (timeleft > 0) return;
  // Frames of 0.1 s and 0.3 s have rates of 10 and 3.33, a mean of 6.67, where Fps would report 2
  // / 0.4 = 5.
  fps = accum / frames;
  // The full interval starts again here, so overshoot is dropped, unlike in Fps::Update.
  timeleft = updateInterval;
  accum = 0;
  frames = 0;
  gotIntervals += 1;
}

FpsLabel RootFpsComponent::Label() const {
  return FpsLabel{.text = fmt::format("FPS:{:.2f}", fps),
                  .rect = {720, 650, 200, 200},
                  .color = {1, 0, 0, 1},
                  .fontSize = 40};
}

// --- FpsLabelView

namespace {
// Packs the channels with red in the top byte and alpha in the lowest. Clamping first keeps a
// channel out of its neighbour's bits: 0.5 rounds to 128, and the red label {1, 0, 0, 1} becomes
// 0xFF0000FF.
std::uint32_t FpsLabelRgba(const engine::Color& c) {
  auto byte = [](float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}
constexpr int kFpsLabelOnTop = 1 << 20;
constexpr int kFpsLabelDefaultSize = 18;
}  // namespace

void FpsLabelView::Show(engine::Engine& engine, const FpsLabel& label) {
  if (label.text.empty()) {
    Hide();
    return;
  }
  uikit::UiRoot& root = uikit::Stage::Of(engine).root();
  // The objects are built once, and the first label decides whether there is a panel. The panel is
  // added before the text so that the text lies over it, and neither takes touches from the game
  // beneath.
  if (!text_) {
    if (label.button) {
      panel_ = std::make_shared<uikit::UiGraph>();
      panel_->set_name("[FpsPanel]");
      panel_->set_fill_color(0x303A46E0u);
      panel_->set_sorting_order(kFpsLabelOnTop);
      panel_->set_touchable(false);
      root.AddChild(panel_);
    }
    text_ = std::make_shared<uikit::UiTextField>();
    text_->set_name("[FpsLabel]");
    text_->set_markup(true);
    text_->set_sorting_order(kFpsLabelOnTop);
    text_->set_touchable(false);
    root.AddChild(text_);
  }
  const uikit::Point position{label.rect.x, label.rect.y};
  const uikit::Point size{label.rect.width, label.rect.height};
  if (panel_) {
    panel_->set_position(position);
    panel_->set_size(size);
  }
  text_->set_position(position);
  text_->set_size(size);
  uikit::TextFormat format = text_->format();
  format.size = label.fontSize > 0 ? label.fontSize : kFpsLabelDefaultSize;
  format.color = FpsLabelRgba(label.color);
  if (label.button) {
    format.align = uikit::TextAlign::Center;
    format.vertical_align = uikit::TextVerticalAlign::Middle;
  }
  // Show runs every frame, so format and text are assigned only when they differ from what the
  // object already holds.
  if (!(format == text_->format())) text_->set_format(format);
  if (text_->text() != label.text) text_->set_text(label.text);
}

void FpsLabelView::Hide() {
  // Either pointer may be null and either object may already have lost its parent, so hiding
  // twice, or hiding again from the destructor, does nothing more. Dropping the pointers
  // afterwards makes the next Show build new objects.
  for (std::shared_ptr<uikit::UiObject> object :
       {std::static_pointer_cast<uikit::UiObject>(text_),
        std::static_pointer_cast<uikit::UiObject>(panel_)}) {
    if (object && object->parent() != nullptr) object->parent()->RemoveChild(*object, true);
  }
  text_.reset();
  panel_.reset();
}

}  // namespace hearth
