#pragma once
// What the device is: its model, memory, processors and operating system, read from the system
// once; the graphics device is named once a renderer runs.
#include <string>

namespace hearth::engine {

class SystemInfo {
 public:
  // "<vendor> <product>" from the firmware tables, else the machine's architecture.
  static const std::string& deviceModel();
  // Physical memory in MiB (0 when it cannot be read).
  static int systemMemorySize();
  static int processorCount();
  // "<system> <release>", as the kernel names itself.
  static const std::string& operatingSystem();
  // Empty while nothing draws.
  static const std::string& graphicsDeviceName();
  static void SetGraphicsDeviceName(std::string name);
};

}  // namespace hearth::engine
