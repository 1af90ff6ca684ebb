#include "engine/system_info.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterSystemInfo(State& state, engine::Engine&) {
  using engine::SystemInfo;
  Class<SystemInfo>(state, "SystemInfo", "What the device is")
      .StaticProperty("deviceModel", &SystemInfo::deviceModel, "the device's model")
      .StaticProperty("systemMemorySize", &SystemInfo::systemMemorySize,
                      "physical memory in MiB (0 when unknown)")
      .StaticProperty("processorCount", &SystemInfo::processorCount, "processors available")
      .StaticProperty("operatingSystem", &SystemInfo::operatingSystem,
                      "the operating system and its release")
      .StaticProperty("graphicsDeviceName", &SystemInfo::graphicsDeviceName,
                      "the graphics device, empty while nothing draws");
}

}  // namespace hearth::lua::platform
