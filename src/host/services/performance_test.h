#pragma once
// A short rendering benchmark on a camera: after each frame the camera renders, it draws a test
// mesh in batches of 100 for up to about 16 ms, over 51 measured frames (the first rendered frame
// only arms it); the draws per millisecond become the score ClientApp.QualitySetting selects the
// shader quality from. It then logs its figures and removes itself. Scripts or scenes put it on
// a camera with its mesh and material; no host code creates it.
#include <cstdint>
#include <memory>

#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace hearth {

class PerformanceTest final : public engine::Behaviour {
 public:
  static constexpr int kDrawsPerBatch = 100;
  static constexpr int kMaxBatches = 1000;
  static constexpr std::int64_t kFrameMilliseconds = 16;
  static constexpr int kMeasuredFrames = 51;

  explicit PerformanceTest(engine::SceneObject& owner) : Behaviour(owner) {}

  std::shared_ptr<const engine::Mesh> mesh;
  std::shared_ptr<engine::Material> mat;
  float TestScore = 0;
  std::int32_t TotalDrawTimes = 0;
  std::int64_t TotalDrawMilliseconds = 0;
  std::int32_t State = 0;  // 0 waiting, 1 measuring, 2 done
  std::int32_t FrameCount = 0;

  void OnPostRender() override;

 private:
  void Measure();
  void Finish();
};

}  // namespace hearth
