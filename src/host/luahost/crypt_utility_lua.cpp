/*
 * Opens CryptUtility to Lua: AES on byte strings, MD5, and packing and unpacking of script
 * containers. Thin wrappers give Lua one plain signature per operation, and the key texts and
 * header name are class-wide properties.
 */
#include "framework/resource/crypt_utility.h"
#include "host/luahost/luahost_lua.h"
#include "lua/class.h"

namespace hearth {

namespace {
// Lua strings are byte strings, so the text and byte forms of AESEncrypt are one function that
// encrypts the string's bytes as they are.
engine::Bytes AESEncrypt(const engine::Bytes& data, std::string_view password) {
  // The explicit span selects the form that takes bytes, so embedded zeros and text that is not
  // UTF-8 go in unchanged.
  return CryptUtility::AESEncrypt(std::span<const std::uint8_t>(data), password);
}
// The password comes from the caller; the wrapper does not fall back on NetMsgPassWord or
// ABPassWord.
engine::Bytes AESDecrypt(const engine::Bytes& data, std::string_view password) {
  return CryptUtility::AESDecrypt(data, password);
}
// Takes no password, unlike the AES pair above.
engine::Bytes EncryptLuaScripts(const engine::Bytes& bytes) {
  return CryptUtility::EncryptLuaScripts(bytes);
}
engine::Bytes DecryptLuaScripts(const engine::Bytes& bytes) {
  return CryptUtility::DecryptLuaScripts(bytes);
}
}  // namespace

// The properties are static, so a value set by one script holds for all later users. PKCS#7 adds 1
// to 16 bytes: 5 bytes of data encrypt to 16, and 16 bytes to 32.
void RegisterCryptUtilityScript(lua::State& state, engine::Engine&) {
  using C = CryptUtility;
  lua::Class<C>(state, "CryptUtility",
                "AES and MD5, and the encrypted script container (header name + ciphertext)")
      .StaticProperty("NetMsgPassWord", &C::NetMsgPassWord, &C::SetNetMsgPassWord,
                      "key text for network message bodies (16, 24 or 32 characters)")
      .StaticProperty("ABPassWord", &C::ABPassWord, &C::SetABPassWord,
                      "key text of the script container")
      .StaticProperty("LuaHeadName", &C::LuaHeadName, &C::SetLuaHeadName,
                      "header name that marks a script container")
      .Static("AESEncrypt", &AESEncrypt, {"data", "password"},
              "AES-ECB with PKCS#7 of the string's bytes; the key's length picks AES-128/192/256; "
              "a bad key raises an error")
      .Static("AESDecrypt", &AESDecrypt, {"data", "password"},
              "the plain bytes; a wrong key or a broken ciphertext raises an error")
      .Static("EnMD5", &C::EnMD5, {"text"}, "the MD5 digest as 32 uppercase hex digits")
      .Static("EncryptLuaScripts", &EncryptLuaScripts, {"bytes"},
              "a script container; a container is returned unchanged")
      .Static("DecryptLuaScripts", &DecryptLuaScripts, {"bytes"},
              "the plain script; bytes without the header are returned unchanged");
}

}  // namespace hearth
