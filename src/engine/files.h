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

// `folder` / `name` when `name` is a relative path that stays inside `folder`: no "..", no root,
// no zero byte, and no symbolic link on the way that leads out of it. Otherwise throws FileError
// naming the rejected name.
std::filesystem::path JoinInside(const std::filesystem::path& folder, std::string_view name);

// `path` made absolute and normal, with every symbolic link of the part that exists resolved.
std::filesystem::path ResolvedPath(const std::filesystem::path& path);
// True when `path` lies strictly below `folder`; both must already be resolved.
bool IsStrictlyBelow(const std::filesystem::path& path, const std::filesystem::path& folder);

// Opens a file the host itself writes (a partial download) for reading and writing, creating it
// when absent, without following a symbolic link: a link in its place is removed (the file behind
// it stays untouched) and a new file is created. Anything but a regular file is refused. The file
// descriptor, or -1 with errno set.
int OpenOwnFile(const std::filesystem::path& path, int flags);

}  // namespace hearth::engine
