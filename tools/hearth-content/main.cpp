// hearth-content: builds a game's content (package folder, editor view, server folder) from its
// source tree and a build config, and makes the key pair that signs version lists.
#include <CLI/CLI.hpp>
#include <iostream>

#include "hearth-content/build_config.h"
#include "hearth-content/content_builder.h"
#include "hearth-content/key_file.h"
#include "hearth-content/map_exporter.h"
#include "hearth-content/nav_mesh_baker.h"

namespace {
constexpr const char* kDescription = "Build Hearth game content and sign its version list";
}  // namespace

int main(int argc, char** argv) {
  CLI::App app{kDescription, "hearth-content"};
  // Exactly one subcommand must be given, and the chain of branches below relies on this: its last
  // else can only mean keygen.
  app.require_subcommand(1);

  CLI::App* build = app.add_subcommand("build", "Build the package, editor and server folders");
  // CLI11 keeps references to these variables and fills them during the parse, so they have to
  // live in main until then. The same holds for the other option variables below.
  std::string source, config, out;
  build->add_option("--source", source, "Game source tree (holds Assets/Game/BuildResources)")
      ->required();
  build->add_option("--config", config, "Build config (JSON)")->required();
  build->add_option("--out", out, "Output folder")->required();
  // Both stay empty unless given on the command line, and empty is what the build branch takes as
  // "keep the config's value".
  std::string update_url, signing_key;
  build->add_option("--update-url", update_url,
                    "Content server address for the version files (overrides updateUrl), e.g. a "
                    "dev server's ephemeral port");
  build->add_option("--signing-key", signing_key,
                    "Private key file (overrides signingKeyFile), e.g. a key made on this machine");

  CLI::App* keygen = app.add_subcommand("keygen", "Make an Ed25519 key pair for signing");
  std::string key_file;
  bool force = false;
  keygen
      ->add_option("--out", key_file,
                   "Private key file to write (the public key goes to <file>.pub)")
      ->required();
  keygen->add_flag("--force", force, "Replace an existing key file");

  CLI::App* navmesh =
      app.add_subcommand("navmesh", "Bake a scene's NavMeshSurface into one .navmesh file");
  std::string scene_file, navmesh_out;
  navmesh->add_option("SCENE", scene_file, "Scene file (JSON)")->required();
  navmesh->add_option("OUT", navmesh_out, "The .navmesh file to write")->required();

  CLI::App* map = app.add_subcommand(
      "map", "Export a scene's map markers as the map configuration the game's scripts read");
  std::string map_scene, map_out;
  map->add_option("SCENE", map_scene, "Scene file (JSON) with a MapEdit")->required();
  map->add_option("OUT", map_out,
                  "The map configuration to write (default: beside the scene, <name>.map.json)");

  // On a parse error or a help request this macro prints the message and returns from main with
  // CLI11's exit code, so the branches below can count on their required options being set.
  CLI11_PARSE(app, argc, argv);
  try {
    if (build->parsed()) {
      // The overrides go into this loaded copy before the builder receives it; the config file
      // itself is not changed.
      hearth::tools::BuildConfig c = hearth::tools::BuildConfig::Load(config);
      if (!update_url.empty()) c.updateUrl = update_url;
      if (!signing_key.empty()) c.signingKeyFile = signing_key;
      const hearth::tools::BuildReport report =
          hearth::tools::ContentBuilder(source, c, out).Build();
      std::cout << report.ToText();
    } else if (navmesh->parsed()) {
      // BakeFile has already written the file when it returns; the result is used only for the
      // report line.
      const hearth::tools::BakedNavMesh baked =
          hearth::tools::NavMeshBaker::BakeFile(scene_file, navmesh_out);
      std::cout << "navmesh of '" << baked.surface << "': " << baked.bytes.size() << " bytes to "
                << navmesh_out << "\n";
    } else if (map->parsed()) {
      // This path hides the build command's string of the same name. The default is worked out
      // here, although ExportFile could do it, because the message below prints the path really
      // used.
      const std::filesystem::path out = map_out.empty()
                                            ? hearth::tools::MapExporter::DefaultOut(map_scene)
                                            : std::filesystem::path(map_out);
      const hearth::framework::MapExport exported =
          hearth::tools::MapExporter::ExportFile(map_scene, out);
      std::cout << "map of " << map_scene << ": " << exported.markers << " markers, "
                << exported.boxes.size() << " navigation boxes, " << exported.json.size()
                << " bytes to " << out.string() << "\n";
    } else {
      // Generate writes both key files and returns only the public half, so the private key never
      // reaches the terminal.
      std::cout << "public key (put it in m_VersionListPublicKey): "
                << hearth::tools::KeyFile::Generate(key_file, force) << "\n";
    }
  } catch (const std::exception& e) {
    // Whatever a subcommand throws as a std::exception ends here as one line on stderr and exit
    // status 1.
    std::cerr << "hearth-content: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
