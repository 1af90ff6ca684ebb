// Which native SDK a run gets: the simulated one when it plays Android, with the built-in or a
// file's script, and the null one elsewhere; the engine holds the one installed for it.
#include "native/native_sdk_factory.h"

#include <gtest/gtest.h>

#include <fstream>

#include "native/null_native_sdk.h"
#include "native/simulated_native_sdk.h"
#include "support/test_engine.h"

namespace hearth::native {
namespace {

using engine::RuntimePlatform;

class NativeSdkFactoryTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  std::unique_ptr<engine::Engine> engine_ = testing::MakeTestEngine(dir_.path());
};

TEST_F(NativeSdkFactoryTest, AndroidGetsTheSimulatedSdkAndEveryOtherPlatformTheNullOne) {
  EXPECT_NE(
      dynamic_cast<SimulatedNativeSdk*>(MakeNativeSdk(*engine_, RuntimePlatform::Android).get()),
      nullptr);
  for (RuntimePlatform p : {RuntimePlatform::LinuxPlayer, RuntimePlatform::WindowsPlayer,
                            RuntimePlatform::IPhonePlayer, RuntimePlatform::LinuxEditor}) {
    EXPECT_NE(dynamic_cast<NullNativeSdk*>(MakeNativeSdk(*engine_, p).get()), nullptr)
        << engine::PlatformName(p);
  }
}

TEST_F(NativeSdkFactoryTest, TheSimulatedSdkAnswersFromTheGivenDataOrScriptFile) {
  DevSdkData data;
  data.channel = "qa";
  auto sdk = MakeNativeSdk(*engine_, RuntimePlatform::Android, std::nullopt, data);
  auto& simulated = dynamic_cast<SimulatedNativeSdk&>(*sdk);
  simulated.Invoke("getSdkData", {"SDK_GetSdkData"});
  EXPECT_EQ(simulated.pending(), 1u);

  const auto file = dir_.path() / "sdk.json";
  std::ofstream(file) << R"({"methods": {"x": [{"method": "A", "text": ""}]}})";
  auto scripted = MakeNativeSdk(*engine_, RuntimePlatform::Android, file);
  auto& from_file = dynamic_cast<SimulatedNativeSdk&>(*scripted);
  from_file.Invoke("getSdkData", {"SDK_GetSdkData"});
  from_file.Invoke("x", {});
  EXPECT_EQ(from_file.pending(), 1u);

  std::ofstream(file) << "{broken";
  EXPECT_THROW(MakeNativeSdk(*engine_, RuntimePlatform::Android, file), SdkScriptError);
  // The null SDK does not read a script at all.
  EXPECT_NO_THROW(MakeNativeSdk(*engine_, RuntimePlatform::LinuxPlayer, file));
}

TEST_F(NativeSdkFactoryTest, AnEngineHoldsTheSdkInstalledForItAlone) {
  EXPECT_EQ(InstalledNativeSdk(*engine_), nullptr);
  auto sdk = MakeNativeSdk(*engine_, RuntimePlatform::Android);
  InstallNativeSdk(*engine_, sdk);
  EXPECT_EQ(InstalledNativeSdk(*engine_), sdk);
  auto other = testing::MakeTestEngine(dir_.path());
  EXPECT_EQ(InstalledNativeSdk(*other), nullptr);
  InstallNativeSdk(*engine_, nullptr);
  EXPECT_EQ(InstalledNativeSdk(*engine_), nullptr);
}

}  // namespace
}  // namespace hearth::native
