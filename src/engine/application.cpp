#include "engine/application.h"

#include <array>
#include <utility>

namespace hearth::engine {

namespace {
constexpr std::array<std::pair<RuntimePlatform, std::string_view>, 9> kPlatformNames{{
    {RuntimePlatform::OSXEditor, "OSXEditor"},
    {RuntimePlatform::OSXPlayer, "OSXPlayer"},
    {RuntimePlatform::WindowsPlayer, "WindowsPlayer"},
    {RuntimePlatform::WindowsEditor, "WindowsEditor"},
    {RuntimePlatform::IPhonePlayer, "IPhonePlayer"},
    {RuntimePlatform::Android, "Android"},
    {RuntimePlatform::LinuxPlayer, "LinuxPlayer"},
    {RuntimePlatform::LinuxEditor, "LinuxEditor"},
    {RuntimePlatform::WebGLPlayer, "WebGLPlayer"},
}};
}  // namespace

std::string PlatformName(RuntimePlatform platform) {
  for (const auto& [p, name] : kPlatformNames) {
    if (p == platform) return std::string(name);
  }
  return std::to_string(static_cast<int>(platform));
}

std::optional<RuntimePlatform> PlatformFromName(std::string_view name) {
  for (const auto& [p, n] : kPlatformNames) {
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
  if (!quit_requested_) exit_code_ = exit_code;
  quit_requested_ = true;
}

std::string Application::Folder(const std::filesystem::path& path) const {
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
  return path.generic_string();
}

void Screen::SetResolution(int width, int height, bool full_screen) {
  requests_.push_back({width, height, 60});
  full_screen_ = full_screen;
  SetSize(width, height);
}

void Screen::SetSize(int width, int height) {
  if (width > 0) width_ = width;
  if (height > 0) height_ = height;
}

}  // namespace hearth::engine
