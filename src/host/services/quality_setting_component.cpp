#include "host/services/quality_setting_component.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/render/shader.h"
#include "framework/core/base_component.h"
#include "framework/core/reference_pool.h"
#include "host/app/app_events.h"
#include "host/app/client_app.h"

namespace hearth {

QualitySettingComponent::Quality QualitySettingComponent::QualityForScore(
    float score, const std::array<float, 2>& region) {
  if (std::isnan(score)) return Quality::HIGH;
  if (score < region[0]) return Quality::LOW;
  if (score <= region[1]) return Quality::MIDDLE;
  return Quality::HIGH;
}

void QualitySettingComponent::Start() {
  if (ClientApp::Get<framework::BaseComponent>() != nullptr) {
    m_EventComponent =
        engine::Handle<framework::EventComponent>(ClientApp::Get<framework::EventComponent>());
  }
}

void QualitySettingComponent::set_TestScore(float score) {
  testScore = score;
  quality = QualityForScore(score, QualityRegion);
  UpdateQuality();
}

void QualitySettingComponent::SetQuality(int level) {
  quality = static_cast<Quality>(level);
  UpdateQuality();
}

void QualitySettingComponent::UpdateQuality() {
  engine().shaders().set_globalMaximumLOD(static_cast<int>(quality));
  if (m_EventComponent.IsNull()) {
    m_EventComponent =
        engine::Handle<framework::EventComponent>(ClientApp::Get<framework::EventComponent>());
  }
  if (framework::EventComponent* bus = m_EventComponent.Get(); bus != nullptr) {
    bus->Fire(this, framework::ReferencePool::Acquire<QualityChangeEventArgs>());
  }
}

}  // namespace hearth
