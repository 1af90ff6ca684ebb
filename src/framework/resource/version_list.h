#pragma once
// The version list: which packs make up one resource version, their lengths and SHA-256 hashes
// and the assets each holds, as a JSON body in a signed envelope (docs/content-formats.md).
// Nothing in it is trusted before the envelope's Ed25519 signature has been checked.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/bytes.h"
#include "engine/error.h"
#include "framework/resource/ed25519.h"

namespace hearth::framework {

// A list that is unsigned, signed with another key, truncated or malformed; the message names
// the source and the cause.
class VersionListError : public Error {
 public:
  using Error::Error;
};

class VersionList {
 public:
  static constexpr char kMagic[4] = {'H', 'V', 'L', 'S'};
  static constexpr std::uint32_t kFormatVersion = 1;
  static constexpr std::size_t kEnvelopeHeader = 12;
  static constexpr std::size_t kMaxLength = 64u << 20;

  struct Pack {
    std::string name;
    std::int64_t length = 0;             // original bytes of its assets
    std::int64_t compressed_length = 0;  // the pack file's length
    std::string sha256;                  // of the pack file
    std::vector<std::string> assets;
    // "packs/<name>.<sha256>.pack"
    std::string path() const;
  };

  std::int32_t internal_resource_version = 0;
  // Grows with every list the content build signs; a device refuses a list older than the newest
  // it has installed, so a replayed old (properly signed) list cannot roll it back. 0 in lists
  // made before it existed.
  std::uint64_t sequence = 0;
  std::string game_version;
  std::vector<Pack> packs;

  // Checks the envelope and its signature first, then parses the body. Throws VersionListError.
  static VersionList Verify(std::span<const std::uint8_t> envelope, const Ed25519::PublicKey& key,
                            const std::string& source);
  // The body of an envelope without checking the signature (a list shipped inside the
  // application, when no key is configured). Throws VersionListError.
  static VersionList ReadUnverified(std::span<const std::uint8_t> envelope,
                                    const std::string& source);
  static VersionList FromJson(std::string_view json, const std::string& source);

  std::string ToJson() const;
  // The signed envelope of ToJson(); throws SignatureError for an unusable key.
  engine::Bytes Sign(std::string_view private_pem) const;

  // The pack that holds the asset, or nullptr.
  const Pack* PackOf(std::string_view asset_name) const;
  std::size_t asset_count() const;

 private:
  void BuildIndex(const std::string& source);
  std::unordered_map<std::string, std::size_t> pack_of_asset_;
};

}  // namespace hearth::framework
