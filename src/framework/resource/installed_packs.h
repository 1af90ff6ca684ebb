#pragma once
// Checks packs on the device against the SHA-256 their version list gives, so a pack damaged in
// place is found and fetched again instead of failing every start. A pack verified once is
// remembered by its file-system stamp (size, inode, modification and change times) in a small
// record beside the packs, so a start hashes only the packs written or touched since: any write
// moves the change time, and no program can set it back. Owns the record.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace hearth::framework {

class InstalledPacks {
 public:
  // The record's file name in the packs folder.
  static constexpr const char* kRecordFile = "verified.list";

  // Reads the record; lines it cannot read are forgotten (those packs are hashed again).
  explicit InstalledPacks(std::filesystem::path record);

  enum class State {
    Missing,  // absent, not a regular file (a link is never followed), or of another length
    Good,
    Damaged,  // the right length, the wrong bytes
  };
  struct Verdict {
    State state = State::Missing;
    std::string actual_sha256;  // set when the pack was hashed
  };
  Verdict Verify(const std::filesystem::path& pack, std::int64_t length, const std::string& sha256);
  // A pack that was just verified some other way (downloaded and hashed) and moved into place.
  void Remember(const std::filesystem::path& pack);
  void Forget(const std::filesystem::path& pack);
  // Writes the record atomically when it changed; a failure costs only a re-hash next time.
  void Save();

  // Packs hashed by Verify since this object was made (for the cost figures).
  int hashed() const { return hashed_; }

 private:
  struct Stamp {
    std::int64_t size = 0;
    std::uint64_t inode = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    bool operator==(const Stamp&) const = default;
  };
  static bool StampOf(const std::filesystem::path& pack, Stamp& stamp);

  std::filesystem::path record_;
  std::map<std::string, Stamp> verified_;
  bool changed_ = false;
  int hashed_ = 0;
};

}  // namespace hearth::framework
