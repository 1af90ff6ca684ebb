#pragma once
// Ed25519 signatures through OpenSSL's EVP: the content build signs the version list with its
// private key (a PEM file), the host checks it against the public key from its settings
// (64 hexadecimal digits, the raw 32-byte key). Owns nothing between calls.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/bytes.h"
#include "engine/error.h"

namespace hearth::framework {

class SignatureError : public Error {
 public:
  using Error::Error;
};

class Ed25519 {
 public:
  static constexpr std::size_t kPublicKeyLength = 32;
  static constexpr std::size_t kSignatureLength = 64;
  using PublicKey = std::array<std::uint8_t, kPublicKeyLength>;

  struct KeyPair {
    std::string private_pem;  // PKCS#8 PEM, as OpenSSL writes it
    std::string public_hex;   // 64 lowercase hexadecimal digits
  };
  static KeyPair Generate();

  // The public key (hex) of a private PEM key; throws SignatureError for anything but Ed25519.
  static std::string PublicHexOf(std::string_view private_pem);
  // Throws SignatureError when the PEM text is not an Ed25519 private key.
  static engine::Bytes Sign(std::string_view private_pem, std::span<const std::uint8_t> message);

  // Nullopt unless `hex` is exactly 64 hexadecimal digits (either case).
  static std::optional<PublicKey> ParsePublicKey(std::string_view hex);
  static bool Verify(const PublicKey& key, std::span<const std::uint8_t> message,
                     std::span<const std::uint8_t> signature);
};

}  // namespace hearth::framework
