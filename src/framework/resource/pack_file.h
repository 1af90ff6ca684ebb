#pragma once
// Reads a pack: an indexed archive of assets, each stored or zlib-compressed, with a CRC-32 of
// its original bytes (the layout is in docs/content-formats.md). Owns the open file; Read may be
// called from any thread.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/bytes.h"
#include "engine/error.h"

namespace hearth::framework {

// A damaged or foreign pack; the message names the file and what is wrong.
class PackError : public Error {
 public:
  using Error::Error;
};

class PackFile {
 public:
  static constexpr char kMagic[4] = {'H', 'P', 'A', 'K'};
  static constexpr std::uint32_t kFormatVersion = 1;
  static constexpr std::size_t kHeaderLength = 16;
  static constexpr std::uint32_t kMaxIndexLength = 64u << 20;
  static constexpr std::uint64_t kMaxEntryLength = 1ull << 31;

  enum class Method : std::uint8_t { Stored = 0, Zlib = 1 };
  struct Entry {
    std::string name;
    Method method = Method::Stored;
    std::uint64_t offset = 0;  // from the start of the file
    std::uint64_t stored_length = 0;
    std::uint64_t original_length = 0;
    std::uint32_t crc32 = 0;  // of the original bytes
  };

  // Reads and checks the header and the index; throws PackError.
  static std::shared_ptr<PackFile> Open(const std::filesystem::path& path);
  ~PackFile();
  PackFile(const PackFile&) = delete;
  PackFile& operator=(const PackFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const std::vector<Entry>& entries() const { return entries_; }
  const Entry* Find(std::string_view name) const;
  // The original bytes of one entry, checked against its CRC-32; throws PackError.
  engine::Bytes Read(const Entry& entry) const;

  // Parses an index block (exposed for the writer's round trip and for tests).
  static std::vector<Entry> ParseIndex(std::span<const std::uint8_t> index, std::uint32_t count,
                                       std::uint64_t file_length, const std::string& source);

 private:
  PackFile(std::filesystem::path path, int fd);
  std::filesystem::path path_;
  int fd_ = -1;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> by_name_;
};

}  // namespace hearth::framework
