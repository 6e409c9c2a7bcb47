// MD5 against RFC 1321's vectors and in pieces; AES-128 ECB against FIPS-197 and SP 800-38A,
// the key made from a text, encrypt$'s padding and hex form and back; the one-byte XOR.
#include <gtest/gtest.h>

#include <string>

#include "builtins/cipher.h"
#include "builtins/digest.h"
#include "builtins/hex.h"

namespace yorv::builtins {
namespace {

// Each input goes through Md5Hex in one call and must match the lower-case hex digest. The cases
// include the empty input and an 80-byte input, which is longer than one 64-byte MD5 block.
TEST(Md5, Rfc1321Vectors) {
  struct Case {
    const char* in;
    const char* hex;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& k : cases) EXPECT_EQ(Md5Hex(k.in), k.hex) << k.in;
}

// The eight 10-byte pieces join into the 80-digit input of the last vector. The streamed digest
// must therefore equal that vector's one-call digest, whatever the piece boundaries.
TEST(Md5, PrefixAndPiecesMakeOneDigest) {
  Md5 m;
  // Md5Start returns 1 when the state is ready to take pieces.
  ASSERT_EQ(Md5Start(m), 1);
  Md5Add(m, "1234567890");
  // Seven more pieces follow the first, for eight pieces and 80 bytes in all.
  for (int i = 0; i < 7; ++i) Md5Add(m, "1234567890");
  EXPECT_EQ(Md5HexEnd(m), "57edf4a22be3c955ac49da2e2107b67a");
  // Md5HexEnd ends the state. A second call without a new Md5Start gives an empty string, not the
  // digest of nothing.
  EXPECT_EQ(Md5HexEnd(m), "") << "an ended digest is not started";
}

// Turns a hex text into a raw key through AesSetKey. It uses EXPECT rather than ASSERT because
// gtest's fatal assertions can only be used in functions that return void.
AesKey rawKey(const char* hex) {
  AesKey k;
  EXPECT_EQ(AesSetKey(k, HexDecodePairs(hex)), 1);
  return k;
}

// Each case checks one published key, plain text and cipher text, and the multi-block case is
// handled in a single AesEcb call.
TEST(Aes, PublishedEcbVectors) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  } cases[] = {
      // FIPS-197 appendix C.1
      {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69C4E0D86A7B0430D8CDB78070B4C55A"},
      // SP 800-38A F.1.1, four blocks in one call
      {"2b7e151628aed2a6abf7158809cf4f3c",
       "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
       "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710",
       "3AD77BB40D7A3660A89ECAF32466EF97F5D3D58503B9699DE785895A96FDBAAF"
       "43B1CD7F598ECE23881B00E3ED0306887B0C785E27E8AD3F8223207104725DD4"},
  };
  // Each case encrypts in place, compares the upper-case hex, then decrypts the same buffer and
  // must get the plain text back. Both directions therefore run over the same span.
  for (const Case& k : cases) {
    AesKey key = rawKey(k.key);
    std::string data = HexDecodePairs(k.plain);
    // The span views the string's own storage, so AesEcb changes data itself rather than a
    // separate buffer.
    std::span bytes((uint8_t*)data.data(), data.size());
    ASSERT_EQ(AesEcb(key, bytes, AesDirection::kEncrypt), 1);
    EXPECT_EQ(HexEncode(data, HexCase::kUpper), k.cipher);
    ASSERT_EQ(AesEcb(key, bytes, AesDirection::kDecrypt), 1);
    EXPECT_EQ(data, HexDecodePairs(k.plain));
  }
}

// AesSetKey repeats a short text to fill 16 bytes: "abc" gives five copies and one more 'a'. It
// cuts a longer text after 16 bytes. An empty text returns 0.
TEST(Aes, KeyTextRepeats) {
  AesKey k;
  // On a fresh key an empty text fails and leaves set false.
  EXPECT_EQ(AesSetKey(k, ""), 0);
  EXPECT_FALSE(k.set);
  ASSERT_EQ(AesSetKey(k, "abc"), 1);
  EXPECT_EQ(std::string(k.bytes.begin(), k.bytes.end()), "abcabcabcabcabca");
  ASSERT_EQ(AesSetKey(k, "0123456789abcdefXYZ"), 1);
  EXPECT_EQ(std::string(k.bytes.begin(), k.bytes.end()), "0123456789abcdef");
  EXPECT_EQ(AesSetKey(k, ""), 0);
  EXPECT_EQ(std::string(k.bytes.begin(), k.bytes.end()), "0123456789abcdef") << "an empty text keeps the key";
}

// The plain text is padded with NULs to a multiple of 32 bytes before encryption. So 5 bytes and
// 32 bytes both give 64 hex digits, 33 bytes give 128 digits, and an empty text gives an empty
// result.
TEST(Aes, EncryptPadsTo32BytesAsHex) {
  AesKey k;
  ASSERT_EQ(AesSetKey(k, "secret"), 1);
  // "hello" and 27 NULs under the key "secretsecretsecr", by an independent AES-128-ECB.
  std::string hex = AesEncryptHex(k, "hello");
  EXPECT_EQ(hex, "778EABEBC296E9F2C87A7D5BFDDE124195146C31CF1109CC60997A0A36AAEEDA");
  EXPECT_EQ(AesDecryptHex(k, hex), "hello");
  EXPECT_EQ(AesDecryptHex(k, hex + "7"), "hello") << "an odd last digit is dropped";
  EXPECT_EQ(AesEncryptHex(k, std::string(32, 'x')).size(), 64u);
  EXPECT_EQ(AesEncryptHex(k, std::string(33, 'x')).size(), 128u);
  EXPECT_EQ(AesEncryptHex(k, ""), "");
  std::string text(40, 'y');
  EXPECT_EQ(AesDecryptHex(k, AesEncryptHex(k, text)), text);
  // The first 32 hex digits are the first 16-byte block, and ECB lets that block decrypt alone.
  // The result is "hello" without the NULs of the padding.
  EXPECT_EQ(AesDecryptHex(k, hex.substr(0, 32)), "hello") << "blocks decrypt on their own";
  // A cipher text cut inside a block is completed with NULs, not read past.
  EXPECT_LE(AesDecryptHex(k, hex.substr(0, 20)).size(), 16u);
}

// With a key never set, encryption is a plain upper-case hex dump. Decryption decodes the pairs
// and ends at the first NUL, so "6869006A" gives "hi" and the trailing 6A is lost.
TEST(Aes, WithoutKeyTextPassesAsHex) {
  AesKey none;
  EXPECT_EQ(AesEncryptHex(none, "hello"), "68656C6C6F");
  EXPECT_EQ(AesDecryptHex(none, "68656C6C6F"), "hello");
  EXPECT_EQ(AesDecryptHex(none, "6869006A"), "hi");
}

// Each byte is XORed with the key byte: 'a' (0x61) with 0x05 gives 0x64, 'd'. Applying the same
// key twice restores the text.
TEST(Xor, OneByteScramble) {
  EXPECT_EQ(XorScramble("abc", 0x05), "dgf");
  EXPECT_EQ(XorScramble(XorScramble("Pass word", 0x7F), 0x7F), "Pass word");
  EXPECT_EQ(XorScramble(std::string("ab\0cd", 5), 0x05), "dg") << "stops at the first NUL";
  EXPECT_EQ(XorScramble("ab\x05" "cd", 0x05), "dg") << "the key byte itself would give a NUL";
}

} // namespace
} // namespace yorv::builtins
