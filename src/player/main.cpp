// hearth: runs a game headless. See ./dev run, hearth --help and docs/player.md.
#include <iostream>

#include "player/player.h"

namespace {
constexpr const char* kPrefix = "hearth: ";
}  // namespace

int main(int argc, char** argv) {
  hearth::player::PlayerOptions options;
  if (auto exit_code = hearth::player::ParseOptions(argc, argv, options)) return *exit_code;
  hearth::player::Player player(options);
  if (!options.describe_api.empty())
    return hearth::player::WriteScriptApi(player, options.describe_api);
  if (!player.Boot()) {
    // Said even with the console quiet: nothing else would tell why the run did not start.
    std::cerr << kPrefix << player.failure() << "\n";
    return player.exit_code();
  }
  const int exit_code = player.Run();
  std::cout << player.Trace();
  return exit_code;
}
