/*
 * Holds the platform table with lookups both ways, answers questions about the configured platform
 * and folders, and records requests to quit or resize. Quit only sets a flag and a code for others
 * to read, while a resolution request changes the reported size at once.
 */
#include "engine/application.h"

#include <array>
#include <utility>

namespace hearth::engine {

namespace {
// The count is fixed: one entry too many does not compile, while one too few leaves a blank entry
// that reads as platform 0 with an empty name.
constexpr std::array<PlatformEntry, 34> kPlatforms{{
    {RuntimePlatform::OSXEditor, "OSXEditor"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
    {RuntimePlatform::LinuxEditor, "LinuxEditor"},
    {RuntimePlatform::WebGLPlayer, "WebGLPlayer"},
    {RuntimePlatform::WSAPlayerX86, "WSAPlayerX86"},
    {RuntimePlatform::WSAPlayerX64, "WSAPlayerX64"},
    {RuntimePlatform::WSAPlayerARM, "WSAPlayerARM"},
    {RuntimePlatform::PS4, "PS4"},
    {RuntimePlatform::XboxOne, "XboxOne"},
    {RuntimePlatform::tvOS, "tvOS"},
    {RuntimePlatform::Switch, "Switch"},
    {RuntimePlatform::Lumin, "Lumin"},
    {RuntimePlatform::Stadia, "Stadia"},
    {RuntimePlatform::CloudRendering, "CloudRendering"},
    {RuntimePlatform::GameCoreXboxSeries, "GameCoreXboxSeries"},
    {RuntimePlatform::GameCoreXboxOne, "GameCoreXboxOne"},
    {RuntimePlatform::PS5, "PS5"},
    {RuntimePlatform::EmbeddedLinuxArm64, "EmbeddedLinuxArm64"},
    {RuntimePlatform::EmbeddedLinuxArm32, "EmbeddedLinuxArm32"},
    {RuntimePlatform::EmbeddedLinuxX64, "EmbeddedLinuxX64"},
    {RuntimePlatform::EmbeddedLinuxX86, "EmbeddedLinuxX86"},
    {RuntimePlatform::LinuxServer, "LinuxServer"},
    {RuntimePlatform::WindowsServer, "WindowsServer"},
    {RuntimePlatform::OSXServer, "OSXServer"},
    {RuntimePlatform::QNXArm32, "QNXArm32"},
    {RuntimePlatform::QNXArm64, "QNXArm64"},
    {RuntimePlatform::QNXX64, "QNXX64"},
    {RuntimePlatform::QNXX86, "QNXX86"},
    {RuntimePlatform::VisionOS, "VisionOS"},
}};
}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const PlatformEntry> AllPlatforms() {
  return kPlatforms;
}

// An unlisted value gives its number, so 3 becomes "3"; PlatformFromName does not read such
// numbers back.
std::string PlatformName(RuntimePlatform platform) {
  for (const auto& [p, name] : kPlatforms) {
    if (p == platform) return std::string(name);
  }
  return std::to_string(static_cast<int>(platform));
}

std::optional<RuntimePlatform> PlatformFromName(std::string_view name) {
  for (const auto& [p, n] : kPlatforms) {
    if (n == name) return p;
  }
  return std::nullopt;
}

Application::Application(ApplicationConfig config) : config_(std::move(config)) {}

bool Application::isMobilePlatform() const {
  return config_.platform == RuntimePlatform::Android ||
         config_.platform == RuntimePlatform::IPhonePlayer;
}

bool Application::isEditor() const {
  return config_.platform == RuntimePlatform::OSXEditor ||
         config_.platform == RuntimePlatform::WindowsEditor ||
         config_.platform == RuntimePlatform::LinuxEditor;
}

void Application::Quit(int exit_code) {
  // The first request decides the code: Quit(3) followed by Quit(0) leaves 3.
  if (!quit_requested_) exit_code_ = exit_code;
  quit_requested_ = true;
}

std::string Application::Folder(const std::filesystem::path& path) const {
  // A failure to create the folder is dropped and the path is returned regardless, so callers
  // learn of it only when they use the folder.
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
  return path.generic_string();
}

void Screen::SetResolution(int width, int height, bool full_screen) {
  // The request is kept as asked, while SetSize ignores a side that is not positive: asking for 0
  // by 900 at 1280 by 720 records 0 by 900 and gives 1280 by 900.
  requests_.push_back({width, height, 60});
  full_screen_ = full_screen;
  SetSize(width, height);
}

void Screen::SetSize(int width, int height) {
  if (width > 0) width_ = width;
  if (height > 0) height_ = height;
}

}  // namespace hearth::engine
