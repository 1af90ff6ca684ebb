#pragma once
// Encryption of the script assets: the key texts and header name handed over at run time, AES-ECB
// with PKCS#7, MD5 text digests, and the script container (header name + ciphertext).
// Owns only the three texts; every operation builds its own cipher or digest context.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/bytes.h"
#include "engine/error.h"

namespace hearth {

// Raised when AES cannot run: a key text of the wrong length, a ciphertext that is not whole
// blocks, or a wrong key (which shows as invalid padding). The message names the cause only.
class CryptError : public Error {
 public:
  using Error::Error;
};

class CryptUtility {
 public:
  CryptUtility() = delete;

  // Key text for network message bodies; only the scripts use it.
  static const std::string& NetMsgPassWord() { return _netMsgPassWord; }
  static void SetNetMsgPassWord(std::string value) { _netMsgPassWord = std::move(value); }
  // Key text of the script container.
  static const std::string& ABPassWord() { return _abPassWord; }
  static void SetABPassWord(std::string value) { _abPassWord = std::move(value); }
  // Header name that marks a script container.
  static const std::string& LuaHeadName() { return _luaHeadName; }
  static void SetLuaHeadName(std::string value) { _luaHeadName = std::move(value); }

  // Encrypts the ASCII form of `Data` (characters outside 7-bit ASCII become '?').
  static engine::Bytes AESEncrypt(std::string_view Data, std::string_view password);
  // AES-128/192/256 by the length of `password` (16/24/32 characters), ECB, PKCS#7.
  static engine::Bytes AESEncrypt(std::span<const std::uint8_t> toEncryptArray,
                                  std::string_view password);
  static engine::Bytes AESDecrypt(std::span<const std::uint8_t> toEncryptArray,
                                  std::string_view password);
  // MD5 of the UTF-8 bytes of `text` as 32 uppercase hexadecimal digits.
  static std::string EnMD5(std::string_view text);

  // Header + ciphertext under ABPassWord; a buffer that already carries the header is returned as
  // is.
  static engine::Bytes EncryptLuaScripts(std::span<const std::uint8_t> bytes);
  // Plain bytes of a container; a buffer without the header is a plain script and returned as is.
  static engine::Bytes DecryptLuaScripts(std::span<const std::uint8_t> bytes);

  // Empties the three texts, as at process start.
  static void Reset();

 private:
  static std::string _netMsgPassWord;
  static std::string _abPassWord;
  static std::string _luaHeadName;
};

namespace crypt_detail {

// One byte per character of UTF-8 `text`: ASCII characters as themselves, any other character
// (or a byte that is not valid UTF-8) as '?'.
engine::Bytes ToAsciiBytes(std::string_view text);

// The single AES-ECB pass behind AESEncrypt/AESDecrypt, on raw key bytes and with PKCS#7
// switchable, so known-answer vectors with arbitrary key bytes and no padding can be checked.
engine::Bytes AesEcb(bool encrypt, std::span<const std::uint8_t> key,
                     std::span<const std::uint8_t> input, bool padding);

}  // namespace crypt_detail

}  // namespace hearth
