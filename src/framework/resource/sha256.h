#pragma once
// SHA-256 over data that arrives in pieces (a pack streamed to disk), through OpenSSL's EVP.
// Owns one digest context.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hearth::framework {

class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void Update(std::span<const std::uint8_t> data);
  // The digest of everything given so far; the object starts over afterwards.
  Digest Finish();
  void Reset();

  // Lowercase hexadecimal digest of one buffer.
  static std::string HexOf(std::span<const std::uint8_t> data);
  // Lowercase hexadecimal digest of the first `length` bytes of an open file, read in fixed
  // chunks; empty when the file is shorter or cannot be read.
  static std::string HexOfFile(int fd, std::int64_t length);
  static std::string ToHex(std::span<const std::uint8_t> bytes);
  // True for exactly 64 lowercase hexadecimal digits.
  static bool IsHexDigest(std::string_view text);

 private:
  void* context_;  // EVP_MD_CTX
};

}  // namespace hearth::framework
