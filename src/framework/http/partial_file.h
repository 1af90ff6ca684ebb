#pragma once
// The temporary file of a download in progress: opened for appending (kept across runs so the
// next download resumes), written piece by piece as bytes arrive, and moved over the finished
// path in one rename after it is flushed to disk. Owns the open file descriptor.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace hearth::framework {

class PartialFile {
 public:
  PartialFile() = default;
  ~PartialFile();
  PartialFile(PartialFile&& other) noexcept;
  PartialFile& operator=(PartialFile&& other) noexcept;
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // Creates the folder and the file if needed, keeping what it holds. False with error() set.
  bool Open(const std::filesystem::path& path);
  bool is_open() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  std::uint64_t length() const { return length_; }
  const std::string& error() const { return error_; }

  // Writes at the end; false (error() says why, "No space left on device" for a full disk).
  bool Append(std::span<const std::uint8_t> bytes);
  // Drops the held bytes (the server sent the whole file again).
  bool Truncate();
  // Flushes to disk and closes. Safe to call when already closed.
  bool Close();
  // Flushes, closes and renames the file over `target` (replacing it), then flushes the folder.
  bool MoveInto(const std::filesystem::path& target);

 private:
  bool Fail(const std::string& what);
  std::filesystem::path path_;
  std::string error_;
  std::uint64_t length_ = 0;
  int fd_ = -1;
};

}  // namespace hearth::framework
