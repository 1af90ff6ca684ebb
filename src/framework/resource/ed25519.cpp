/*
 * Creates Ed25519 keys, signs with a PEM private key and verifies with a raw public key, all
 * through OpenSSL. Signing and PublicHexOf both go through ReadPrivate, and each public key is
 * given out as hex by RawPublicHex, which ParsePublicKey turns back into the bytes Verify needs.
 * Problems on the private-key side throw SignatureError, while ParsePublicKey and Verify report
 * bad input through their return value.
 */
#include "framework/resource/ed25519.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

#include "framework/resource/sha256.h"

namespace hearth::framework {

namespace {

struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;

Pkey ReadPrivate(std::string_view pem) {
  // The BIO reads the caller's text in place, so `pem` has to stay alive until the key is parsed.
  std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) throw SignatureError("the signing key is not an Ed25519 private key in PEM form");
  Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  // The PEM reader accepts other key types too, such as RSA, so the type is checked as well.
  if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
    throw SignatureError("the signing key is not an Ed25519 private key in PEM form");
  return key;
}

std::string RawPublicHex(EVP_PKEY* key) {
  Ed25519::PublicKey raw{};
  // Goes in as the buffer's capacity and comes back as the bytes written, hence the second check
  // below.
  std::size_t length = raw.size();
  if (EVP_PKEY_get_raw_public_key(key, raw.data(), &length) != 1 || length != raw.size()) {
    throw SignatureError("the signing key is not an Ed25519 private key in PEM form");
  }
  return Sha256::ToHex(raw);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // Outside 0 to 15, so the caller can tell a bad character from a digit.
  return -1;
}
}  // namespace

Ed25519::KeyPair Ed25519::Generate() {
  EVP_PKEY* raw = nullptr;
  std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(
      EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr), &EVP_PKEY_CTX_free);
  if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &raw) != 1) {
    throw SignatureError("cannot generate an Ed25519 key");
  }
  // Owned from here on, so the throws below still free the key.
  Pkey key(raw);
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  if (!bio ||
      PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    throw SignatureError("cannot generate an Ed25519 key");
  }
  char* data = nullptr;
  // `data` points into the BIO's own memory, so the text is copied into the result before the BIO
  // is freed.
  const long size = BIO_get_mem_data(bio.get(), &data);
  return {std::string(data, static_cast<std::size_t>(size)), RawPublicHex(key.get())};
}

std::string Ed25519::PublicHexOf(std::string_view private_pem) {
  return RawPublicHex(ReadPrivate(private_pem).get());
}

engine::Bytes Ed25519::Sign(std::string_view private_pem, std::span<const std::uint8_t> message) {
  Pkey key = ReadPrivate(private_pem);
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  engine::Bytes signature(kSignatureLength);
  std::size_t length = signature.size();
  // The digest argument stays null because Ed25519 does its own hashing, and the message is passed
  // whole in one call because the scheme is not fed in pieces.
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), signature.data(), &length, message.data(), message.size()) != 1 ||
      length != kSignatureLength) {
    throw SignatureError("Ed25519 signing failed");
  }
  return signature;
}

std::optional<Ed25519::PublicKey> Ed25519::ParsePublicKey(std::string_view hex) {
  // Checked first, so that the pair indexing below stays inside `hex`.
  if (hex.size() != kPublicKeyLength * 2) return std::nullopt;
  PublicKey key{};
  for (std::size_t i = 0; i < key.size(); ++i) {
    const int hi = HexValue(hex[2 * i]);
    const int lo = HexValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // The first digit of a pair is the high half: "a7" gives 10 * 16 + 7 = 167.
    key[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  return key;
}

bool Ed25519::Verify(const PublicKey& key, std::span<const std::uint8_t> message,
                     std::span<const std::uint8_t> signature) {
  if (signature.size() != kSignatureLength) return false;
  Pkey pkey(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.data(), key.size()));
  if (!pkey) return false;
  std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) {
    return false;
  }
  // Only 1 means a match; 0 is a mismatch and a negative value an error, so comparing with 1 turns
  // both into false.
  return EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), message.data(),
                          message.size()) == 1;
}

}  // namespace hearth::framework
