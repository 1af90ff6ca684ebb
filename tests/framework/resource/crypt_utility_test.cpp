/*
 * Pins AES in ECB mode with PKCS#7 padding, MD5 digests, and a script container made of a clear
 * header followed by AES ciphertext. The raw block pass is checked against published vectors, and
 * other tests lean on it: they decipher without unpadding to see the padding bytes, or encipher
 * hand-made last blocks to feed the decryptor bad padding. The container tests work through static
 * settings of CryptUtility, which outlive a test, so their fixture resets them before and after.
 * Failures arrive as CryptError, and a fragment of the message tells one cause from another.
 */
#include "framework/resource/crypt_utility.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace hearth {
namespace {

using engine::Bytes;
using engine::ToBytes;

Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  // Takes two digits at a time; the bound i + 1 < size leaves out a last unpaired digit, so "abc"
  // would give the single byte 0xAB.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(
        static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

// Key text whose characters are the bytes 0x00, 0x01, ... (all 7-bit ASCII), as FIPS-197 uses.
std::string CountingKeyText(std::size_t length) {
  std::string key;
  // The first character is NUL, so the key has to stay a std::string; passed on as a C string it
  // would end before its first character.
  for (std::size_t i = 0; i < length; ++i) key.push_back(static_cast<char>(i));
  return key;
}

// `head` is taken by value, so the caller's buffer stays as it was and can be reused in the next
// case.
Bytes Concat(Bytes head, const Bytes& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// Runs `action` and returns the CryptError message, or "" when nothing was thrown.
template <typename Action>
std::string CryptErrorOf(Action&& action) {
  // Only CryptError is turned into text. Another exception type passes through and fails the test
  // instead of being taken for a proper refusal.
  try {
    action();
  } catch (const CryptError& error) {
    return error.what();
  }
  return {};
}

// The three AES key sizes in plain ASCII, where each character gives exactly one key byte.
constexpr char kKey16[] = "0123456789abcdef";
constexpr char kKey24[] = "0123456789abcdefGHIJKLMN";
constexpr char kKey32[] = "0123456789abcdefGHIJKLMNopqrstuv";
// Of valid length, so it gets past the length check and the mismatch shows only once the padding
// is examined.
constexpr char kWrongKey16[] = "fedcba9876543210";

// SP 800-38A vectors use key bytes above 0x7F, which no key text can carry (those characters
// turn into '?'). They therefore check the raw ECB pass that AESEncrypt/AESDecrypt run, on raw
// key bytes and with padding off, since the published ciphertexts carry no padding block.
struct RawVector {
  const char* name;
  // Hex digits; the decoded length of 16, 24 or 32 bytes selects the AES variant.
  const char* key;
  const char* ciphertext;
};

// 128 digits, thus 64 bytes or four blocks. With padding off the input has to be a whole number of
// blocks.
constexpr char kSp80038aPlaintext[] =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

const RawVector kSp80038aVectors[] = {
    {"F.1.1 AES-128", "2b7e151628aed2a6abf7158809cf4f3c",
     "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
     "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
    {"F.1.3 AES-192", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"
     "ef7afd2270e2e60adce0ba2face6444e9a4b41ba738d6c72fb16691603c18e0e"},
    {"F.1.5 AES-256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"
     "b6ed21b99ca6f4f9f153e7b1beafed1d23304b7a39f9f3ff067d8d8f9e24ecc7"},
};

TEST(CryptUtilityAes, RawEcbMatchesSp80038aVectors) {
  const Bytes plaintext = FromHex(kSp80038aPlaintext);
  for (const RawVector& vector : kSp80038aVectors) {
    SCOPED_TRACE(vector.name);
    const Bytes key = FromHex(vector.key);
    const Bytes ciphertext = FromHex(vector.ciphertext);
    // The first argument chooses the direction, true to encipher and false to decipher; the last
    // one switches padding.
    EXPECT_EQ(crypt_detail::AesEcb(true, key, plaintext, false), ciphertext);
    EXPECT_EQ(crypt_detail::AesEcb(false, key, ciphertext, false), plaintext);
  }
}

// FIPS-197 keys are the bytes 00 01 02 ..., all ASCII, so these run through the public calls.
// With PKCS#7 a 16-byte block gains one full padding block, E(16 x 0x10); the published
// ciphertext must be the first block and the padding block is what encrypting nothing yields.
struct TextKeyVector {
  const char* name;
  // Counted in bytes and fed to CountingKeyText, so the key itself need not be listed.
  std::size_t key_length;
  const char* ciphertext;
};

constexpr char kFips197Plaintext[] = "00112233445566778899aabbccddeeff";

const TextKeyVector kFips197Vectors[] = {
    {"C.1 AES-128", 16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"C.2 AES-192", 24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"C.3 AES-256", 32, "8ea2b7ca516745bfeafc49904b496089"},
};

TEST(CryptUtilityAes, PaddedEncryptionMatchesFips197Vectors) {
  const Bytes plaintext = FromHex(kFips197Plaintext);
  for (const TextKeyVector& vector : kFips197Vectors) {
    SCOPED_TRACE(vector.name);
    const std::string key = CountingKeyText(vector.key_length);
    // ECB enciphers each block on its own, without regard to its neighbours. The padding block
    // obtained from empty input is therefore the same one that follows the plaintext block, and
    // can simply be appended to the published ciphertext.
    const Bytes padding_block = CryptUtility::AESEncrypt(Bytes{}, key);
    ASSERT_EQ(padding_block.size(), 16u);
    const Bytes expected = Concat(FromHex(vector.ciphertext), padding_block);

    EXPECT_EQ(CryptUtility::AESEncrypt(plaintext, key), expected);
    EXPECT_EQ(CryptUtility::AESDecrypt(expected, key), plaintext);
  }
}

TEST(CryptUtilityAes, RoundTripsEveryLengthAndKeySize) {
  for (const char* key : {kKey16, kKey24, kKey32}) {
    // Nothing, one byte, both sides of a block boundary, the boundary itself, and a run of many
    // blocks.
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 4096u}) {
      SCOPED_TRACE(std::string(key).size());
      SCOPED_TRACE(length);
      Bytes plain(length);
      // Gives 3, 10, 17 and so on, cut to eight bits. As 7 is odd the pattern repeats only after
      // 256 bytes, so neighbouring blocks differ and a swapped or repeated block would show.
      for (std::size_t i = 0; i < length; ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 3);
      const Bytes cipher = CryptUtility::AESEncrypt(plain, key);
      // Padding is added even to whole blocks: 15 bytes give 16, but 16 bytes give 32.
      EXPECT_EQ(cipher.size(), 16 * (length / 16 + 1));
      EXPECT_EQ(CryptUtility::AESDecrypt(cipher, key), plain);
    }
  }
}

TEST(CryptUtilityAes, PaddingFollowsPkcs7) {
  // Deciphered without unpadding (the raw pass is pinned by the vectors above), the ciphertext
  // shows the plain bytes followed by 1 to 16 bytes that each hold the count.
  const Bytes key = ToBytes(kKey16);
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u}) {
    SCOPED_TRACE(length);
    // Parentheses make this `length` copies of 0xA5, a value outside the padding range of 1 to 16,
    // so data cannot pass for padding.
    const Bytes plain(length, 0xA5);
    // Runs from 1 to 16 and is never 0: length 15 gives 1, 17 gives 15, and both 0 and 16 give 16.
    const std::size_t count = 16 - length % 16;
    const Bytes expected = Concat(plain, Bytes(count, static_cast<std::uint8_t>(count)));
    EXPECT_EQ(crypt_detail::AesEcb(false, key, CryptUtility::AESEncrypt(plain, kKey16), false),
              expected);
  }
}

