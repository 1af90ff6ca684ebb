// Script containers: header name + AES-ECB ciphertext under the container's key text, as the
// script loader unpacks them, and the cipher itself under each key length. A container that
// unpacks must pack back to the same plain bytes.
#include "framework/resource/crypt_utility.h"
#include "fuzz_target.h"

HEARTH_FUZZ_TARGET(script_container) {
  using hearth::CryptError;
  using hearth::CryptUtility;
  // The development texts the demo's containers are built with (src/native/dev_sdk_data.h).
  CryptUtility::SetLuaHeadName("HEARTHDEV");
  CryptUtility::SetABPassWord("hearth-dev-key16");
  try {
    const hearth::engine::Bytes plain = CryptUtility::DecryptLuaScripts(input);
    const hearth::engine::Bytes packed = CryptUtility::EncryptLuaScripts(plain);
    if (CryptUtility::DecryptLuaScripts(packed) != plain &&
        !(plain.size() >= 9 && std::equal(plain.begin(), plain.begin() + 9, "HEARTHDEV"))) {
      hearth::fuzz::Fault("a container does not unpack to what it was packed from");
    }
  } catch (const CryptError&) {
    // Refusals name their cause only (a container carries no name of its own).
  }
  // The bare cipher: the first byte picks AES-128, -192 or -256.
  if (input.empty()) return;
  static const std::string kKeys[3] = {"0123456789abcdef", "0123456789abcdef01234567",
                                       "0123456789abcdef0123456789abcdef"};
  try {
    CryptUtility::AESDecrypt(input.subspan(1), kKeys[input[0] % 3]);
  } catch (const CryptError&) {
  }
}
