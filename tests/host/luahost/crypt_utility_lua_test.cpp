// CryptUtility from Lua: the three texts as static properties, AES and MD5 on Lua strings, the
// script container, and errors as Lua errors.
#include <gtest/gtest.h>

#include "framework/resource/crypt_utility.h"
#include "host/script_test.h"

namespace hearth {
namespace {

using testing::Snippet;

// Sixteen characters, one of the accepted AES key lengths; it serves both as a direct key and as
// the password for script containers.
constexpr const char* kKey = "0123456789abcdef";

// The three texts are static and would outlive a test, so they are reset before the boot and again
// after the base teardown.
class CryptUtilityLuaTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    CryptUtility::Reset();
    Boot();
  }
  void TearDown() override {
    ScriptTest::TearDown();
    CryptUtility::Reset();
  }
};

TEST_F(CryptUtilityLuaTest, TheTextsAreStaticPropertiesWithSetters) {
  Exec(
      "CryptUtility.LuaHeadName = 'x' CryptUtility.ABPassWord = 'ab' "
      "CryptUtility.NetMsgPassWord = 'net'");
  EXPECT_EQ(CryptUtility::LuaHeadName(), "x");
  EXPECT_EQ(CryptUtility::ABPassWord(), "ab");
  EXPECT_EQ(CryptUtility::NetMsgPassWord(), "net");
  // The change is made in C++ and read from Lua, which shows that both sides use the same stored
  // text and not a copy taken at boot.
  CryptUtility::SetLuaHeadName("from C++");
  EXPECT_EQ(Eval<std::string>("return CryptUtility.LuaHeadName"), "from C++");
  EXPECT_EQ(ErrorOf("CryptUtility.LuaHeadName = {}"),
            "test:1: bad value for 'LuaHeadName' of CryptUtility (string expected, got table)");
}

TEST_F(CryptUtilityLuaTest, ScriptContainersRoundTripForEveryLength) {
  Exec(std::string("CryptUtility.LuaHeadName = 'HEAD' CryptUtility.ABPassWord = '") + kKey + "'");
  // The lengths sit on and around the 16-byte block: empty, one byte, one below, exact, one above,
  // and many whole blocks.
  for (int length : {0, 1, 15, 16, 17, 4096}) {
    const std::string n = std::to_string(length);
    // The text is built from pairs of a zero byte and "z", plus a "q" for odd lengths, so it has
    // exactly n bytes. Padding always adds at least one byte: 17 gives 4 + 16 x 2 = 36, 16 also
    // gives 36, and 0 gives 20. A text that already starts with the header comes back unchanged,
    // so encrypting twice is harmless.
    EXPECT_TRUE(
        Eval<bool>("local plain = string.rep('\\0z', " + n + " // 2) .. string.rep('q', " + n +
                   " % 2)\n"
                   "local box = CryptUtility.EncryptLuaScripts(plain)\n"
                   "assert(box:sub(1, 4) == 'HEAD' and #box == 4 + 16 * (#plain // 16 + 1))\n"
                   "assert(CryptUtility.EncryptLuaScripts(box) == box)\n"
                   "return CryptUtility.DecryptLuaScripts(box) == plain"))
        << length;
  }
  // Without the header a text counts as plain and is returned as it is. A header with nothing
  // behind it is returned too, and not decrypted.
  EXPECT_EQ(Eval<std::string>("return CryptUtility.DecryptLuaScripts('print(1)')"), "print(1)");
  EXPECT_EQ(Eval<std::string>("return CryptUtility.DecryptLuaScripts('HEAD')"), "HEAD");
}

TEST_F(CryptUtilityLuaTest, AesAndMd5WorkOnTheStringsBytes) {
  L().SetGlobal("key", std::string(kKey));
  // The zero byte would cut a C string short and 0xFF is not valid UTF-8, so a match shows that
  // Lua strings pass through as raw bytes.
  const engine::Bytes binary = {0, 1, 2, 0xFF, 'a'};
  const engine::Bytes expected =
      CryptUtility::AESEncrypt(std::span<const std::uint8_t>(binary), kKey);
  EXPECT_EQ(Eval<engine::Bytes>("return CryptUtility.AESEncrypt('\\0\\1\\2\\255a', key)"),
            expected);
  EXPECT_TRUE(
      Eval<bool>("local s = '\\0\\1\\2\\255a' "
                 "return CryptUtility.AESDecrypt(CryptUtility.AESEncrypt(s, key), key) == s"));
  // The well-known MD5 digests of the empty text and of "abc", in upper-case hex.
  const Snippet digests[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
  };
  for (const Snippet& d : digests) {
    EXPECT_EQ(Eval<std::string>(std::string("return CryptUtility.EnMD5('") + d.code + "')"),
              d.expected);
  }
}

TEST_F(CryptUtilityLuaTest, CipherFailuresArriveAsLuaErrorsSayingWhy) {
  L().SetGlobal("key", std::string(kKey));
  // The other key in the third case has 16 characters, so it passes the length check and the
  // failure shows only in the padding after decryption.
  const Snippet cases[] = {
      {"CryptUtility.AESEncrypt('data', 'short')",
       "AES key text must have 16, 24 or 32 characters"},
      {"CryptUtility.AESDecrypt('12345', key)",
       "AES input is not a whole number of 16-byte blocks"},
      {"CryptUtility.AESDecrypt(CryptUtility.AESEncrypt('data', key), 'fedcba9876543210')",
       "AES decryption failed: wrong key or invalid padding"},
      {"CryptUtility.DecryptLuaScripts('plain script')",  // an empty header claims everything
       "AES key text must have 16, 24 or 32 characters"},
  };
  for (const Snippet& c : cases) {
    // The "test:1: " prefix means that the error carries the position of the calling script line.
    EXPECT_EQ(ErrorOf(c.code), std::string("test:1: ") + c.expected) << c.code;
  }
}

}  // namespace
}  // namespace hearth
