// LZARI streams as the classic coder writes them, round trips of many shapes, decoding in pieces,
// and damaged or cut input failing without reading past it; the "yZ" header and whole files.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "builtins/hex.h"
#include "builtins/lzari.h"
#include "builtins/yz_format.h"

namespace yorv::builtins {
namespace {

std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& ch : s) ch = (char)rng();
  return s;
}

// Text with long and short repeats, as tables and logs have.
std::string sampleText(size_t n) {
  std::mt19937 rng(3);
  const char* words[] = {"order", "customer", "12", "Warehouse", "\r\n", ";", "quantity", " ", "2013-08-06"};
  std::string s;
  while (s.size() < n) s += words[rng() % 9];
  s.resize(n);
  return s;
}

TEST(Lzari, ClassicStreams) {
  // Written by the 1989 coder with the same parameters; they pin the format both ways.
  struct Case {
    const char* in;
    const char* stream;
  } cases[] = {
      {"abc", "b0a8c200"},
      {"abcabcabcabcabcabcabcabc", "b0a8c1dad8f0"},
      {"    To be or not to be, that is the question.", // starts inside the spaces the ring holds
       "2e786711be420fd487d897c7c9962dd3482d4973ba0a0b5abcbef9e4aef1200f9e56e4564f2e48"},
  };
  for (const Case& k : cases) {
    std::string in = k.in;
    EXPECT_EQ(HexEncode(LzariEncode(in), HexCase::kLower), k.stream) << k.in;
    std::string out;
    EXPECT_EQ(LzariDecode(HexDecodePairs(k.stream), in.size(), out), 1) << k.in;
    EXPECT_EQ(out, in);
  }
}

TEST(Lzari, RoundTrips) {
  std::string inputs[] = {
      "",
      "x",
      std::string(59, 'a'), std::string(60, 'a'), std::string(61, 'a'), // around the look-ahead
      std::string(5000, ' '),                                            // the ring's preset
      std::string(70000, '\0'),
      sampleText(4096),
      randomBytes(4096, 1),
      randomBytes(100000, 2),
      sampleText(300000), // the ring wraps many times
  };
  for (const std::string& in : inputs) {
    std::string packed = LzariEncode(in);
    std::string out = "old";
    ASSERT_EQ(LzariDecode(packed, in.size(), out), 1) << in.size();
    ASSERT_EQ(out, in) << in.size();
  }
  EXPECT_EQ(LzariEncode(""), "");
  // Matches, not only the symbol model, make repeats small.
  EXPECT_LT(LzariEncode(std::string(70000, '\0')).size(), 70000u / 60 * 11 / 8); // a match of 60 in about 10 bits
  EXPECT_LT(LzariEncode(sampleText(100000)).size(), 100000u / 6);
}

TEST(Lzari, DecodesInPieces) {
  std::string in = sampleText(20000);
  std::string packed = LzariEncode(in);
  for (size_t piece : {1, 7, 500, 4096}) {
    LzariDecoder d;
    LzariDecodeStart(d, packed, in.size());
    std::string out, buf(piece, '\0');
    ptrdiff_t n;
    while ((n = LzariDecodeSome(d, buf)) > 0) out.append(buf, 0, (size_t)n);
    EXPECT_EQ(n, 0) << piece;
    EXPECT_EQ(out, in) << piece;
  }
}

TEST(Lzari, DamagedStreamsFail) {
  std::string in = sampleText(3000);
  std::string packed = LzariEncode(in);
  std::string out;
  // Every cut, down to nothing: read within what is there, and failed.
  for (size_t len = 0; len < packed.size(); ++len) {
    std::string cut = packed.substr(0, len); // its own buffer, so ASan sees any read past it
    ASSERT_EQ(LzariDecode(cut, in.size(), out), 0) << len << " of " << packed.size();
    EXPECT_TRUE(out.empty());
  }
  EXPECT_EQ(LzariDecode(packed + '\0', in.size(), out), 0) << "bytes the bits do not need";
  EXPECT_EQ(LzariDecode(packed, in.size() + 1, out), 0) << "a size past the stream";
  EXPECT_EQ(LzariDecode(packed, 0xFFFFFFFFu, out), 0);
  EXPECT_EQ(LzariDecode(LzariEncode(std::string(200, 'a')), 199, out), 0) << "a match past the size";
  EXPECT_EQ(LzariDecode("", 100, out), 0);
  EXPECT_EQ(LzariDecode("junk", 0, out), 1) << "a size of 0 reads nothing";
}

TEST(YzFormat, StoredName) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"\\My Documents\\orders.txt", "orders.txt"},
      {"/tmp/sync/sync.tmp", "sync.tmp"},
      {"a\\b/c.txt", "b/c.txt"}, // a backslash wins over a later slash
      {"plain", "plain"},
      {"dir\\", ""},
      {"\\x\\abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
  };
  for (const Case& k : cases) EXPECT_EQ(YzStoredName(k.path), k.name) << k.path;
}

TEST(YzFormat, PackAndUnpack) {
  std::string data = sampleText(10000);
  std::string file;
  ASSERT_EQ(YzPack("\\temp\\orders.dat", data, file), 1);
  ASSERT_GT(file.size(), kYzHeaderSize);
  EXPECT_EQ(file.substr(0, 2), "yZ");
  EXPECT_EQ(file.substr(kYzNameAt, kYzNameLen), std::string("orders.dat") + std::string(10, '\0'));
  EXPECT_EQ(file.substr(kYzSizeAt, 4), std::string("\x10\x27\0\0", 4)); // 10000, little-endian
  EXPECT_EQ(file.substr(kYzHeaderSize), LzariEncode(data));
  std::string out;
  EXPECT_EQ(YzUnpack(file, out), 1);
  EXPECT_EQ(out, data);

  YzHeader h;
  ASSERT_EQ(YzPack("abcdefghijklmnopqrstuvwxyz", "x", file), 1);
  ASSERT_EQ(YzReadHeader(file, h), 1);
  EXPECT_EQ(h.name, "abcdefghijklmnopqrst") << "a name of 20 has no NUL";
  EXPECT_EQ(h.size, 1u);
}

TEST(YzFormat, NotPackedAndDamaged) {
  std::string file;
  ASSERT_EQ(YzPack("t.txt", sampleText(2000), file), 1);
  std::string out = "old";
  struct Case {
    std::string file;
    int rc;
  } cases[] = {
      {"plain text", 0},
      {"", 0},
      {"Yz" + file.substr(2), 0},
      {file.substr(0, kYzHeaderSize - 1), -1}, // header cut short
      {file.substr(0, file.size() - 1), -1},
      {file.substr(0, kYzSizeAt) + std::string("\xff\xff\xff\x7f", 4) + file.substr(kYzHeaderSize), -1},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(YzUnpack(k.file, out), k.rc) << k.file.size();
    EXPECT_TRUE(out.empty());
  }
}

} // namespace
} // namespace yorv::builtins
