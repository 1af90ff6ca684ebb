#include "host/services/performance_test.h"

#include <chrono>

#include "engine/engine.h"
#include "engine/render/graphics.h"
#include "engine/replay/recording.h"
#include "host/app/client_app.h"
#include "host/services/quality_setting_component.h"

namespace hearth {

namespace {
// A stopwatch that, like the one the benchmark was tuned with, reports its running total in
// whole milliseconds and keeps it across stops and starts.
class BatchStopwatch {
 public:
  void Start() { started_ = std::chrono::steady_clock::now(); }
  void Stop() { total_ += std::chrono::steady_clock::now() - started_; }
  std::int64_t ElapsedMilliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(total_).count();
  }

 private:
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::duration total_{};
};
}  // namespace

void PerformanceTest::OnPostRender() {
  if (State == 0) {
    State = 1;
    return;
  }
  if (State == 1) Measure();
}

void PerformanceTest::Measure() {
  engine::Graphics* graphics = engine().graphics();
  if (graphics == nullptr || mesh == nullptr || mat == nullptr) return;
  const engine::Matrix4x4 origin(1.0f);
  BatchStopwatch stopwatch;
  std::int64_t frame_sum = 0;
  int batches = 0;
  do {
    stopwatch.Start();
    for (int i = 0; i < kDrawsPerBatch; ++i) graphics->DrawMeshNow(*mesh, *mat, 0, origin);
    stopwatch.Stop();
    // The running total, added once per batch, is what the thresholds were chosen against.
    frame_sum += stopwatch.ElapsedMilliseconds();
    ++batches;
  } while (frame_sum <= kFrameMilliseconds && batches < kMaxBatches);
  TotalDrawTimes += kDrawsPerBatch * batches;
  TotalDrawMilliseconds += frame_sum;
  TestScore = static_cast<float>(TotalDrawTimes) / static_cast<float>(TotalDrawMilliseconds);
  ++FrameCount;
  if (FrameCount >= kMeasuredFrames) Finish();
}

void PerformanceTest::Finish() {
  // A measurement of this machine: a replay takes the recorded one.
  TestScore =
      static_cast<float>(engine::RecordedReading("the performance test's score", TestScore));
  float score = TestScore;
  if (auto* quality = ClientApp::Get<QualitySettingComponent>(); quality != nullptr) {
    quality->set_TestScore(TestScore);
    score = quality->TestScore();
  }
  engine().log().Info("Performance test draw mesh time(MS): {}, draw times: {}, score: {}",
                      TotalDrawMilliseconds / 10, TotalDrawTimes / 10, score);
  State = 2;
  engine().Destroy(*this, true);
}

}  // namespace hearth
