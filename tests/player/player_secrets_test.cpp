// Secrets stay out of every output of a full run: the script-container and network-message keys
// and the SDK's data (handed over by the simulated SDK), the player's session token, and the
// content signing key never reach the log file, the console, the run's story or its trace.
#include <gtest/gtest.h>

#include <filesystem>

#include "demo_session.h"
#include "engine/files.h"
#include "native/dev_sdk_data.h"
#include "player/exit_code.h"
#include "player/player.h"
#include "support/test_engine.h"

namespace hearth::player {
namespace {

// The lines of the private key's PEM body: any one of them in an output gives part of it away.
std::vector<std::string> PemBodyLines(const std::filesystem::path& key_file) {
  std::vector<std::string> lines;
  const std::string pem = engine::ReadFileText(key_file).value();
  std::size_t at = 0;
  while (at < pem.size()) {
    std::size_t end = pem.find('\n', at);
    if (end == std::string::npos) end = pem.size();
    const std::string line = pem.substr(at, end - at);
    if (!line.empty() && !line.starts_with("-----")) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

TEST(PlayerSecretsTest, NoOutputOfAFullDemoRunHoldsASecret) {
  testing::TempDir dir;
  const testing::DemoSession demo(dir.path());
  PlayerOptions o = demo.Options();
  o.log_file = (dir.path() / "hearth.log").string();
  o.quiet = false;  // everything the console would show is checked too
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  Player player(o);
  const int code = player.Run();
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(code, ExitCode::kQuit) << player.failure() << "\n" << player.Trace();

  const native::DevSdkData sdk;
  std::vector<std::string> secrets = {sdk.abpw,      sdk.netmsgpw,        sdk.appkey,
                                      sdk.pushtoken, "dev-session-token", demo.config().keyText};
  for (const std::string& line : PemBodyLines(dir.path() / "content.key")) secrets.push_back(line);
  const std::pair<const char*, std::string> outputs[] = {
      {"log file", engine::ReadFileText(dir.path() / "hearth.log").value_or("")},
      {"standard output", out},
      {"standard error", err},
      {"story", player.story().Text()},
      {"trace", player.Trace()},
      {"content build report", demo.build_report()},
  };
  ASSERT_FALSE(outputs[0].second.empty()) << "the run wrote no log file";
  for (const auto& [name, text] : outputs) {
    for (const std::string& secret : secrets) {
      EXPECT_EQ(text.find(secret), std::string::npos) << "the " << name << " holds " << secret;
    }
  }
}

}  // namespace
}  // namespace hearth::player
