#pragma once
// The demo game as ./dev run plays it: its own content build with a fresh signing key, served on
// loopback by the dev content server, and the player options for one headless session of it
// (Android with the simulated SDK, yes to every question, the escapes the demo expects, a drag
// on the town's joystick and a turn of the gyroscope).
#include <filesystem>
#include <string>

#include "hearth-content/build_config.h"
#include "hearth-content/content_builder.h"
#include "hearth-content/key_file.h"
#include "hearth-serve/dev_content_server.h"
#include "player/player_options.h"

namespace hearth::testing {

class DemoSession {
 public:
  explicit DemoSession(const std::filesystem::path& dir)
      : dir_(dir),
        key_(tools::KeyFile::Generate(dir / "content.key", false)),
        server_(ServerFolder(dir)),
        config_(tools::BuildConfig::Load(HEARTH_SOURCE_DIR "/demo/content.json")) {
    config_.updateUrl = server_.BaseUrl();
    config_.signingKeyFile = dir / "content.key";
    build_report_ =
        tools::ContentBuilder(HEARTH_SOURCE_DIR "/demo", config_, dir / "out").Build().ToText();
  }

  player::PlayerOptions Options() const {
    player::PlayerOptions o;
    o.data_path = HEARTH_SOURCE_DIR "/demo";
    o.builtin_resources = HEARTH_SOURCE_DIR "/demo/Resources";
    o.persistent_path = (dir_ / "persistent").string();
    o.entrance = "launch";
    o.resource_mode = "updatable";
    o.content = server_.BaseUrl();
    o.version_list_key = key_;
    o.platform = "Android";
    o.sdk = true;
    o.answer = "yes";
    o.presses = {"Escape@2.5", "Escape@3.5", "Escape@4.5"};
    // In the town (three seconds earlier than demo/player.json, as the escapes are).
    o.drags = {"0.15,0.8>0.3,0.8@6+1.5"};
    o.tilts = {"0.05,0.08,0@6+1.5"};
    o.frames = 200000;  // a safety net: the session ends by itself
    o.quiet = true;
    o.no_render = true;  // these sessions never look at the screen; a frame costs less without
    return o;
  }
  const tools::BuildConfig& config() const { return config_; }
  const std::string& build_report() const { return build_report_; }

 private:
  static std::filesystem::path ServerFolder(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "out/server");
    return dir / "out/server";
  }

  std::filesystem::path dir_;
  std::string key_;
  tools::DevContentServer server_;
  tools::BuildConfig config_;
  std::string build_report_;
};

}  // namespace hearth::testing
