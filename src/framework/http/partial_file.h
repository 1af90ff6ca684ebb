#pragma once
// The temporary file of a download in progress: opened for appending (kept across runs so the
// next download resumes), written piece by piece as bytes arrive, and moved over the finished
// path in one rename after it is flushed to disk. Owns the open file descriptor.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/result.h"

namespace hearth::framework {

class PartialFile {
 public:
  PartialFile() = default;
  ~PartialFile();
  PartialFile(PartialFile&& other) noexcept;
  PartialFile& operator=(PartialFile&& other) noexcept;
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // Creates the folder and the file if needed, keeping what it holds. Every step that fails says
  // why: "cannot write <path>: No space left on device" for a full disk.
  Result<> Open(const std::filesystem::path& path);
  bool is_open() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  std::uint64_t length() const { return length_; }

  // Writes at the end.
  Result<> Append(std::span<const std::uint8_t> bytes);
  // Drops the held bytes (the server sent the whole file again).
  Result<> Truncate();
  // Flushes to disk and closes. Safe to call when already closed.
  Result<> Close();
  // Flushes, closes and renames the file over `target` (replacing it), then flushes the folder.
  Result<> MoveInto(const std::filesystem::path& target);

 private:
  // "<what> <path>: <errno text>".
  tl::unexpected<std::string> Fail(std::string_view what) const;
  std::filesystem::path path_;
  std::uint64_t length_ = 0;
  int fd_ = -1;
};

}  // namespace hearth::framework
