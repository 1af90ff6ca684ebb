#pragma once
// File helpers shared by every layer: whole-file reads, atomic replacement, and joining an
// outside-supplied name under a folder without letting it escape that folder.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/bytes.h"

namespace hearth::engine {

class FileError : public std::runtime_error {
 public:
  explicit FileError(const std::string& what) : std::runtime_error(what) {}
};

// The file's bytes, or nullopt when it cannot be read.
std::optional<Bytes> ReadFileBytes(const std::filesystem::path& path);
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

// Writes through a temporary file in the same folder, flushes it to disk and renames it over
// `path`, so readers see the old file or the new one, never half of one. Throws FileError.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view contents);

// `folder` / `name` when `name` is a relative path that stays inside `folder` (no "..", no root);
// otherwise throws FileError naming the rejected name.
std::filesystem::path JoinInside(const std::filesystem::path& folder, std::string_view name);

}  // namespace hearth::engine
