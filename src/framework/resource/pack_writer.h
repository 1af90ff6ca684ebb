#pragma once
// Builds a pack in memory for the content build: assets sorted by name, each zlib-compressed
// when that makes it smaller, so the same inputs always give the same bytes. Owns the entries.
#include <cstdint>
#include <map>
#include <string>

#include "engine/bytes.h"

namespace hearth::framework {

class PackWriter {
 public:
  // Throws std::invalid_argument for an empty name, a name over 65,535 bytes or one added twice.
  void Add(const std::string& name, engine::Bytes content);
  // The whole pack file.
  engine::Bytes Finish() const;
  std::size_t count() const { return contents_.size(); }
  // Sum of the original lengths of the entries.
  std::uint64_t original_length() const { return original_length_; }

 private:
  std::map<std::string, engine::Bytes> contents_;
  std::uint64_t original_length_ = 0;
};

}  // namespace hearth::framework
