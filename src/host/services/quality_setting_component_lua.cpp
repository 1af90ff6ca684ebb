#include "host/app/client_app_lua.h"
#include "host/services/performance_test.h"
#include "host/services/quality_setting_component.h"
#include "host/services/services_lua.h"
#include "lua/class.h"
#include "lua/lua_api.h"

namespace hearth {

namespace {
using QS = QualitySettingComponent;
using QualityLevel = QualitySettingComponent::Quality;
constexpr const char* kQualityEnum = "QualitySettingComponent.Quality";

// The level enumeration is nested in its class for scripts: QualitySettingComponent.Quality.LOW.
void NestQualityEnum(lua::State& state) {
  lua_State* L = state.get();
  lua_getglobal(L, "QualitySettingComponent");
  lua_getglobal(L, kQualityEnum);
  lua_setfield(L, -2, "Quality");
  lua_pop(L, 1);
  lua_pushnil(L);
  lua_setglobal(L, kQualityEnum);
}
}  // namespace

void RegisterQualitySettingComponentScript(lua::State& state, engine::Engine&) {
  lua::Enum<QualityLevel>(
      state, kQualityEnum,
      {{"LOW", QualityLevel::LOW}, {"MIDDLE", QualityLevel::MIDDLE}, {"HIGH", QualityLevel::HIGH}},
      "Shader quality levels; each value is the maximum shader LOD it applies");
  lua::Class<QS>(state, "QualitySettingComponent",
                 "The device's shader quality level, from a benchmark score or set directly")
      .Base<framework::FrameworkComponent>()
      .Property(
          "QualityRegion",
          [](const QS& c) {
            return std::vector<float>(c.QualityRegion.begin(), c.QualityRegion.end());
          },
          "the two score thresholds (LOW below the first, MIDDLE up to the second, HIGH above)")
      .Property(
          "quality", [](const QS& c) { return c.quality; }, "the current level")
      .Property(
          "testScore", [](const QS& c) { return c.testScore; }, "the last benchmark score")
      .Property("TestScore", &QS::TestScore, &QS::set_TestScore,
                "the last benchmark score; setting it selects and applies the level")
      .Method("SetQuality", &QS::SetQuality, {"quality"},
              "applies any value as the level and the shader LOD ceiling")
      .Method(
          "UpdateQuality", &QS::UpdateQuality,
          "applies the level as the global maximum shader LOD and fires QualityChangeEventArgs");
  NestQualityEnum(state);
  using PT = PerformanceTest;
  lua::Class<PT>(state, "PerformanceTest",
                 "A rendering benchmark on a camera whose score sets ClientApp.QualitySetting")
      .Base<engine::Behaviour>()
      .Field("mesh", &PT::mesh, "the test mesh")
      .Field("mat", &PT::mat, "the material whose first pass draws it")
      .Field("TestScore", &PT::TestScore, "draws per millisecond so far")
      .Field("TotalDrawTimes", &PT::TotalDrawTimes, "draws issued so far")
      .Field("TotalDrawMilliseconds", &PT::TotalDrawMilliseconds, "the accumulated timing total")
      .Field("State", &PT::State, "0 waiting, 1 measuring, 2 done")
      .Field("FrameCount", &PT::FrameCount, "measured frames");
  RegisterClientAppEntry<QualitySettingComponent>(
      state, "QualitySetting", "the shader quality level (QualitySettingComponent)");
}

}  // namespace hearth
