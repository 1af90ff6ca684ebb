/*
 * Walks the asset folder recursively and turns each kept file into an entry with its shipped name,
 * source path and role. Hidden files, ".meta" files and the root's own preload list are passed
 * over. Entries gather in a map keyed by shipped name, which both sorts the result and exposes two
 * files claiming one name.
 */
#include "hearth-content/source_tree.h"

#include <algorithm>
#include <map>

#include "hearth-content/build_config.h"

namespace hearth::tools {

namespace {
constexpr const char* kPreloadList = "prefilelist.bytes";
constexpr const char* kGameScripts = "Lua/";
constexpr const char* kLaunchScripts = "LaunchLua/";

// Looks at each path component, so a file inside a dot folder is hidden too, not just a dot file.
bool Hidden(const std::filesystem::path& relative) {
  for (const auto& part : relative) {
    const std::string s = part.string();
    if (!s.empty() && s.front() == '.') return true;
  }
  return relative.extension() == ".meta";
}

// The shipped name below the root and the file's role.
std::pair<std::string, SourceAsset::Role> ShippedName(std::string relative) {
  auto role = SourceAsset::Role::Other;
  if (relative.starts_with(kGameScripts)) role = SourceAsset::Role::GameScript;
  if (relative.starts_with(kLaunchScripts)) role = SourceAsset::Role::LaunchScript;
  // Both conditions must hold: "Lua/ui/a.lua" ships as "Lua/ui/a.bytes", while "Data/a.lua" keeps
  // its name.
  if (role != SourceAsset::Role::Other && relative.ends_with(".lua")) {
    relative.replace(relative.size() - 4, 4, ".bytes");
  }
  return {relative, role};
}
}  // namespace

std::vector<SourceAsset> SourceTree::Scan(const std::filesystem::path& source) {
  const std::filesystem::path root = source / kRoot;
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec))
    throw BuildError("no folder Assets/Game/BuildResources in the source tree {}", source.string());
  std::map<std::string, SourceAsset> by_name;
  std::filesystem::recursive_directory_iterator it(root, ec), end;
  if (ec) throw BuildError("cannot list {}: {}", root.string(), ec.message());
  for (; it != end; it.increment(ec)) {
    if (ec) throw BuildError("cannot list {}: {}", root.string(), ec.message());
    if (!it->is_regular_file(ec)) continue;
    const std::filesystem::path relative = it->path().lexically_relative(root);
    const std::string rel = relative.generic_string();
    // Compares the whole relative path, so a "prefilelist.bytes" in a subfolder is still an
    // ordinary asset.
    if (Hidden(relative) || rel == kPreloadList) continue;
    if (rel.find_first_of("\r\n\\") != std::string::npos)
      throw BuildError("an asset name cannot hold line breaks or backslashes: {}",
                       it->path().string());
    auto [shipped, role] = ShippedName(rel);
    SourceAsset asset{std::string(kRoot) + "/" + shipped, it->path(), role};
    // When the name is taken, emplace leaves the first entry in place, so `at` still gives the
    // earlier file for the message.
    const auto [at, inserted] = by_name.emplace(asset.name, asset);
    if (!inserted) {
      throw BuildError("two source files for one asset: {} and {}", at->second.file.string(),
                       asset.file.string());
    }
  }
  std::vector<SourceAsset> assets;
  assets.reserve(by_name.size());
  for (auto& [name, asset] : by_name) assets.push_back(std::move(asset));
  return assets;
}

bool SourceTree::HasHandWrittenPreloadList(const std::filesystem::path& source) {
  std::error_code ec;
  return std::filesystem::exists(source / kRoot / kPreloadList, ec);
}

}  // namespace hearth::tools