// One '?' stands for a whole character, not for each of its bytes. The rule is checked on the
// conversion alone and again through the text overload of AESEncrypt, which must agree with the
// byte overload on the ASCII form.
TEST(CryptUtilityAes, TextOutsideAsciiEncryptsQuestionMarks) {
  struct Case {
    const char* text;
    const char* ascii;
  };
  // The literal holding \xFF is split because a hex escape swallows every hex digit after it, and
  // the 'b' would become part of the number.
  const Case cases[] = {
      {"plain", "plain"},
      {"h\xC3\xA9llo", "h?llo"},           // two-byte character
      {"\xE4\xBD\xA0\xE5\xA5\xBD", "??"},  // two three-byte characters
      {"x\xF0\x9F\x98\x80y", "x?y"},       // four-byte character
      {"a\xFF"
       "b",
       "a?b"},        // byte that is not UTF-8
      {"\xC3", "?"},  // truncated sequence
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ascii);
    EXPECT_EQ(crypt_detail::ToAsciiBytes(c.text), ToBytes(c.ascii));
    EXPECT_EQ(CryptUtility::AESEncrypt(std::string_view(c.text), kKey16),
              CryptUtility::AESEncrypt(ToBytes(c.ascii), kKey16));
  }
}

TEST(CryptUtilityAes, KeyTextCountsCharactersNotBytes) {
  // Sixteen two-byte characters: a valid AES-128 key text equal to sixteen '?'.
  std::string key;
  // These are 32 bytes, which would also be a valid key length. Counting bytes would thus raise no
  // error and pick AES-256; only the comparison with sixteen '?' tells the two apart.
  for (int i = 0; i < 16; ++i) key += "\xD0\xB6";
  const Bytes plain = ToBytes("key characters");
  EXPECT_EQ(CryptUtility::AESEncrypt(plain, key),
            CryptUtility::AESEncrypt(plain, std::string(16, '?')));
}

