// The demo's session with --inspect, its page loaded in headless Chromium: the DOM shows the
// demo's main window in the UI tree, and the screenshot is a PNG (left beside the test's build
// folder as inspector.png for a person to look at).
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "host/devtools/devtools_fixture.h"

namespace hearth::devtools {
namespace {

using ::testing::HasSubstr;

std::pair<std::string, int> Shell(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  char chunk[4096];
  while (pipe != nullptr && std::fgets(chunk, sizeof chunk, pipe) != nullptr) out += chunk;
  return {out, pipe != nullptr ? ::pclose(pipe) : -1};
}

class BrowserPageTest : public DevToolsFixture {
 protected:
  // The demo's scripts as plain files in ./Lua, as `./dev run --entrance development` lays them.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    const std::filesystem::path source = HEARTH_SOURCE_DIR "/demo/Assets/Game/BuildResources/Lua";
    std::string list;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
      if (entry.path().extension() != ".lua") continue;
      std::filesystem::path rel = std::filesystem::relative(entry.path(), source);
      rel.replace_extension(".bytes");
      std::filesystem::create_directories((dir_.path() / "Lua" / rel).parent_path());
      std::filesystem::copy_file(entry.path(), dir_.path() / "Lua" / rel);
      list += (list.empty() ? "" : "\n") + rel.string();
    }
    std::ofstream(dir_.path() / "Lua/prefileList.bytes", std::ios::binary) << list;
    std::filesystem::current_path(dir_.path());
  }
};

TEST_F(BrowserPageTest, ChromiumShowsTheDemosMainWindowInTheUiTree) {
  // The demo's own scripts as plain files, without the escapes that would close its windows.
  player::PlayerOptions o = Options();
  o.resource_mode = "editor";
  o.content = HEARTH_SOURCE_DIR "/demo";
  o.inspect_port = 0;
  // The page shows the rendered frame beside the tree. A small screen keeps the software
  // renderer's share of a loaded machine small while the browser polls.
  o.no_render = false;
  o.screen_width = 640;
  o.screen_height = 360;
  Boot(o);
  // The login window leads to the main window by itself; wait for it in the UI view.
  const auto open = [&] {
    return WhileRunning([&] {
      return Shell("curl -s http://127.0.0.1:" +
                   std::to_string(player_->devtools()->inspect_port()) + "/api/forms")
          .first;
    });
  };
  for (int i = 0; i < 40 && open().find("Prefabs/Main.template") == std::string::npos; ++i) {
    RunFrames(10);
  }
  const std::string url =
      "http://127.0.0.1:" + std::to_string(player_->devtools()->inspect_port()) + "/";
  const std::string chromium =
      "chromium --headless --no-sandbox --disable-gpu --disable-dev-shm-usage "
      "--user-data-dir=" +
      (dir_.path() / "chromium").string() + " --window-size=1400,1100 --virtual-time-budget=4000 ";
  const auto [dom, dom_status] =
      WhileRunning([&] { return Shell(chromium + "--dump-dom " + url + " 2>/dev/null"); });
  ASSERT_EQ(dom_status, 0);
  EXPECT_THAT(dom, HasSubstr("UI toolkit tree"));
  // The main window (its gold counter) and its form.
  EXPECT_THAT(dom, HasSubstr(">mx_gold</b>"));
  EXPECT_THAT(dom, HasSubstr("Prefabs/Main.template"));
  EXPECT_THAT(dom, HasSubstr("alt=\"the last rendered frame\""));
  const std::string png = (std::filesystem::path(previous_) / "inspector.png").string();
  std::filesystem::remove(png);
  const auto [shot, shot_status] =
      WhileRunning([&] { return Shell(chromium + "--screenshot=" + png + " " + url + " 2>&1"); });
  ASSERT_EQ(shot_status, 0) << shot;
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 10000u);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace
}  // namespace hearth::devtools
