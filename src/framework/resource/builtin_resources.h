#pragma once
// The engine's built-in resources: a folder of files shipped with the player (not the updatable
// packs), read by path without extension ("UI/Prefabs/loading_1000" finds
// UI/Prefabs/loading_1000.template) and decoded by the rules of AssetDecoder. One per engine;
// the player chooses the folder. Keeps a weak cache, so loads share an asset while it is held.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/result.h"
#include "framework/resource/asset.h"

namespace hearth::engine {
class Engine;
}

namespace hearth::framework {

class BuiltinResources {
 public:
  // The folder when none is set: "Resources" under the current directory.
  static constexpr const char* kDefaultFolder = "Resources";

  static BuiltinResources& Of(engine::Engine& engine);

  // A relative folder is taken from the current directory at each load.
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  const std::filesystem::path& folder() const { return folder_; }

  // The file at `path` (relative, no extension) whose kind is `kind` (any kind when none), the
  // first by file name when several match; the cause when there is none, the path leaves the
  // folder, or the file cannot be read or decoded.
  Result<AssetPtr> Load(const std::string& path, std::optional<AssetKind> kind);

 private:
  struct Candidate {
    std::filesystem::path file;
    std::string name;  // the path below the folder, with its extension
  };
  Result<std::vector<Candidate>> CandidatesFor(const std::string& path) const;
  // The candidate's asset; nullptr when it is not of `kind`.
  Result<AssetPtr> Decode(const Candidate& candidate, std::optional<AssetKind> kind);

  engine::Engine* engine_ = nullptr;
  std::filesystem::path folder_ = kDefaultFolder;
  std::map<std::string, std::weak_ptr<Asset>> cache_;
};

}  // namespace hearth::framework
