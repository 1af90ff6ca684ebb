/*
 * Loads a built-in resource from a path given without its extension. CandidatesFor lists the files
 * whose stem matches, and Load passes them to Decode in name order until one yields an asset or an
 * error. A null asset from Decode means only that the kind differs, so the search goes on. The
 * cache does not keep assets alive; it finds those someone still holds.
 */
#include "framework/resource/builtin_resources.h"

#include <algorithm>
#include <system_error>

#include "engine/engine.h"
#include "engine/files.h"
#include "framework/resource/asset_decoder.h"

namespace hearth::framework {

BuiltinResources& BuiltinResources::Of(engine::Engine& engine) {
  BuiltinResources& resources = engine.Context<BuiltinResources>();
  // Decode takes the factories and layers from this pointer, so it is set before the object is
  // handed out.
  resources.engine_ = &engine;
  return resources;
}

Result<std::vector<BuiltinResources::Candidate>> BuiltinResources::CandidatesFor(
    const std::string& path) const {
  if (path.empty()) return Fail("built-in resource: empty path");
  std::filesystem::path wanted;
  try {
    wanted = engine::JoinInside(folder_, path);
  } catch (const engine::FileError& e) {
    return Fail(e.what());
  }
  const std::string stem = wanted.filename().string();
  const std::filesystem::path below = std::filesystem::path(path).parent_path();
  std::vector<Candidate> found;
  std::error_code ec;
  // With the error code, a missing folder gives an empty listing instead of an exception and ends
  // in the "not found" failure below.
  for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path(), ec)) {
    // stem() drops only the last extension: "hero.skel" finds hero.skel.json, but "icon.png" does
    // not find icon.png.
    if (!entry.is_regular_file(ec) || entry.path().stem().string() != stem) continue;
    found.push_back({entry.path(), (below / entry.path().filename()).generic_string()});
  }
  // Directory order is unspecified; sorting fixes which candidate is tried first.
  std::sort(found.begin(), found.end(),
            [](const Candidate& a, const Candidate& b) { return a.name < b.name; });
  if (found.empty()) {
    return Fail("built-in resource '{}' not found in {}", path, folder_.string());
  }
  return found;
}

Result<AssetPtr> BuiltinResources::Decode(const Candidate& candidate,
                                          std::optional<AssetKind> kind) {
  if (const auto it = cache_.find(candidate.name); it != cache_.end()) {
    if (AssetPtr cached = it->second.lock()) {
      return !kind || cached->kind() == *kind ? cached : nullptr;
    }
  }
  Result<engine::Bytes> bytes = engine::ReadFileBytes(candidate.file);
  if (!bytes) {
    return Fail("built-in resource '{}' cannot be read: {}", candidate.name,
                candidate.file.string());
  }
  // Checked before decoding, so a damaged file of another kind cannot fail the load.
  if (kind && AssetDecoder::KindOf(candidate.name, *bytes) != *kind) return nullptr;
  AssetPtr asset;
  try {
    asset = AssetDecoder::Decode(candidate.name, std::move(*bytes), engine_->factories(),
                                 engine_->layers());
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  cache_[candidate.name] = asset;
  return asset;
}

Result<AssetPtr> BuiltinResources::Load(const std::string& path, std::optional<AssetKind> kind) {
  const Result<std::vector<Candidate>> candidates = CandidatesFor(path);
  if (!candidates) return Fail(candidates.error());
  for (const Candidate& candidate : *candidates) {
    Result<AssetPtr> asset = Decode(candidate, kind);
    // An error ends the search as well: a candidate that cannot be read or decoded is reported,
    // not passed over for the next one.
    if (!asset || *asset != nullptr) return asset;
  }
  return Fail("built-in resource '{}' is not of the kind {}", path,
              kind ? AssetKindName(*kind) : std::string_view("asked for"));
}

}  // namespace hearth::framework
