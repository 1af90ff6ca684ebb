// The quality level as scripts use it through ClientApp.QualitySetting: the score thresholds at
// and around their edges, SetQuality passing any value through as the shader LOD ceiling, and
// the change event fired for every change, with the component as sender.
#include <gtest/gtest.h>

#include "engine/render/shader.h"
#include "host/script_test.h"
#include "host/services/quality_setting_component.h"

namespace hearth {
namespace {

using testing::ScriptTest;

class QualitySettingLuaTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
    Exec(R"(
      changes = {}
      ClientApp.Event:Subscribe(QualityChangeEventArgs.EventId, function(sender, e)
        changes[#changes + 1] = sender.quality
      end)
    )");
  }
};

TEST_F(QualitySettingLuaTest, ScoresSelectTheLevelAtTheThresholdsAndApplyItsShaderLod) {
  struct Case {
    const char* score;
    const char* level;
    int lod;
  };
  for (const Case& c :
       {Case{"64.99", "LOW", 100}, Case{"65", "MIDDLE", 200}, Case{"70", "MIDDLE", 200},
        Case{"70.01", "HIGH", 300}, Case{"0/0", "HIGH", 300}, Case{"1/0", "HIGH", 300}}) {
    Exec(std::string("ClientApp.QualitySetting.TestScore = ") + c.score);
    EXPECT_TRUE(Eval<bool>(std::string("return ClientApp.QualitySetting.quality == "
                                       "QualitySettingComponent.Quality.") +
                           c.level))
        << c.score;
    EXPECT_EQ(engine_->shaders().globalMaximumLOD(), c.lod) << c.score;
  }
  EXPECT_EQ(Eval<std::string>("return tostring(ClientApp.QualitySetting.testScore)"), "inf");
}

TEST_F(QualitySettingLuaTest, SetQualityPassesAnyValueAndEveryChangeIsAnnounced) {
  EXPECT_EQ(Eval<int>("return ClientApp.QualitySetting.quality"), 300) << "HIGH at start";
  Exec("ClientApp.QualitySetting:SetQuality(250)");
  EXPECT_EQ(engine_->shaders().globalMaximumLOD(), 250);
  Exec("ClientApp.QualitySetting.TestScore = 10");
  ASSERT_TRUE(RunUntil([&] { return Eval<int>("return #changes") == 2; }));
  // Listeners read the level from the sender when the queued event is dispatched.
  EXPECT_EQ(Eval<std::string>("return table.concat(changes, ',')"), "100,100");
  EXPECT_EQ(Eval<std::string>("return table.concat(ClientApp.QualitySetting.QualityRegion, ',')"),
            "65.0,70.0");
}

}  // namespace
}  // namespace hearth
