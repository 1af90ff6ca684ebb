// hearth: runs a game headless. See ./dev run and --help.
#include <fstream>
#include <iostream>

#include "player/player.h"

int main(int argc, char** argv) {
  hearth::player::PlayerOptions options;
  if (auto exit_code = hearth::player::ParseOptions(argc, argv, options)) return *exit_code;
  hearth::player::Player player(options);
  if (!options.describe_api.empty()) return hearth::player::WriteScriptApi(player, options.describe_api);
  if (!player.Boot()) return 1;
  const int exit_code = player.Run();
  std::cout << player.Trace();
  return exit_code;
}