TEST(CryptUtilityAes, KeyTextOfWrongLengthIsRejected) {
  const Bytes plain = ToBytes("data");
  // Well-formed ciphertext leaves the key text as the sole reason for AESDecrypt to refuse.
  const Bytes cipher = CryptUtility::AESEncrypt(plain, kKey16);
  // Zero, the neighbours of the three valid lengths, and twice the largest; none is rounded, cut
  // or filled up to a valid size.
  for (std::size_t length : {0u, 1u, 15u, 17u, 23u, 25u, 31u, 33u, 64u}) {
    SCOPED_TRACE(length);
    const std::string key(length, 'k');
    EXPECT_NE(CryptErrorOf([&] { CryptUtility::AESEncrypt(plain, key); }).find("16, 24 or 32"),
              std::string::npos);
    EXPECT_NE(CryptErrorOf([&] { CryptUtility::AESDecrypt(cipher, key); }).find("16, 24 or 32"),
              std::string::npos);
  }
}

TEST(CryptUtilityAes, MalformedCiphertextIsRejectedWithItsCause) {
  // The text is exactly 32 bytes, so its padding fills a third block of its own and can be cut off
  // cleanly in a case below.
  const Bytes cipher =
      CryptUtility::AESEncrypt(ToBytes("thirty-two bytes of plain text!!"), kKey16);
  ASSERT_EQ(cipher.size(), 48u);
  struct Case {
    const char* name;
    Bytes ciphertext;
    const char* key;
    const char* cause;
  };
  // Without the padding block the text's own end is read as padding: its last byte '!' is 33,
  // above the limit of 16. A wrong key is noticed only because the last block deciphers to bad
  // padding, so that message covers both causes. The lengths 47 and 49 fail on block size instead.
  const Case cases[] = {
      {"wrong key", cipher, kWrongKey16, "wrong key or invalid padding"},
      {"padding block dropped", Bytes(cipher.begin(), cipher.begin() + 32), kKey16,
       "wrong key or invalid padding"},
      {"one byte short", Bytes(cipher.begin(), cipher.end() - 1), kKey16,
       "not a whole number of 16-byte blocks"},
      {"one byte over", Concat(cipher, {0x00}), kKey16, "not a whole number of 16-byte blocks"},
      {"empty", Bytes{}, kKey16, "empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message =
        CryptErrorOf([&] { CryptUtility::AESDecrypt(c.ciphertext, c.key); });
    EXPECT_NE(message.find(c.cause), std::string::npos) << message;
  }
}

// The last byte is the count and that many bytes at the end must all equal it. 0x11 is 17, more
// than a block holds; in the final case the count 2 requires 02 02 but finds 03 02.
TEST(CryptUtilityAes, InvalidPaddingBytesAreRejected) {
  const Bytes key = ToBytes(kKey16);
  struct Case {
    const char* name;
    const char* last_block;
    bool valid;
  };
  const Case cases[] = {
      {"full padding block", "10101010101010101010101010101010", true},
      {"one padding byte", "41414141414141414141414141414101", true},
      {"count zero", "41414141414141414141414141414100", false},
      {"count above block", "41414141414141414141414141414111", false},
      {"inconsistent bytes", "41414141414141414141414141410302", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Enciphered with padding off, so AESDecrypt gets back exactly the block listed in the case
    // and judges its bytes as padding.
    const Bytes cipher = crypt_detail::AesEcb(true, key, FromHex(c.last_block), false);
    const std::string message = CryptErrorOf([&] { CryptUtility::AESDecrypt(cipher, kKey16); });
    // An empty message means that nothing was thrown, which is how acceptance is told from
    // refusal.
    EXPECT_EQ(message.empty(), c.valid) << message;
  }
}

struct Md5Case {
  const char* text;
  const char* digest;
};

// Strings are compared exactly, so a correct digest in lowercase would fail.
TEST(CryptUtilityMd5, MatchesRfc1321SuiteInUppercase) {
  const Md5Case cases[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
       "0",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
      // Hashes the UTF-8 bytes, not an ASCII form.
      {"h\xC3\xA9llo", "BE50E8478CF24FF3595BC7307FB91B50"},
  };
  for (const Md5Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CryptUtility::EnMD5(c.text), c.digest);
  }
}

constexpr char kHeader[] = "HEARTHLUA";
// sizeof counts the terminating NUL, hence the subtraction: nine characters.
constexpr std::size_t kHeaderSize = sizeof(kHeader) - 1;

// ABPassWord serves as the AES key of the containers and LuaHeadName as their leading marker. Both
// are read when a container is built or opened, so a test may change them between calls.
class CryptUtilityScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    CryptUtility::Reset();
    CryptUtility::SetLuaHeadName(kHeader);
    CryptUtility::SetABPassWord(kKey16);
  }
  void TearDown() override { CryptUtility::Reset(); }
};

