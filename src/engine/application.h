#pragma once
// Facts about the running application and device, and the requests a game makes of them
// (quit, open an address, a screen resolution). Configured, so tests can play another platform.
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace hearth::engine {

// Spelled as the platform names scripts compare against.
// The numbers are the ones scripts and stored settings compare against; gaps are retired
// platforms.
enum class RuntimePlatform {
  OSXEditor = 0,
  OSXPlayer = 1,
  WindowsPlayer = 2,
  WindowsEditor = 7,
  IPhonePlayer = 8,
  Android = 11,
  LinuxPlayer = 13,
  LinuxEditor = 16,
  WebGLPlayer = 17,
  WSAPlayerX86 = 18,
  WSAPlayerX64 = 19,
  WSAPlayerARM = 20,
  PS4 = 25,
  XboxOne = 27,
  tvOS = 31,
  Switch = 32,
  Lumin = 33,
  Stadia = 34,
  CloudRendering = 35,
  GameCoreXboxSeries = 36,
  GameCoreXboxOne = 37,
  PS5 = 38,
  EmbeddedLinuxArm64 = 39,
  EmbeddedLinuxArm32 = 40,
  EmbeddedLinuxX64 = 41,
  EmbeddedLinuxX86 = 42,
  LinuxServer = 43,
  WindowsServer = 44,
  OSXServer = 45,
  QNXArm32 = 46,
  QNXArm64 = 47,
  QNXX64 = 48,
  QNXX86 = 49,
  VisionOS = 50,
};
struct PlatformEntry {
  RuntimePlatform platform;
  std::string_view name;
};
// Every platform with its name, in number order.
std::span<const PlatformEntry> AllPlatforms();
std::string PlatformName(RuntimePlatform platform);
std::optional<RuntimePlatform> PlatformFromName(std::string_view name);

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
};

struct ApplicationConfig {
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  std::string version = "1.0.0";
  bool development_build = true;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::filesystem::path data_path = "data";
  std::filesystem::path persistent_data_path = "persistent";
  std::filesystem::path temporary_cache_path = "cache";
  std::filesystem::path streaming_assets_path = "data/StreamingAssets";
  int screen_width = 1280;
  int screen_height = 720;
  std::string system_language = "English";
  bool batch_mode = false;  // no window and nobody at the keys: fatal start-up errors end the run
};

class Application {
 public:
  explicit Application(ApplicationConfig config);

  RuntimePlatform platform() const { return config_.platform; }
  std::string platform_name() const { return PlatformName(config_.platform); }
  bool isMobilePlatform() const;
  bool isEditor() const;
  const std::string& version() const { return config_.version; }
  bool isDevelopmentBuild() const { return config_.development_build; }
  NetworkReachability internetReachability() const { return config_.reachability; }
  void set_internetReachability(NetworkReachability r) { config_.reachability = r; }
  const std::string& systemLanguage() const { return config_.system_language; }
  bool isBatchMode() const { return config_.batch_mode; }

  // Folders are created on first use.
  std::string dataPath() const { return Folder(config_.data_path); }
  std::string persistentDataPath() const { return Folder(config_.persistent_data_path); }
  std::string temporaryCachePath() const { return Folder(config_.temporary_cache_path); }
  std::string streamingAssetsPath() const { return Folder(config_.streaming_assets_path); }

  void OpenURL(const std::string& url) { opened_urls_.push_back(url); }
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }

  // Quit happens at the end of the current frame.
  void Quit(int exit_code = 0);
  bool quit_requested() const { return quit_requested_; }
  int exit_code() const { return exit_code_; }

 private:
  std::string Folder(const std::filesystem::path& path) const;
  ApplicationConfig config_;
  std::vector<std::string> opened_urls_;
  bool quit_requested_ = false;
  int exit_code_ = 0;
};

// The screen (headless: a configured size that resolution requests change).
class Screen {
 public:
  Screen(int width, int height) : width_(width), height_(height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  Resolution currentResolution() const { return {width_, height_, 60}; }
  bool fullScreen() const { return full_screen_; }
  void SetResolution(int width, int height, bool full_screen);
  // Every request made so far, oldest first.
  const std::vector<Resolution>& resolution_requests() const { return requests_; }
  // A front end reports a real window size with this.
  void SetSize(int width, int height);
  float dpi() const { return dpi_; }

 private:
  int width_;
  int height_;
  bool full_screen_ = true;
  float dpi_ = 96;
  std::vector<Resolution> requests_;
};

}  // namespace hearth::engine
