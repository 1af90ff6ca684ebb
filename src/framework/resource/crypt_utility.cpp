#include "framework/resource/crypt_utility.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

namespace hearth {

std::string CryptUtility::_netMsgPassWord;
std::string CryptUtility::_abPassWord;
std::string CryptUtility::_luaHeadName;

namespace {

constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kMaxKeySize = 32;
constexpr std::uint8_t kReplacement = '?';
// EVP counts in int; longer buffers go through in slices of this size (a multiple of the block).
constexpr std::size_t kMaxSlice = std::size_t{1} << 30;
constexpr std::size_t kNoHeader = std::numeric_limits<std::size_t>::max();

struct CipherFree {
  void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
struct ContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherPtr = std::unique_ptr<EVP_CIPHER, CipherFree>;
using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, ContextFree>;

[[noreturn]] void ThrowCryptError(const char* cause) {
  // Leave no OpenSSL error behind for unrelated callers to trip over.
  ERR_clear_error();
  throw CryptError(cause);
}

// ---- Text to ASCII bytes ----

bool IsAscii(std::uint8_t byte) {
  return byte < 0x80;
}

bool IsContinuation(std::uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// A byte read as ASCII text: bytes above 0x7F decode to '?'.
std::uint8_t ReadAsAscii(std::uint8_t byte) {
  return IsAscii(byte) ? byte : kReplacement;
}

// Number of bytes of the UTF-8 character starting at `lead`, or 0 when `lead` cannot start one.
std::size_t Utf8SequenceLength(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Bytes taken by the character at `pos`: a whole UTF-8 sequence, or one byte that is not one.
std::size_t CharacterLength(std::string_view text, std::size_t pos) {
  const std::size_t length = Utf8SequenceLength(text[pos]);
  if (length == 0 || pos + length > text.size()) return 1;
  const bool whole = std::all_of(text.begin() + pos + 1, text.begin() + pos + length,
                                 [](char c) { return IsContinuation(c); });
  return whole ? length : 1;
}

// Calls `emit` with one byte per character of `text`: ASCII as itself, anything else as '?'.
template <typename Emit>
void ForEachAsciiByte(std::string_view text, Emit&& emit) {
  for (std::size_t pos = 0; pos < text.size();) {
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    if (IsAscii(lead)) {
      emit(lead);
      ++pos;
    } else {
      emit(kReplacement);
      pos += CharacterLength(text, pos);
    }
  }
}

bool IsAsciiText(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsAscii(c); });
}

// ---- Keys and ciphers ----

struct KeyBytes {
  std::array<std::uint8_t, kMaxKeySize> data;
  std::size_t size = 0;
  ~KeyBytes() { OPENSSL_cleanse(data.data(), size); }
};

// The AES key of a key text; kept on the stack so a call allocates nothing for it. A size other
// than 16, 24 or 32 is left to CipherForKeySize to reject.
void ToKeyBytes(std::string_view password, KeyBytes& key) {
  if (password.size() <= kMaxKeySize && IsAsciiText(password)) {
    // The usual key text: its bytes are the key.
    std::memcpy(key.data.data(), password.data(), password.size());
    key.size = password.size();
    return;
  }
  std::size_t size = 0;
  bool too_long = false;
  ForEachAsciiByte(password, [&](std::uint8_t byte) {
    if (size == kMaxKeySize) {
      too_long = true;
      return;
    }
    key.data[size++] = byte;
  });
  key.size = size;
  if (too_long) ThrowCryptError("AES key text must have 16, 24 or 32 characters");
}

CipherPtr Fetch(const char* name) {
  return CipherPtr(EVP_CIPHER_fetch(nullptr, name, nullptr));
}

// Algorithm descriptions are immutable, so they are fetched once; fetching per call would cost
// more than deciphering a small script. Contexts stay per call.
const EVP_CIPHER* CipherForKeySize(std::size_t size) {
  static const std::array<CipherPtr, 3> ciphers = {Fetch("AES-128-ECB"), Fetch("AES-192-ECB"),
                                                   Fetch("AES-256-ECB")};
  const EVP_CIPHER* cipher = nullptr;
  switch (size) {
    case 16:
      cipher = ciphers[0].get();
      break;
    case 24:
      cipher = ciphers[1].get();
      break;
    case 32:
      cipher = ciphers[2].get();
      break;
    default:
      ThrowCryptError("AES key text must have 16, 24 or 32 characters");
  }
  if (cipher == nullptr) ThrowCryptError("AES cipher could not be set up");
  return cipher;
}

ContextPtr NewContext(bool encrypt, const EVP_CIPHER* cipher, const std::uint8_t* key) {
  ContextPtr context(EVP_CIPHER_CTX_new());
  if (!context ||
      EVP_CipherInit_ex2(context.get(), cipher, key, nullptr, encrypt ? 1 : 0, nullptr) != 1) {
    ThrowCryptError("AES cipher could not be set up");
  }
  return context;
}

// ---- The ECB passes ----

// Enciphers or deciphers whole blocks, each on its own. This is EVP's raw block step: it keeps
// no held-back block and does no padding, which lets decryption open the last block first.
void TransformBlocks(EVP_CIPHER_CTX* context, std::span<const std::uint8_t> input,
                     std::uint8_t* output) {
  for (std::size_t pos = 0; pos < input.size(); pos += kMaxSlice) {
    const auto slice = static_cast<unsigned int>(std::min(kMaxSlice, input.size() - pos));
    if (EVP_Cipher(context, output + pos, input.data() + pos, slice) <= 0)
      ThrowCryptError("AES cipher failed while processing the buffer");
  }
}

// Enciphers with EVP's own PKCS#7 padding; the ciphertext is always one block longer at most.
engine::Bytes EncryptPadded(const EVP_CIPHER* cipher, const std::uint8_t* key,
                            std::span<const std::uint8_t> plain) {
  ContextPtr context = NewContext(true, cipher, key);
  engine::Bytes output(plain.size() + kBlockSize);
  std::size_t written = 0;
  for (std::size_t pos = 0; pos < plain.size(); pos += kMaxSlice) {
    const std::size_t slice = std::min(kMaxSlice, plain.size() - pos);
    int length = 0;
    if (EVP_CipherUpdate(context.get(), output.data() + written, &length, plain.data() + pos,
                         static_cast<int>(slice)) != 1) {
      ThrowCryptError("AES cipher failed while processing the buffer");
    }
    written += static_cast<std::size_t>(length);
  }
  int length = 0;
  if (EVP_CipherFinal_ex(context.get(), output.data() + written, &length) != 1) {
    ThrowCryptError("AES cipher failed while processing the buffer");
  }
  output.resize(written + static_cast<std::size_t>(length));
  return output;
}

struct Block {
  std::array<std::uint8_t, kBlockSize> data;
  ~Block() { OPENSSL_cleanse(data.data(), data.size()); }
};

// PKCS#7: the last byte counts the padding bytes (1 to 16), and every one of them holds that count.
std::size_t PaddingLength(const Block& block) {
  const std::uint8_t count = block.data.back();
  if (count == 0 || count > kBlockSize)
    ThrowCryptError("AES decryption failed: wrong key or invalid padding");
  const bool uniform = std::all_of(block.data.end() - count, block.data.end(),
                                   [count](std::uint8_t byte) { return byte == count; });
  if (!uniform) ThrowCryptError("AES decryption failed: wrong key or invalid padding");
  return count;
}

// Deciphers and strips PKCS#7. The last block goes first: its padding gives the exact plain size,
// so the other blocks are deciphered straight into a buffer of that size and nothing is copied
// or resized afterwards (this is the path every script takes at start-up).
engine::Bytes DecryptPadded(const EVP_CIPHER* cipher, const std::uint8_t* key,
                            std::span<const std::uint8_t> ciphertext) {
  ContextPtr context = NewContext(false, cipher, key);
  Block last;
  TransformBlocks(context.get(), ciphertext.last(kBlockSize), last.data.data());
  const std::size_t padding = PaddingLength(last);
  const std::size_t body = ciphertext.size() - kBlockSize;
  engine::Bytes plain(ciphertext.size() - padding);
  TransformBlocks(context.get(), ciphertext.first(body), plain.data());
  std::copy(last.data.begin(), last.data.end() - padding, plain.begin() + body);
  return plain;
}

engine::Bytes TransformUnpadded(bool encrypt, const EVP_CIPHER* cipher, const std::uint8_t* key,
                                std::span<const std::uint8_t> input) {
  ContextPtr context = NewContext(encrypt, cipher, key);
  engine::Bytes output(input.size());
  TransformBlocks(context.get(), input, output.data());
  return output;
}

void CheckInputLength(bool encrypt, std::size_t size, bool padding) {
  if (encrypt && padding) return;
  if (size % kBlockSize != 0) ThrowCryptError("AES input is not a whole number of 16-byte blocks");
  if (!encrypt && padding && size == 0)
    ThrowCryptError("AES ciphertext is empty; it needs at least one block");
}

// ---- Script container ----

// Offset of the ciphertext when `bytes` carries the header: it must be longer than the header
// and begin with it, read as ASCII text. kNoHeader marks a plain buffer. (A plain size_t rather
// than an optional: the optional's flag costs a store-forwarding stall on every script.)
std::size_t PayloadOffset(std::span<const std::uint8_t> bytes, std::string_view header) {
  // The usual header name is ASCII, one byte per character: compare in one pass.
  std::size_t pos = 0;
  for (; pos < header.size() && IsAscii(header[pos]); ++pos) {
    if (pos >= bytes.size() || ReadAsAscii(bytes[pos]) != static_cast<std::uint8_t>(header[pos])) {
      return kNoHeader;
    }
  }
  if (pos == header.size()) return bytes.size() > pos ? pos : kNoHeader;
  std::size_t offset = 0;
  bool same = true;
  ForEachAsciiByte(header, [&](std::uint8_t expected) {
    if (offset >= bytes.size() || ReadAsAscii(bytes[offset]) != expected) same = false;
    ++offset;
  });
  return same && bytes.size() > offset ? offset : kNoHeader;
}

}  // namespace

namespace crypt_detail {

engine::Bytes ToAsciiBytes(std::string_view text) {
  engine::Bytes bytes;
  bytes.reserve(text.size());
  ForEachAsciiByte(text, [&](std::uint8_t byte) { bytes.push_back(byte); });
  return bytes;
}

engine::Bytes AesEcb(bool encrypt, std::span<const std::uint8_t> key,
                     std::span<const std::uint8_t> input, bool padding) {
  const EVP_CIPHER* cipher = CipherForKeySize(key.size());
  CheckInputLength(encrypt, input.size(), padding);
  if (!padding) return TransformUnpadded(encrypt, cipher, key.data(), input);
  return encrypt ? EncryptPadded(cipher, key.data(), input)
                 : DecryptPadded(cipher, key.data(), input);
}

}  // namespace crypt_detail

engine::Bytes CryptUtility::AESEncrypt(std::string_view Data, std::string_view password) {
  return AESEncrypt(crypt_detail::ToAsciiBytes(Data), password);
}

engine::Bytes CryptUtility::AESEncrypt(std::span<const std::uint8_t> toEncryptArray,
                                       std::string_view password) {
  KeyBytes key;
  ToKeyBytes(password, key);
  return crypt_detail::AesEcb(true, {key.data.data(), key.size}, toEncryptArray, true);
}

engine::Bytes CryptUtility::AESDecrypt(std::span<const std::uint8_t> toEncryptArray,
                                       std::string_view password) {
  KeyBytes key;
  ToKeyBytes(password, key);
  return crypt_detail::AesEcb(false, {key.data.data(), key.size}, toEncryptArray, true);
}

std::string CryptUtility::EnMD5(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_md5(), nullptr) != 1) {
    ThrowCryptError("MD5 digest could not be computed");
  }
  std::string hex;
  hex.reserve(size * 2);
  for (unsigned int i = 0; i < size; ++i) {
    hex.push_back(kHexDigits[digest[i] >> 4]);
    hex.push_back(kHexDigits[digest[i] & 0x0F]);
  }
  return hex;
}

engine::Bytes CryptUtility::EncryptLuaScripts(std::span<const std::uint8_t> bytes) {
  if (PayloadOffset(bytes, _luaHeadName) != kNoHeader) {
    return engine::Bytes(bytes.begin(), bytes.end());
  }
  const engine::Bytes ciphertext = AESEncrypt(bytes, _abPassWord);
  engine::Bytes container = crypt_detail::ToAsciiBytes(_luaHeadName);
  container.insert(container.end(), ciphertext.begin(), ciphertext.end());
  return container;
}

engine::Bytes CryptUtility::DecryptLuaScripts(std::span<const std::uint8_t> bytes) {
  const std::size_t offset = PayloadOffset(bytes, _luaHeadName);
  if (offset == kNoHeader) return engine::Bytes(bytes.begin(), bytes.end());
  // The ciphertext is read in place; the plain bytes are a new buffer either way.
  return AESDecrypt(bytes.subspan(offset), _abPassWord);
}

void CryptUtility::Reset() {
  _netMsgPassWord.clear();
  _abPassWord.clear();
  _luaHeadName.clear();
}

}  // namespace hearth
