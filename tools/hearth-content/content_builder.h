#pragma once
// The content build: from a game's source tree and a build config it writes the package-mode
// folder, the editor-mode view and the content server's folder (version files, signed version
// list, content-addressed packs), with game scripts encrypted into script containers and the
// preload list generated. Files whose content did not change are left alone.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/bytes.h"
#include "hearth-content/build_config.h"
#include "hearth-content/source_tree.h"

namespace hearth::tools {

struct BuildReport {
  int assets = 0;
  int scripts_encrypted = 0;
  int preloaded = 0;
  int navmeshes_baked = 0;  // ".navmesh" files baked from scenes for this build
  int maps_exported = 0;    // ".map.json" map configurations exported from scenes
  int packs = 0;
  int packs_written = 0;         // new pack files in the server folder
  int packs_unchanged = 0;       // already there from an earlier build
  int packs_removed = 0;         // stale packs deleted from the package folder
  std::int64_t asset_bytes = 0;  // original bytes of all assets
  std::int64_t pack_bytes = 0;   // bytes of all packs
  std::int64_t bytes_written = 0;
  int internal_resource_version = 0;
  std::uint64_t version_list_sequence = 0;
  std::vector<std::string> version_files;
  std::vector<std::string> written_packs;  // file names, for the curious and for tests
  std::string public_key_hex;
  bool ignored_hand_written_list = false;  // the source tree had its own prefilelist.bytes

  std::string ToText() const;
};

class ContentBuilder {
 public:
  static constexpr const char* kPackageFolder = "package";
  static constexpr const char* kEditorFolder = "editor";
  static constexpr const char* kServerFolder = "server";

  ContentBuilder(std::filesystem::path source, BuildConfig config, std::filesystem::path output);
  // Throws BuildError (missing or unreadable inputs, bad names, unusable key) before it writes
  // anything it would have to take back.
  BuildReport Build();

 private:
  struct Shipped;
  struct PackOut;
  std::vector<Shipped> ReadAssets();
  void BakeNavMeshes(const std::vector<SourceAsset>& sources, std::vector<Shipped>& shipped);
  std::vector<std::string> ExportMaps(const std::vector<SourceAsset>& sources,
                                      std::vector<Shipped>& shipped);
  static void CheckAsset(const SourceAsset& asset, const engine::Bytes& bytes);
  std::vector<PackOut> MakePacks(const std::vector<Shipped>& assets) const;
  // What the previous build in the output folder published: its version file's resource
  // version, and its list when it can still be read.
  struct Previous;
  Previous ReadPrevious() const;
  int ResourceVersion(const Previous& previous, const std::vector<PackOut>& packs) const;
  std::uint64_t ListSequence(const Previous& previous, const std::vector<PackOut>& packs) const;
  void WritePackage(const std::vector<PackOut>& packs, const std::string& signed_list,
                    BuildReport& r) const;
  void WriteEditorView(const std::vector<Shipped>& assets, BuildReport& r) const;
  void WriteServer(const std::vector<PackOut>& packs, const std::string& signed_list, int version,
                   BuildReport& r) const;

  std::filesystem::path source_;
  BuildConfig config_;
  std::filesystem::path output_;
  std::string private_key_;
  int preloaded_ = 0;
  int navmeshes_baked_ = 0;
  int maps_exported_ = 0;
};

}  // namespace hearth::tools
