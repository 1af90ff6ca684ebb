#pragma once
// The device's shader quality level: set from a benchmark score (PerformanceTest) through two
// thresholds, or directly by scripts. The level is the engine's global maximum shader LOD; every
// change is announced on the event bus (QualityChangeEventArgs, the component as sender).
#include <array>
#include <cstdint>

#include "engine/object.h"
#include "framework/core/event_component.h"
#include "framework/core/framework_component.h"

namespace hearth {

class QualitySettingComponent final : public framework::FrameworkComponent {
 public:
  enum class Quality : std::int32_t { LOW = 100, MIDDLE = 200, HIGH = 300 };

  explicit QualitySettingComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}
  std::string_view type_name() const override { return "QualitySettingComponent"; }

  // Score thresholds: below the first LOW, up to the second MIDDLE, above (or not a number) HIGH.
  std::array<float, 2> QualityRegion{65, 70};
  Quality quality = Quality::HIGH;
  float testScore = 0;
  engine::Handle<framework::EventComponent> m_EventComponent;

  float TestScore() const { return testScore; }
  // Stores the score, selects the level from it and applies it.
  void set_TestScore(float score);
  // Any value passes through as the level (and so as the shader LOD ceiling).
  void SetQuality(int level);
  // Applies `quality` as the global maximum shader LOD and fires the change event. Before Start
  // the bus is looked up here, so an early call is still announced.
  void UpdateQuality();
  static Quality QualityForScore(float score, const std::array<float, 2>& region);

  void Start() override;
};

}  // namespace hearth
