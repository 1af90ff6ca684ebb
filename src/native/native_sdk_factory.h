#pragma once
// Chooses the native SDK a run talks to: the simulated one when the run plays Android (there is
// no Android runtime here), the null one on every other platform.
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/application.h"
#include "native/dev_sdk_data.h"
#include "native/native_sdk.h"

namespace hearth::engine {
class Engine;
}

namespace hearth::native {

// With `script`, the simulated SDK answers from that JSON file (throws SdkScriptError when it
// cannot be read or is malformed); without, from the built-in script answering `data`.
std::shared_ptr<NativeSdk> MakeNativeSdk(engine::Engine& engine, engine::RuntimePlatform platform,
                                         const std::optional<std::filesystem::path>& script = {},
                                         const DevSdkData& data = {});

}  // namespace hearth::native