TEST_F(CryptUtilityScripts, TextsAreKeptUntilReset) {
  // Differs from the ABPassWord text, so a mix-up of the two stored values would show.
  CryptUtility::SetNetMsgPassWord(kKey24);
  EXPECT_EQ(CryptUtility::NetMsgPassWord(), kKey24);
  EXPECT_EQ(CryptUtility::ABPassWord(), kKey16);
  EXPECT_EQ(CryptUtility::LuaHeadName(), kHeader);
  CryptUtility::Reset();
  EXPECT_EQ(CryptUtility::NetMsgPassWord(), "");
  EXPECT_EQ(CryptUtility::ABPassWord(), "");
  EXPECT_EQ(CryptUtility::LuaHeadName(), "");
}

TEST_F(CryptUtilityScripts, ContainerRoundTripsAndHasTheDocumentedLayout) {
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 4096u}) {
    SCOPED_TRACE(length);
    Bytes script(length, 'x');
    const Bytes container = CryptUtility::EncryptLuaScripts(script);
    // For 16 bytes of script this is 9 + 32 = 41: the header is neither enciphered nor padded, and
    // no length field follows it.
    ASSERT_EQ(container.size(), kHeaderSize + 16 * (length / 16 + 1));
    EXPECT_EQ(Bytes(container.begin(), container.begin() + kHeaderSize), ToBytes(kHeader));
    EXPECT_EQ(Bytes(container.begin() + kHeaderSize, container.end()),
              CryptUtility::AESEncrypt(script, kKey16));
    EXPECT_EQ(CryptUtility::DecryptLuaScripts(container), script);
  }
}

TEST_F(CryptUtilityScripts, SixteenByteScriptGivesHeaderPlusTwoBlocks) {
  EXPECT_EQ(CryptUtility::EncryptLuaScripts(ToBytes("print('hello!!')")).size(), kHeaderSize + 32);
}

TEST_F(CryptUtilityScripts, EncryptingTwiceEqualsEncryptingOnce) {
  // The second call finds the header on a longer buffer and hands it back as it is, so a build
  // step may run over its own output without wrapping it twice.
  const Bytes once = CryptUtility::EncryptLuaScripts(ToBytes("return 42"));
  EXPECT_EQ(CryptUtility::EncryptLuaScripts(once), once);
}

// A buffer counts as a container only if it begins with the header and is longer than it. Anything
// else passes through without an error, which lets plain and encrypted scripts share one loading
// path.
TEST_F(CryptUtilityScripts, BuffersWithoutHeaderAreReturnedUnchanged) {
  const Bytes cases[] = {
      ToBytes("local x = 1\nreturn x\n"),
      ToBytes(kHeader),                     // exactly the header: not longer than it
      ToBytes("HEARTH"),                    // shorter than the header
      ToBytes("hEARTHLUA and more bytes"),  // header differs in one letter
      Bytes{},
  };
  for (const Bytes& buffer : cases) {
    SCOPED_TRACE(engine::ToString(buffer));
    EXPECT_EQ(CryptUtility::DecryptLuaScripts(buffer), buffer);
  }
}

