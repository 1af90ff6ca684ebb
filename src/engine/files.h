#pragma once
// File helpers shared by every layer: whole-file reads, atomic replacement, and joining an
// outside-supplied name under a folder without letting it escape that folder.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "engine/error.h"
#include "engine/result.h"

namespace hearth::engine {

class FileError : public Error {
 public:
  using Error::Error;
};

// The file's bytes, or why it cannot be read ("cannot read <path>: <reason>").
Result<Bytes> ReadFileBytes(const std::filesystem::path& path);
Result<std::string> ReadFileText(const std::filesystem::path& path);

// Writes through a temporary file in the same folder, flushes it to disk and renames it over
// `path`, so readers see the old file or the new one, never half of one. Throws FileError.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view contents);

// `folder` / `name` when `name` is a relative path that stays inside `folder` (no "..", no root);
// otherwise throws FileError naming the rejected name.
std::filesystem::path JoinInside(const std::filesystem::path& folder, std::string_view name);

}  // namespace hearth::engine
