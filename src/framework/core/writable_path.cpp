/*
 * Resolves the requested path and both writable folders to the same form before comparing them, so
 * the check applies to the final location and not to the text given.
 */
#include "framework/core/writable_path.h"

#include <string>

#include "engine/application.h"
#include "engine/files.h"

namespace hearth::framework {

std::filesystem::path ResolveWritablePath(const engine::Application& application,
                                          std::string_view path) {
  if (path.empty()) throw engine::FileError("refused an empty file path");
  const std::filesystem::path persistent = engine::ResolvedPath(application.persistentDataPath());
  const std::filesystem::path cache = engine::ResolvedPath(application.temporaryCachePath());
  const std::filesystem::path given(path);
  const std::filesystem::path resolved =
      engine::ResolvedPath(given.is_absolute() ? given : persistent / given);
  // Being strictly below either folder is enough. A path such as "../x" is joined to the
  // persistent folder first and refused if it resolves outside both.
  if (!engine::IsStrictlyBelow(resolved, persistent) && !engine::IsStrictlyBelow(resolved, cache)) {
    throw engine::FileError(
        "refused a path outside the application's writable folders (persistent data, temporary "
        "cache): {}",
        path);
  }
  return resolved;
}

}  // namespace hearth::framework