TEST_F(CryptUtilityScripts, BufferOfHeaderSizeIsEncryptedEvenWhenItIsTheHeader) {
  // Nine bytes are not longer than the header, so they are taken for plain script and padded to a
  // single block.
  const Bytes container = CryptUtility::EncryptLuaScripts(ToBytes(kHeader));
  EXPECT_EQ(container.size(), kHeaderSize + 16);
  EXPECT_EQ(CryptUtility::DecryptLuaScripts(container), ToBytes(kHeader));
}

// The header alone decides. Here the four bytes " = 1" behind it are treated as ciphertext and
// fail on their length; the script is not handed back as plain text.
TEST_F(CryptUtilityScripts, PlainScriptStartingWithHeaderFailsToDecrypt) {
  const std::string message =
      CryptErrorOf([] { CryptUtility::DecryptLuaScripts(ToBytes("HEARTHLUA = 1")); });
  EXPECT_NE(message.find("16-byte blocks"), std::string::npos) << message;
}

TEST_F(CryptUtilityScripts, ContainerNeedsTheKeyTextItWasBuiltWith) {
  const Bytes container = CryptUtility::EncryptLuaScripts(ToBytes("return 'secret'"));
  // The container records nothing about its key. An empty key text is refused for its length,
  // whereas the wrong one of proper length below gets as far as the padding.
  CryptUtility::SetABPassWord("");
  EXPECT_NE(CryptErrorOf([&] { CryptUtility::DecryptLuaScripts(container); }).find("16, 24 or 32"),
            std::string::npos);
  CryptUtility::SetABPassWord(kWrongKey16);
  EXPECT_NE(CryptErrorOf([&] { CryptUtility::DecryptLuaScripts(container); }).find("padding"),
            std::string::npos);
}

// Every buffer starts with an empty header, so length alone decides: zero bytes are not longer
// than it and get encrypted, while the resulting 16 bytes already pass for a container. "return 1"
// is then deciphered too, and its 8 bytes are no whole block.
TEST_F(CryptUtilityScripts, EmptyHeaderMakesEveryNonEmptyBufferAContainer) {
  CryptUtility::SetLuaHeadName("");
  EXPECT_EQ(CryptUtility::DecryptLuaScripts(Bytes{}), Bytes{});
  const Bytes container = CryptUtility::EncryptLuaScripts(Bytes{});
  EXPECT_EQ(container, CryptUtility::AESEncrypt(Bytes{}, kKey16));
  EXPECT_EQ(CryptUtility::EncryptLuaScripts(container), container);
  EXPECT_EQ(CryptUtility::DecryptLuaScripts(container), Bytes{});
  EXPECT_FALSE(CryptErrorOf([] { CryptUtility::DecryptLuaScripts(ToBytes("return 1")); }).empty());
}

TEST_F(CryptUtilityScripts, HeaderIsComparedAsAsciiText) {
  // Bytes above 0x7F read as '?', so they match a '?' in the header name.
  CryptUtility::SetLuaHeadName("L?A");
  Bytes container = CryptUtility::EncryptLuaScripts(ToBytes("return 1"));
  // Overwrites the '?' of the header; the ciphertext starts at index 3 and stays untouched.
  container[1] = 0xE9;
  EXPECT_EQ(CryptUtility::DecryptLuaScripts(container), ToBytes("return 1"));

  // A header name outside ASCII is written in its ASCII form and recognised in that form.
  CryptUtility::SetLuaHeadName(
      "L\xC3\xBC"
      "A");
  container = CryptUtility::EncryptLuaScripts(ToBytes("return 2"));
  // The two-byte character became one '?', so the written header is three bytes long although the
  // name was set with four. Its length has to be taken from the ASCII form, or the ciphertext
  // would be cut at the wrong place.
  EXPECT_EQ(Bytes(container.begin(), container.begin() + 3), ToBytes("L?A"));
  EXPECT_EQ(CryptUtility::EncryptLuaScripts(container), container);
  EXPECT_EQ(CryptUtility::DecryptLuaScripts(container), ToBytes("return 2"));
}

}  // namespace
}  // namespace hearth
