/*
 * Answers questions about the device from Linux firmware files, /proc and uname. Model, memory and
 * system name are each computed on the first call and kept in a function-local static, so later
 * changes go unnoticed. The graphics device name is instead a shared string that can be set at any
 * time.
 */
#include "engine/system_info.h"

#include <sys/utsname.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace hearth::engine {

namespace {
std::string FirstLine(const char* path) {
  // A file that cannot be opened yields an empty string, which deviceModel treats as a missing
  // value.
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string& GraphicsDevice() {
  static std::string name;
  return name;
}
}  // namespace

const std::string& SystemInfo::deviceModel() {
  static const std::string model = [] {
    const std::string vendor = FirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    const std::string product = FirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
    utsname names{};
    return ::uname(&names) == 0 ? std::string(names.machine) : std::string("unknown");
  }();
  return model;
}

int SystemInfo::systemMemorySize() {
  static const int mebibytes = [] {
    std::ifstream in("/proc/meminfo");
    std::string key;
    long long kibibytes = 0;
    while (in >> key) {
      if (key == "MemTotal:") {
        in >> kibibytes;
        break;
      }
      // Drops the rest of a line whose key did not match, so the next read starts at a key.
      in.ignore(1 << 10, '\n');
    }
    // The kernel reports kibibytes: 16384000 becomes 16000 MiB. Without a MemTotal line the result
    // stays 0.
    return static_cast<int>(kibibytes / 1024);
  }();
  return mebibytes;
}

int SystemInfo::processorCount() {
  const unsigned count = std::thread::hardware_concurrency();
  // The standard library may return 0 when the count is unknown; callers get at least 1.
  return count == 0 ? 1 : static_cast<int>(count);
}

const std::string& SystemInfo::operatingSystem() {
  static const std::string system = [] {
    utsname names{};
    if (::uname(&names) != 0) return std::string("unknown");
    return std::string(names.sysname) + " " + names.release;
  }();
  return system;
}

const std::string& SystemInfo::graphicsDeviceName() {
  return GraphicsDevice();
}

void SystemInfo::SetGraphicsDeviceName(std::string name) {
  GraphicsDevice() = std::move(name);
}

}  // namespace hearth::engine
