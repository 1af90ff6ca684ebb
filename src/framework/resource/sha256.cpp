/*
 * Turns bytes into SHA-256 digests and lowercase hex text. The constructor starts a digest, Update
 * feeds it, and Finish reads the result and starts the next, so one object can hash several inputs
 * in turn. HexOf and HexOfFile run that cycle on a local object. Errors from OpenSSL become
 * std::runtime_error, while a file that cannot be read in full gives an empty string.
 */
#include "framework/resource/sha256.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>

namespace hearth::framework {

namespace {

EVP_MD_CTX* Context(void* p) {
  return static_cast<EVP_MD_CTX*>(p);
}
}  // namespace

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  if (context_ == nullptr) throw std::runtime_error("SHA-256 digest failed");
  Reset();
}

Sha256::~Sha256() {
  EVP_MD_CTX_free(Context(context_));
}

void Sha256::Reset() {
  if (EVP_DigestInit_ex(Context(context_), EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 digest failed");
  }
}

void Sha256::Update(std::span<const std::uint8_t> data) {
  // An empty span may carry a null pointer, so it returns before OpenSSL sees it.
  if (data.empty()) return;
  if (EVP_DigestUpdate(Context(context_), data.data(), data.size()) != 1) {
    throw std::runtime_error("SHA-256 digest failed");
  }
}

Sha256::Digest Sha256::Finish() {
  Digest digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(Context(context_), digest.data(), &length) != 1 ||
      length != digest.size()) {
    throw std::runtime_error("SHA-256 digest failed");
  }
  // A finalised context takes no more data until it is initialised again.
  Reset();
  return digest;
}

std::string Sha256::HexOf(std::span<const std::uint8_t> data) {
  Sha256 sha;
  sha.Update(data);
  const Digest digest = sha.Finish();
  return ToHex(digest);
}

std::string Sha256::HexOfFile(int fd, std::int64_t length) {
  constexpr std::size_t kChunk = 256 * 1024;
  Sha256 sha;
  std::vector<std::uint8_t> chunk(kChunk);
  std::int64_t offset = 0;
  while (offset < length) {
    const std::size_t want = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(chunk.size()), length - offset));
    // pread takes its own offset, so the descriptor's file position is neither used nor moved.
    const ssize_t n = ::pread(fd, chunk.data(), want, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file ended before `length`; the digest of a shorter prefix is never returned.
    if (n <= 0) return {};
    sha.Update({chunk.data(), static_cast<std::size_t>(n)});
    offset += n;
  }
  return ToHex(sha.Finish());
}

std::string Sha256::ToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    // High half first: 0xAF becomes "af".
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 0xF]);
  }
  return hex;
}

bool Sha256::IsHexDigest(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace hearth::framework
