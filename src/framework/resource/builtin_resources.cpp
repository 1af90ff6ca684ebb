#include "framework/resource/builtin_resources.h"

#include <algorithm>
#include <system_error>

#include "engine/engine.h"
#include "engine/files.h"
#include "framework/resource/asset_decoder.h"

namespace hearth::framework {

namespace {
constexpr const char* kPrefix = "built-in resource '";
constexpr const char* kNotFound = "' not found in ";
constexpr const char* kNotOfKind = "' is not of the kind ";
constexpr const char* kCannotRead = "' cannot be read: ";
constexpr const char* kEmptyPath = "built-in resource: empty path";
}  // namespace

BuiltinResources& BuiltinResources::Of(engine::Engine& engine) {
  BuiltinResources& resources = engine.Context<BuiltinResources>();
  resources.engine_ = &engine;
  return resources;
}

std::vector<BuiltinResources::Candidate> BuiltinResources::CandidatesFor(const std::string& path,
                                                                         std::string& error) const {
  if (path.empty()) {
    error = kEmptyPath;
    return {};
  }
  std::filesystem::path wanted;
  try {
    wanted = engine::JoinInside(folder_, path);
  } catch (const engine::FileError& e) {
    error = e.what();
    return {};
  }
  const std::string stem = wanted.filename().string();
  const std::filesystem::path below = std::filesystem::path(path).parent_path();
  std::vector<Candidate> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path(), ec)) {
    if (!entry.is_regular_file(ec) || entry.path().stem().string() != stem) continue;
    found.push_back({entry.path(), (below / entry.path().filename()).generic_string()});
  }
  std::sort(found.begin(), found.end(),
            [](const Candidate& a, const Candidate& b) { return a.name < b.name; });
  if (found.empty()) error = kPrefix + path + kNotFound + folder_.string();
  return found;
}

AssetPtr BuiltinResources::Decode(const Candidate& candidate, std::optional<AssetKind> kind,
                                  std::string& error) {
  if (const auto it = cache_.find(candidate.name); it != cache_.end()) {
    if (AssetPtr cached = it->second.lock()) {
      return !kind || cached->kind() == *kind ? cached : nullptr;
    }
  }
  std::optional<engine::Bytes> bytes = engine::ReadFileBytes(candidate.file);
  if (!bytes) {
    error = kPrefix + candidate.name + kCannotRead + candidate.file.string();
    return nullptr;
  }
  if (kind && AssetDecoder::KindOf(candidate.name, *bytes) != *kind) return nullptr;
  AssetPtr asset;
  try {
    asset = AssetDecoder::Decode(candidate.name, std::move(*bytes), engine_->factories(),
                                 engine_->layers());
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  cache_[candidate.name] = asset;
  return asset;
}

AssetPtr BuiltinResources::Load(const std::string& path, std::optional<AssetKind> kind,
                                std::string& error) {
  const std::vector<Candidate> candidates = CandidatesFor(path, error);
  for (const Candidate& candidate : candidates) {
    std::string failure;
    if (AssetPtr asset = Decode(candidate, kind, failure)) return asset;
    if (!failure.empty()) {
      error = failure;
      return nullptr;
    }
  }
  if (!candidates.empty() && kind) {
    error = kPrefix + path + kNotOfKind + std::string(AssetKindName(*kind));
  }
  return nullptr;
}

}  // namespace hearth::framework
