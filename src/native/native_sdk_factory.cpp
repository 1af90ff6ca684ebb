#include "native/native_sdk_factory.h"

#include "native/null_native_sdk.h"
#include "native/simulated_native_sdk.h"

namespace hearth::native {

std::shared_ptr<NativeSdk> MakeNativeSdk(engine::Engine& engine, engine::RuntimePlatform platform,
                                         const std::optional<std::filesystem::path>& script,
                                         const DevSdkData& data) {
  if (platform != engine::RuntimePlatform::Android) return std::make_shared<NullNativeSdk>();
  SimulatedSdkScript answers =
      script ? SimulatedSdkScript::Load(*script) : SimulatedSdkScript::Default(data);
  return std::make_shared<SimulatedNativeSdk>(engine, std::move(answers));
}

}  // namespace hearth::native
