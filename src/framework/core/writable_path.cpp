#include "framework/core/writable_path.h"

#include <algorithm>
#include <string>

#include "engine/application.h"
#include "engine/files.h"

namespace hearth::framework {

namespace {

std::filesystem::path Normal(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ignored);
  if (resolved.empty()) resolved = std::filesystem::absolute(path, ignored).lexically_normal();
  return resolved;
}

// True when `path` is strictly below `folder` (both normalised).
bool Below(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // the trailing "" of a folder written with a final slash
    if (p == path.end() || *p != *f) return false;
  }
  return std::any_of(p, path.end(), [](const auto& part) { return !part.empty(); });
}
}  // namespace

std::filesystem::path ResolveWritablePath(const engine::Application& application,
                                          std::string_view path) {
  if (path.empty()) throw engine::FileError("refused an empty file path");
  const std::filesystem::path persistent = Normal(application.persistentDataPath());
  const std::filesystem::path cache = Normal(application.temporaryCachePath());
  const std::filesystem::path given(path);
  const std::filesystem::path resolved = Normal(given.is_absolute() ? given : persistent / given);
  if (!Below(resolved, persistent) && !Below(resolved, cache)) {
    throw engine::FileError(
        "refused a path outside the application's writable folders (persistent data, temporary "
        "cache): {}",
        path);
  }
  return resolved;
}

}  // namespace hearth::framework
