#include "host/gameplay/fps.h"

#include <fmt/format.h>

#include "engine/application.h"
#include "engine/engine.h"

namespace hearth {

// --- Fps

Fps::Fps(float updateInterval) {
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
  m_TimeLeft = 0;
}

void Fps::Update(float, float realElapseSeconds) {
  ++m_Frames;
  m_Accumulator += realElapseSeconds;
  m_TimeLeft -= realElapseSeconds;
  if (m_TimeLeft > 0) return;
  m_CurrentFps = m_Accumulator > 0 ? static_cast<float>(m_Frames) / m_Accumulator : 0;
  m_Frames = 0;
  m_Accumulator = 0;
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
  fps = accum / frames;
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

}  // namespace hearth
