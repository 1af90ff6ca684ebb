// The rendering benchmark on a real headless renderer: armed by the first rendered frame, draws
// from the second, and at the 51st measured frame hands its score to ClientApp.QualitySetting,
// logs its figures once and removes itself from the camera.
#include "host/services/performance_test.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"
#include "host/script_test.h"
#include "host/services/quality_setting_component.h"
#include "render/gpu_renderer.h"

namespace hearth {
namespace {

class PerformanceTestTest : public testing::ScriptTest {};

TEST_F(PerformanceTestTest, MeasuresFiftyOneFramesThenSetsTheQualityAndRemovesItself) {
  engine::EngineConfig config = BootConfig();
  config.application.screen_width = 64;
  config.application.screen_height = 64;
  StartEngine(config);
  InstallHost();
  ASSERT_TRUE(render::GpuRenderer::InstallHeadless(*engine_));
  engine::LoadScene(*engine_, kStartScene, "Assets/Game/Start.scene");
  engine_->RunFrame();

  engine::SceneObject& object = engine_->CreateObject("Camera");
  object.AddComponent<engine::Camera>();
  auto& test = object.AddComponent<PerformanceTest>();
  auto mesh = std::make_shared<engine::Mesh>("triangle");
  mesh->set_vertices({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}});
  mesh->set_triangles({0, 1, 2});
  test.mesh = mesh;
  test.mat = std::make_shared<engine::Material>(&engine_->shaders().error_shader());
  const engine::Handle<PerformanceTest> handle(&test);

  engine_->RunFrame();
  EXPECT_EQ(test.State, 1);
  EXPECT_EQ(test.TotalDrawTimes, 0) << "the first rendered frame only arms it";
  engine_->RunFrame();
  EXPECT_EQ(test.FrameCount, 1);
  EXPECT_GE(test.TotalDrawTimes, 100);
  EXPECT_EQ(test.TotalDrawTimes % 100, 0) << "draws come in batches of 100";
  for (int frame = 3; frame <= 51; ++frame) engine_->RunFrame();
  ASSERT_FALSE(handle.IsNull());
  EXPECT_EQ(test.FrameCount, 50);
  engine_->RunFrame();  // the 52nd frame measures the 51st time and finishes
  EXPECT_TRUE(handle.IsNull()) << "it removed itself";
  EXPECT_TRUE(Logged("Performance test draw mesh time(MS): "));
  auto* quality = ClientApp::Get<QualitySettingComponent>();
  ASSERT_NE(quality, nullptr);
  EXPECT_GT(quality->TestScore(), 0);
  EXPECT_EQ(engine_->shaders().globalMaximumLOD(), static_cast<int>(quality->quality));
  EXPECT_EQ(Eval<float>("return ClientApp.QualitySetting.TestScore"), quality->TestScore());
}

}  // namespace
}  // namespace hearth
