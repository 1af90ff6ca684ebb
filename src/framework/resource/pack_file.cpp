/*
 * Opens a pack, checks its index and hands out the original bytes of single entries. Open checks
 * the header, reads the index block and passes it to ParseIndex, which refuses a record whose
 * placement or sizes do not fit the file, so Read can allocate and seek from an Entry without
 * checking again. After Open the entries and the name map do not change. Every failure is thrown
 * as a PackError that begins with the path.
 */
#include "framework/resource/pack_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

namespace hearth::framework {

namespace {

std::string Where(const std::string& source, const std::string& what) {
  return source + ": " + what;
}

// Assembles the value byte by byte, so it needs no alignment and gives the same result on any
// host: 10 00 00 00 reads as 16.
std::uint32_t PackLe32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint64_t PackLe64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(PackLe32(p)) | static_cast<std::uint64_t>(PackLe32(p + 4))
                                                       << 32;
}

// Reads exactly `length` bytes at `offset`; false on a short file or an error.
bool ReadAt(int fd, std::uint8_t* out, std::size_t length, std::uint64_t offset) {
  // pread may return fewer bytes than asked. If 16 are wanted and 10 arrive, the next round asks
  // for 6 at offset + 10. A signal is retried; a result of 0 means the file ended early.
  while (length > 0) {
    const ssize_t n = ::pread(fd, out, length, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out += n;
    offset += static_cast<std::uint64_t>(n);
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

// One index record: u16 name length, name, u8 method, u64 offset, u64 stored, u64 original, u32
// crc.
constexpr std::size_t kFixedRecord = 2 + 1 + 8 + 8 + 8 + 4;

// Deflate expands its input at most about 1032 times, so a compressed entry that declares more
// than that of its stored bytes lies about its size; it is refused before anything is allocated.
constexpr std::uint64_t kMaxInflateRatio = 1032;

// Checks one entry's placement against the file and the limits.
void CheckEntry(const PackFile::Entry& e, std::uint64_t file_length, const std::string& source) {
  // The offset is compared with the file length before it is subtracted, so the subtraction cannot
  // wrap. In a file of 100 bytes, offset 40 with 60 stored bytes passes and 61 fails.
  const bool inside = e.offset >= PackFile::kHeaderLength && e.offset <= file_length &&
                      e.stored_length <= file_length - e.offset;
  const bool method_known =
      e.method == PackFile::Method::Stored || e.method == PackFile::Method::Zlib;
  // Stored entries must have equal lengths because Read returns their bytes unchanged. For zlib,
  // 10 stored bytes may declare at most 10320 original ones.
  const bool sizes_sane =
      e.original_length <= PackFile::kMaxEntryLength &&
      (e.method != PackFile::Method::Stored || e.stored_length == e.original_length) &&
      (e.method != PackFile::Method::Zlib ||
       e.original_length <= e.stored_length * kMaxInflateRatio);
  if (!inside || !method_known || !sizes_sane)
    throw PackError(Where(source, fmt::format("data outside the file for {}", e.name)));
}
}  // namespace

std::vector<PackFile::Entry> PackFile::ParseIndex(std::span<const std::uint8_t> index,
                                                  std::uint32_t count, std::uint64_t file_length,
                                                  const std::string& source) {
  // Each record takes at least 31 bytes, so a count the block cannot hold is refused before
  // reserve allocates for it. The product is taken in 64 bits so that a large count cannot wrap.
  if (static_cast<std::uint64_t>(count) * kFixedRecord > index.size()) {
    throw PackError(Where(source, "index longer than the file or the limit"));
  }
  std::vector<Entry> entries;
  entries.reserve(count);
  std::size_t at = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // at never passes index.size(), which keeps this subtraction from wrapping.
    if (index.size() - at < kFixedRecord)
      throw PackError(Where(source, fmt::format("index damaged at entry {}", i)));
    const std::size_t name_length = index[at] | static_cast<std::size_t>(index[at + 1]) << 8;
    // The first check covered only the fixed part; this one adds the name. A five-byte name needs
    // 31 + 5 = 36 bytes left.
    if (name_length == 0 || index.size() - at < kFixedRecord + name_length) {
      throw PackError(Where(source, fmt::format("index damaged at entry {}", i)));
    }
    const std::uint8_t* p = index.data() + at + 2;
    Entry e;
    e.name.assign(reinterpret_cast<const char*>(p), name_length);
    p += name_length;
    // After the name come the method at 0, the offset at 1, the stored length at 9, the original
    // length at 17 and the CRC at 25, 29 bytes in all. An unknown method value is refused by
    // CheckEntry.
    e.method = static_cast<Method>(p[0]);
    e.offset = PackLe64(p + 1);
    e.stored_length = PackLe64(p + 9);
    e.original_length = PackLe64(p + 17);
    e.crc32 = PackLe32(p + 25);
    CheckEntry(e, file_length, source);
    entries.push_back(std::move(e));
    at += kFixedRecord + name_length;
  }
  // The records must fill the block exactly; bytes left over mean that the count and the index
  // length disagree.
  if (at != index.size())
    throw PackError(Where(source, fmt::format("index damaged at entry {}", count)));
  return entries;
}

PackFile::PackFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

PackFile::~PackFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::shared_ptr<PackFile> PackFile::Open(const std::filesystem::path& path) {
  const std::string source = path.string();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw PackError(Where(source, std::strerror(errno)));
  // The descriptor gets its owner before anything else can throw, so each error below closes it
  // through the destructor. The constructor is private, which rules out make_shared.
  std::shared_ptr<PackFile> pack(new PackFile(path, fd));
  struct stat st {};
  if (::fstat(fd, &st) != 0) throw PackError(Where(source, std::strerror(errno)));
  const auto file_length = static_cast<std::uint64_t>(st.st_size);
  std::uint8_t header[kHeaderLength];
  if (file_length < kHeaderLength || !ReadAt(fd, header, kHeaderLength, 0) ||
      std::memcmp(header, kMagic, sizeof kMagic) != 0) {
    throw PackError(Where(source, "not a pack (bad magic)"));
  }
  if (PackLe32(header + 4) != kFormatVersion) {
    throw PackError(
        Where(source, fmt::format("unknown pack format version {}", PackLe32(header + 4))));
  }
  const std::uint32_t count = PackLe32(header + 8);
  const std::uint32_t index_length = PackLe32(header + 12);
  // The length is checked before the buffer is allocated. The file is known to hold a header by
  // now, so the subtraction cannot wrap.
  if (index_length > kMaxIndexLength || index_length > file_length - kHeaderLength) {
    throw PackError(Where(source, "index longer than the file or the limit"));
  }
  engine::Bytes index(index_length);
  if (!ReadAt(fd, index.data(), index.size(), kHeaderLength))
    throw PackError(Where(source, "index longer than the file or the limit"));
  pack->entries_ = ParseIndex(index, count, file_length, source);
  for (std::size_t i = 0; i < pack->entries_.size(); ++i) {
    // The map holds positions in entries_, and a repeated name would make Find ambiguous, so it
    // fails the whole pack.
    if (!pack->by_name_.emplace(pack->entries_[i].name, i).second) {
      throw PackError(Where(source, fmt::format("entry listed twice: {}", pack->entries_[i].name)));
    }
  }
  return pack;
}

// The pointer leads into entries_ and stays valid as long as the pack lives; null means the pack
// has no such name.
const PackFile::Entry* PackFile::Find(std::string_view name) const {
  const auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : &entries_[it->second];
}

// Expects an entry of this same pack, since its offset and lengths were checked against this file.
// pread leaves the shared file position alone, so concurrent reads do not disturb each other.
engine::Bytes PackFile::Read(const Entry& entry) const {
  const std::string source = path_.string();
  engine::Bytes stored(entry.stored_length);
  if (!ReadAt(fd_, stored.data(), stored.size(), entry.offset)) {
    throw PackError(Where(source, fmt::format("short read of {}", entry.name)));
  }
  engine::Bytes original;
  if (entry.method == Method::Stored) {
    original = std::move(stored);
  } else {
    original.resize(entry.original_length);
    // length goes in as the room available and comes back as the bytes written; a stream that ends
    // early succeeds in zlib but is caught by the comparison.
    uLongf length = static_cast<uLongf>(original.size());
    if (::uncompress(original.data(), &length, stored.data(), static_cast<uLong>(stored.size())) !=
            Z_OK ||
        length != original.size()) {
      throw PackError(Where(source, fmt::format("cannot inflate {}", entry.name)));
    }
  }
  // Computed after inflating, so one check covers both methods. The entry limit of 2^31 bytes
  // keeps the length within uInt.
  const auto crc =
      static_cast<std::uint32_t>(::crc32(0L, original.data(), static_cast<uInt>(original.size())));
  if (crc != entry.crc32)
    throw PackError(Where(source, fmt::format("CRC-32 mismatch for {}", entry.name)));
  return original;
}

}  // namespace hearth::framework
