#include "native/native_sdk.h"

#include "engine/engine.h"

namespace hearth::native {

namespace {
// The engine's slot for its native SDK.
struct InstalledSdk {
  std::shared_ptr<NativeSdk> sdk;
};
}  // namespace

void InstallNativeSdk(engine::Engine& engine, std::shared_ptr<NativeSdk> sdk) {
  engine.Context<InstalledSdk>().sdk = std::move(sdk);
}

std::shared_ptr<NativeSdk> InstalledNativeSdk(engine::Engine& engine) {
  return engine.Context<InstalledSdk>().sdk;
}

}  // namespace hearth::native
