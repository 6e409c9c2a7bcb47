// The bundle container: layout of new containers, block allocation at its edges, names, the
// directory, write buffer, the three layouts read, damaged input, and memory files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bundle/container.h"
#include "bundle/search.h"
#include "bundle/wildcard.h"
#include "host/log.h"
#include "platform/file.h"
#include "test_support.h"

namespace yorv {
namespace {

using namespace bundle;

// Entry 1 of a container with L = 54 and the link of block b when T = 15360.
constexpr size_t kEntry1 = 64;
// Within entry 1, the 4-byte size follows the 54-byte name, and the 2-byte first block follows the
// size.
constexpr size_t kSizeField = kEntry1 + 54;
constexpr size_t kFirstField = kEntry1 + 58;
// A new container reserves 25 blocks of 3072 bytes, which is 76800 bytes.
constexpr size_t kNewSize = 25 * 3072;
// Links are 2-byte block numbers in a table that starts at T, one per block, so block 25's link
// sits at 15360 + 50.
size_t linkAt(int b) { return 15360 + 2 * (size_t)b; }

// Reads four bytes at `at` as a little-endian unsigned value.
uint32_t get32(const std::string& s, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | (uint8_t)s[at + i];
  return v;
}
// Reads a little-endian signed 16-bit field, so the bytes 0xFF 0xFF read as -1.
int16_t get16(const std::string& s, size_t at) { return (int16_t)((uint8_t)s[at] | (uint8_t)s[at + 1] << 8); }
void put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = (char)(v >> (8 * i));
}
// Writes the low byte first, matching get16.
void put16(std::string& s, size_t at, int16_t v) {
  s[at] = (char)(v & 0xFF);
  s[at + 1] = (char)((uint16_t)v >> 8);
}

// Produces deterministic letters that differ by seed, so a misplaced or stale block shows up when
// compared.
std::string pattern(size_t n, int seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = (char)('a' + (i * 7 + seed) % 26);
  return s;
}

// A "0107" container of f reserved blocks with only its header written.
std::string image0107(uint32_t f, uint32_t t, int16_t l = 54, std::string_view version = "0107") {
  // The header is laid out like an entry: the mark, F at 12, L at 20, T at 54, -1 at 58 and the
  // version at 60. Everything else stays zero.
  std::string img((size_t)f * 3072, '\0');
  img.replace(0, 7, "bdb-bdb");
  put32(img, 12, f);
  put16(img, 20, l);
  put32(img, 54, t);
  put16(img, 58, -1);
  img.replace(60, 4, version);
  return img;
}

// A packed ("bdb-mem") container holding the files given, data after the entry list.
std::string packedImage(const std::vector<std::pair<std::string, std::string>>& files) {
  // Entry 0 is the header, so the count is one more than the number of files.
  uint32_t count = (uint32_t)files.size() + 1;
  std::string img(count * 66, '\0');
  img.replace(0, 7, "bdb-mem");
  put32(img, 58, count);
  for (size_t i = 0; i < files.size(); ++i) {
    size_t at = (i + 1) * 66;
    img.replace(at, files[i].first.size(), files[i].first);
    // Each entry records its data offset, which is the image length just before that file's data
    // is appended, and then its length.
    put32(img, at + 54, (uint32_t)img.size());
    put32(img, at + 58, (uint32_t)files[i].second.size());
    img += files[i].second;
  }
  return img;
}

// Each test gets a container path under its root, and TearDown closes whatever bundle is still
// open.
class BundleTest : public test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    path = root + "/t.bdb";
  }
  void TearDown() override {
    BundleClose(c->bundle);
    ContextTest::TearDown();
  }
  // As the tests use it, mode 1 creates a missing container, 0 opens an existing one for writing,
  // and 2 opens it read-only.
  int open(int mode = 0, int maxOpen = kMaxOpenFiles) { return BundleOpen(c->bundle, path, mode, maxOpen, 0); }
  void reopen(int mode = 0) {
    BundleClose(c->bundle);
    ASSERT_EQ(open(mode), 1);
  }
  void host(const std::string& bytes) { ASSERT_TRUE(platform::WriteFileAtomic(path, bytes)); }
  std::string host() {
    std::string s;
    platform::ReadFile(path, s);
    return s;
  }
  // Returns 1 only when both the open and the write succeeded.
  int put(std::string_view name, const std::string& data) {
    int h = BundleFileOpen(c->bundle, name, kModeWrite, 0);
    int ok = h >= 0 && BundleFileWrite(c->bundle, h, data.data(), data.size());
    BundleFileClose(c->bundle, h);
    return ok;
  }
  std::string get(std::string_view name) {
    std::string s;
    BundleReadWhole(c->bundle, name, s);
    return s;
  }
  std::vector<std::string> names(std::string_view pat = "*") {
    std::vector<std::string> out;
    std::string n;
    for (int ok = BundleFindFirst(c->bundle, pat, n); ok; ok = BundleFindNext(c->bundle, n)) out.push_back(n);
    return out;
  }
  // This is the file that fatal and open messages go to while c->log.flags includes kLogFile.
  std::string log() {
    std::string s;
    platform::ReadFile(platform::DevicePath("\\temp\\Yorv.log"), s);
    return s;
  }
  std::string path;
};

TEST_F(BundleTest, CreatesContainerWithHeaderOnlyAndReopensIt) {
  // The last argument, 77, is stored in the header at offset 16.
  ASSERT_EQ(BundleOpen(c->bundle, path, 1, kMaxOpenFiles, 77), 1);
  EXPECT_EQ(open(), 1) << "a second open does nothing";
  BundleClose(c->bundle);
  std::string img = host();
  ASSERT_EQ(img.size(), kNewSize);
  EXPECT_EQ(img.substr(0, 8), std::string("bdb-bdb\0", 8));
  EXPECT_EQ(get32(img, 12), 25u);
  EXPECT_EQ(get32(img, 16), 77u);
  EXPECT_EQ(get16(img, 20), 54);
  EXPECT_EQ(get32(img, 54), 15360u);
  EXPECT_EQ(get16(img, 58), -1);
  EXPECT_EQ(img.substr(60, 4), "0107");
  // Only the 64-byte header is written, so the directory and the link table read as zeros.
  EXPECT_EQ(img.find_first_not_of('\0', 64), std::string::npos);
  ASSERT_EQ(open(), 1);
  // With 64-byte entries, 15360 / 64 - 1 = 239 entries fit before T, and (76800 - 15360) / 2 =
  // 30720 links fit after it.
  EXPECT_EQ(c->bundle.capacity, 239);
  EXPECT_EQ(c->bundle.linkLimit, 30720);
}

TEST_F(BundleTest, OpenResultsForMissingDamagedAndForeignFiles) {
  c->log.flags = kLogFile;
  // Modes 0 and 2 never create a missing file. Both return 0 and log one line each.
  EXPECT_EQ(open(0), 0);
  EXPECT_EQ(open(2), 0);
  EXPECT_FALSE(platform::FileExists(path));
  EXPECT_EQ(log(), "Unable to open BDB\nUnable to open BDB\n");

  // The image is cut below F * 3072 bytes.
  std::string truncated = image0107(25, 15360);
  truncated.resize(20000);
  std::string noF = image0107(25, 15360);
  put32(noF, 12, 0);
  // The version at 60 is replaced, and 0104 goes where the old layout keeps its version, at 26.
  std::string oldWrongVersion = image0107(3, 6144, 54, "none");
  oldWrongVersion.replace(26, 4, "0104");
  // A count of zero means not even the header entry is listed.
  std::string packedEmpty = packedImage({});
  put32(packedEmpty, 58, 0);
  // A count of 100 asks for 6600 bytes of entries, in a file far shorter.
  std::string packedLong = packedImage({{"a", "x"}});
  put32(packedLong, 58, 100);
  // Entry 1's data offset is moved to 1000, past the end of the image.
  std::string packedFar = packedImage({{"a", "x"}});
  put32(packedFar, 66 + 58, 1000);
  const struct {
    const char* what;
    std::string bytes;
    int rc;
  } cases[] = {
      {"shorter than a header", "bdb-bdb", -1},
      {"no mark", std::string(kNewSize, 'x'), -1},
      {"unknown version", image0107(25, 15360, 54, "0108"), -2},
      {"old layout, wrong version", oldWrongVersion, -2},
      {"L 0 means 54", image0107(25, 15360, 0), 1},
      {"L below 54: entry 1 would overlap the header", image0107(25, 15360, 53), -2},
      {"L beyond any sane name", image0107(25, 15360, 300), -2},
      {"F 0", noF, -2},
      {"T inside the header", image0107(25, 64), -2},
      {"T past the reserved blocks", image0107(5, 5 * 3072), -2},
      {"file shorter than F blocks", truncated, -2},
      {"packed, no entries", packedEmpty, -2},
      {"packed, count past the file", packedLong, -2},
      {"packed, data past the file", packedFar, -2},
  };
  // An image returns -1 when it is not a container, -2 when its fields disagree, and 1 when it is
  // accepted. Only a result of 1 leaves the bundle open.
  for (const auto& k : cases) {
    host(k.bytes);
    EXPECT_EQ(open(0), k.rc) << k.what;
    EXPECT_EQ(c->bundle.open, k.rc == 1) << k.what;
    BundleClose(c->bundle);
  }
}

TEST_F(BundleTest, OneMoreByteThanABlockAllocatesASecondBlock) {
  // One full block of data fills block 25, the first after the 25 reserved blocks, and its link -1
  // ends the chain.
  ASSERT_EQ(open(1), 1);
  int h = BundleFileOpen(c->bundle, "f", kModeWrite, 0);
  ASSERT_EQ(BundleFileWrite(c->bundle, h, pattern(3072, 1).data(), 3072), 1);
  std::string img = host();
  // The container grows on the host as soon as the write is done, before any close.
  EXPECT_EQ(img.size(), kNewSize + 3072);
  EXPECT_EQ(get32(img, kSizeField), 3072u);
  EXPECT_EQ(get16(img, kFirstField), 25);
  EXPECT_EQ(get16(img, linkAt(25)), -1);

  // One more byte needs block 26. The container grows by a block, 25 links to 26, and 26 ends the
  // chain.
  ASSERT_EQ(BundleFileWrite(c->bundle, h, "z", 1), 1);
  img = host();
  EXPECT_EQ(img.size(), kNewSize + 2 * 3072);
  EXPECT_EQ(get32(img, kSizeField), 3073u) << "the entry is rewritten";
  EXPECT_EQ(get16(img, linkAt(25)), 26);
  EXPECT_EQ(get16(img, linkAt(26)), -1);
  EXPECT_EQ(img.substr(kNewSize + 3072, 2), std::string("z\0", 2)) << "the new block is zero-filled";
  BundleFileClose(c->bundle, h);
  reopen();
  EXPECT_EQ(get("f"), pattern(3072, 1) + "z");
}

TEST_F(BundleTest, SeekPastTheEndGrowsTheFileWithZeros) {
  ASSERT_EQ(open(1), 1);
  int h = BundleFileOpen(c->bundle, "gap", kModeWrite, 0);
  // Seeking to 10000 on an empty file extends it to that size with zeros.
  EXPECT_EQ(BundleFileSeek(c->bundle, h, 10000, 0), 10000);
  EXPECT_EQ(BundleFileSize(c->bundle, h), 10000);
  ASSERT_EQ(BundleFileWrite(c->bundle, h, "abc", 3), 1);
  EXPECT_EQ(BundleFileSeek(c->bundle, h, -20000, 1), 0) << "a negative target becomes 0";
  // Whence 0, 1 and 2 count from the start, the position and the end, so 10003 - 3 = 10000.
  EXPECT_EQ(BundleFileSeek(c->bundle, h, -3, 2), 10000);
  EXPECT_FALSE(BundleFileEof(c->bundle, h));
  BundleFileClose(c->bundle, h);
  reopen();
  EXPECT_EQ(get("gap"), std::string(10000, '\0') + "abc");

  // A file cut inside a block and grown again shows zeros, not the bytes it held there.
  h = BundleFileOpen(c->bundle, "gap", kModeExisting, 0);
  // The cut to 10001 keeps only 'a' of the bytes written.
  EXPECT_EQ(BundleFileTruncate(c->bundle, h, 10001), 10001);
  EXPECT_EQ(BundleFileTruncate(c->bundle, h, 20000), 10001) << "truncate never grows";
  // Seeking past the end grows the file to 10003. The two new bytes read as zeros even though the
  // block held 'bc' there.
  BundleFileSeek(c->bundle, h, 10003, 0);
  BundleFileClose(c->bundle, h);
  EXPECT_EQ(get("gap"), std::string(10000, '\0') + std::string("a\0\0", 3));
}

TEST_F(BundleTest, NamesAreCaseBlindAndChecked) {
  ASSERT_EQ(open(1), 1);
  // Spaces and these punctuation marks are accepted in names.
  ASSERT_TRUE(put("Read Me(1)!$-._~.TXT", "x"));
  EXPECT_EQ(get("rEAD mE(1)!$-._~.txt"), "x");
  EXPECT_EQ(names(), (std::vector<std::string>{"bdb-bdb", "Read Me(1)!$-._~.TXT"})) << "stored as first written";
  // Empty names, separators, wildcards, ':', bytes above 0x7F and 54-character names are refused.
  // With L = 54, a name holds at most 53 characters.
  for (const std::string& bad : std::vector<std::string>{"", "a/b", "a\\b", "a*b", "a?b", "a:b", "\xe4", std::string(54, 'n')})
    EXPECT_EQ(BundleFileOpen(c->bundle, bad, kModeWrite, 0), -1) << bad;
  EXPECT_GE(BundleFileOpen(c->bundle, std::string(53, 'n'), kModeWrite, 0), 0);
  EXPECT_EQ(BundleFileOpen(c->bundle, "missing", kModeExisting, 0), -1);
  // Append combined with kModeCreateIgnored still opens a file that did not exist.
  EXPECT_GE(BundleFileOpen(c->bundle, "new", kModeAppend | kModeCreateIgnored, 0), 0);
}

TEST_F(BundleTest, DeleteRefusesOpenFilesAndFreesTheEntryForReuse) {
  ASSERT_EQ(open(1), 1);
  ASSERT_TRUE(put("a", "1") && put("b", pattern(4000, 2)) && put("c", "3"));
  // Lookup is case-blind, so 'B' opens b and keeps it open while the delete is attempted.
  int h = BundleFileOpen(c->bundle, "B", kModeExisting, 0);
  EXPECT_EQ(BundleFileDelete(c->bundle, "b"), 0);
  EXPECT_EQ(get("b"), pattern(4000, 2));
  BundleFileClose(c->bundle, h);
  size_t before = host().size();
  // The first delete succeeds, and the second finds nothing to delete.
  EXPECT_EQ(BundleFileDelete(c->bundle, "b"), 1);
  EXPECT_EQ(BundleFileDelete(c->bundle, "b"), 0);
  // 4000 bytes need two blocks, the two that b gave up. d also takes b's directory slot, so it is
  // listed where b was.
  ASSERT_TRUE(put("d", pattern(4000, 3)));
  EXPECT_EQ(names(), (std::vector<std::string>{"bdb-bdb", "a", "d", "c"}));
  EXPECT_EQ(host().size(), before) << "the freed blocks are taken again";
  // The header entry is never deleted.
  EXPECT_EQ(BundleFileDelete(c->bundle, "bdb-bdb"), 0);

  // kDeleteOnClose removes the file when its handle closes.
  h = BundleFileOpen(c->bundle, "tmp", kModeWrite | kDeleteOnClose, 0);
  BundleFileWrite(c->bundle, h, "t", 1);
  BundleFileClose(c->bundle, h);
  EXPECT_EQ(BundleFileOpen(c->bundle, "tmp", kModeExisting, 0), -1);
  reopen(2);
  // Mode 2 opens read-only, so nothing can be deleted.
  EXPECT_EQ(BundleFileDelete(c->bundle, "a"), 0) << "read-only";
}

TEST_F(BundleTest, HeaderEntryIsFoundFirstAndCannotBeChanged) {
  ASSERT_EQ(open(1), 1);
  ASSERT_TRUE(put("x.bas", "1") && put("y.txt", "2"));
  EXPECT_EQ(names(), (std::vector<std::string>{"bdb-bdb", "x.bas", "y.txt"}));
  EXPECT_EQ(names("*.BAS"), (std::vector<std::string>{"x.bas"}));
  EXPECT_EQ(names("nothing"), (std::vector<std::string>{}));
  // The header entry opens like a file, but it shows size 0 and refuses writes, truncation and
  // revision changes.
  int h = BundleFileOpen(c->bundle, "BDB-BDB", kModeWrite, 0);
  ASSERT_GE(h, 0);
  EXPECT_EQ(BundleFileSize(c->bundle, h), 0);
  EXPECT_EQ(BundleFileWrite(c->bundle, h, "x", 1), 0);
  EXPECT_EQ(BundleFileTruncate(c->bundle, h, 0), -1);
  EXPECT_EQ(BundleFileSetRevision(c->bundle, h, 5), 0);
  BundleFileClose(c->bundle, h);
  reopen();
  EXPECT_EQ(get("y.txt"), "2");
}

TEST(BundleWildcard, MatchesLikeTheHandheld) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "anything", true},      {"*", "", true},
      {"", "", true},               {"", "a", false},
      {"*.bas", "main.BAS", true},  {"*.BAS", "main.bas", true},
      {"*B", "ab", false},          {"a*", "A.txt", true},
      {"a?c", "ABC", true},         {"a?c", "ac", false},
      {"abc", "ab", false},         {"ab", "abc", false},
      {"*.txt", "a.b.txt", false},  {"*x", "abc", false},
      {"CIC*.bin", "cic01.bin", true}, {"f?.fnt", "f12.fnt", false},
  };
  // As these cases show, a '*' that ends the pattern takes the rest of the name. Elsewhere it
  // takes the name up to the next '.' or its end and never backs up. '?' takes exactly one
  // character, and case is ignored.
  for (const auto& k : cases) EXPECT_EQ(WildcardMatch(k.pattern, k.name), k.match) << k.pattern << " " << k.name;
}

// One field of a container image changed: a u32 (bytes 4) or an i16 (bytes 2) at `at`.
struct Patch {
  const char* what;
  size_t at;
  // 4 writes the value as a u32, and any other count writes it as an i16.
  int bytes;
  uint32_t value;
};

std::string patched(std::string img, const Patch& p) {
  if (p.bytes == 4) put32(img, p.at, p.value);
  else put16(img, p.at, (int16_t)p.value);
  return img;
}

// A chain that cannot hold its file's bytes is fatal when a program opens that file.
TEST_F(BundleTest, DamagedChainsAreFatalAndFailCleanly) {
  ASSERT_EQ(open(1), 1);
  // 6000 bytes span two blocks: 3072 + 2928.
  ASSERT_TRUE(put("f", pattern(6000, 4))); // blocks 25 and 26
  ASSERT_TRUE(put("g", pattern(6000, 5))); // 27 and 28: a longer size still fits the file
  BundleClose(c->bundle);
  const std::string good = host();
  // Each patch leaves a chain that cannot deliver the file's bytes. 9000 bytes need three blocks.
  // A link to itself, past the file, or to 0 breaks the walk. Block 3 lies among the 25 reserved
  // blocks.
  const Patch cases[] = {
      {"size longer than the chain", kSizeField, 4, 9000},
      {"size beyond any table", kSizeField, 4, 0xFFFFFFFF},
      {"chain loops", linkAt(25), 2, 25},
      {"chain leaves the file", linkAt(25), 2, 30000},
      {"chain into the reserved blocks", kFirstField, 2, 3},
      {"chain into a free block", linkAt(25), 2, 0},
  };
  for (const Patch& k : cases) {
    std::string bad = patched(good, k);
    host(bad);
    c->log.flags = kLogFile;
    platform::FileDelete(platform::DevicePath("\\temp\\Yorv.log"));
    test::ExitCatcher exits;
    // The container still opens, and the damage shows only when f is opened.
    ASSERT_EQ(open(0), 1);
    EXPECT_EQ(BundleFileOpen(c->bundle, "f", kModeExisting, 0), -1) << k.what;
    EXPECT_EQ(get("f"), "") << k.what;
    // There is one fatal exit for the open and one for the whole-file read, each logging its
    // message without a newline.
    EXPECT_EQ(exits.calls, 2) << k.what;
    EXPECT_EQ(log(), "Storage integrity mismatchStorage integrity mismatch") << k.what;
    EXPECT_EQ(get("g"), pattern(6000, 5)) << k.what << ": the other file is untouched";
    BundleClose(c->bundle);
    EXPECT_EQ(host(), bad) << k.what << ": a damaged bundle is left for an explicit repair";
  }
}

// A chain that runs on past the blocks its size needs is a write cut off before its entry: the
// file reads as its size says, and a read-write open ends the chain and frees the rest.
TEST_F(BundleTest, ChainsLongerThanTheirSizeAreCutAtOpen) {
  ASSERT_EQ(open(1), 1);
  ASSERT_TRUE(put("f", pattern(6000, 4))); // blocks 25 and 26
  BundleClose(c->bundle);
  const std::string good = host();
  const struct {
    Patch patch;
    std::string expect;
  } cases[] = {
      {{"size shorter than the chain", kSizeField, 4, 3000}, pattern(3000, 4)},
      {{"last link loops", linkAt(26), 2, 26}, pattern(6000, 4)},
      {{"empty file with a first block", kSizeField, 4, 0}, ""},
  };
  // Each chain is longer than its size needs. 3000 bytes need one of the two blocks, 26 linking to
  // itself runs past the two that 6000 bytes need, and size 0 needs none.
  for (const auto& [patch, expect] : cases) {
    const char* what = patch.what;
    std::string bad = patched(good, patch);
    host(bad);
    test::ExitCatcher exits;
    // A read-only open reads the file by its size, without fatal exits.
    ASSERT_EQ(open(2), 1);
    EXPECT_EQ(get("f"), expect) << what;
    BundleClose(c->bundle);
    EXPECT_EQ(host(), bad) << what << ": a read-only open writes nothing";
    // A read-write open cuts each chain where the size says.
    ASSERT_EQ(open(0), 1);
    BundleClose(c->bundle);
    std::string fixed = host();
    // Blocks needed, rounded up: 3000 gives 1, 6000 gives 2 and 0 gives 0.
    size_t blocks = (expect.size() + 3071) / 3072;
    EXPECT_EQ(get16(fixed, kFirstField), blocks ? 25 : -1) << what;
    if (blocks) {
      // The last needed block ends with -1, for example block 25 for 3000 bytes.
      EXPECT_EQ(get16(fixed, linkAt(24 + (int)blocks)), -1) << what;
    }
    // Blocks beyond those needed are freed to link 0. For 6000 bytes this loop does not run.
    for (size_t b = 25 + blocks; b <= 26; ++b) EXPECT_EQ(get16(fixed, linkAt((int)b)), 0) << what << " block " << b;
    ASSERT_EQ(open(0), 1);
    EXPECT_EQ(get("f"), expect) << what;
    EXPECT_EQ(exits.calls, 0) << what;
    BundleClose(c->bundle);
  }
}

TEST_F(BundleTest, FullLinkTableRefusesWritesAndKeepsStoredData) {
  // Block 0 holds the header, the directory and the 20 bytes of link table from 3052 to 3071,
  // which is why data starts at block 1.
  host(image0107(1, 3052)); // room for 10 links: data blocks 1..9, directory of 46 entries
  ASSERT_EQ(open(), 1);
  ASSERT_EQ(c->bundle.linkLimit, 10);
  EXPECT_EQ(c->bundle.capacity, 46) << "bounded by T / E - 1, not by maxOpen";
  // a takes two of the nine data blocks.
  ASSERT_TRUE(put("a", pattern(6144, 5)));
  EXPECT_FALSE(put("b", pattern(8 * 3072, 6))) << "only 7 blocks are left";
  EXPECT_FALSE(put("c", "x"));
  // The container stops at ten blocks, the most its link table can number.
  EXPECT_EQ(host().size(), 10u * 3072);
  int h = BundleFileOpen(c->bundle, "b", kModeExisting, 0);
  EXPECT_EQ(BundleFileSeek(c->bundle, h, 100000, 0), 7 * 3072) << "a seek that cannot grow stops at the end";
  reopen();
  EXPECT_EQ(get("a"), pattern(6144, 5));
  EXPECT_EQ(get("b"), pattern(7 * 3072, 6)) << "what fitted is stored";
  EXPECT_EQ(BundleFileLength(c->bundle, "c"), 0);
  // Deleting b frees its seven blocks, so c fits again.
  EXPECT_EQ(BundleFileDelete(c->bundle, "b"), 1);
  EXPECT_TRUE(put("c", "x"));
  EXPECT_EQ(get("c"), "x");
}

// Whole-file writes build the new version beside the stored one: one that does not fit leaves
// the stored version readable, and the old blocks serve again once the new version is in.
TEST_F(BundleTest, ReplacingAWholeFileIsAllOrNothing) {
  host(image0107(1, 3052)); // data blocks 1..9
  ASSERT_EQ(open(), 1);
  // The first version uses four of the nine data blocks.
  ASSERT_EQ(BundleWriteWhole(c->bundle, "a", pattern(4 * 3072, 1), 0), 1);
  int reader = BundleFileOpen(c->bundle, "a", kModeExisting, 0);
  EXPECT_EQ(BundleWriteWhole(c->bundle, "a", pattern(6 * 3072, 2), 0), 0) << "4 + 6 blocks do not fit";
  // The failure is recorded as kFull, and the stored version and its revision stay as they were.
  EXPECT_EQ(c->bundle.fault, BundleFault::kFull);
  EXPECT_EQ(get("a"), pattern(4 * 3072, 1));
  EXPECT_EQ(BundleFileRevision(c->bundle, "a"), 1);
  ASSERT_EQ(BundleWriteWhole(c->bundle, "a", pattern(5 * 3072, 3), 0), 1) << "4 + 5 blocks do";
  EXPECT_EQ(BundleFileSize(c->bundle, reader), 5 * 3072) << "an open record follows the new version";
  std::string head(10, '\0');
  EXPECT_EQ(BundleFileRead(c->bundle, reader, head.data(), head.size()), head.size());
  EXPECT_EQ(head, pattern(10, 3));
  BundleFileClose(c->bundle, reader);
  ASSERT_EQ(BundleWriteWhole(c->bundle, "a", pattern(4 * 3072, 4), 0), 1) << "the first version's blocks are free again";
  reopen();
  EXPECT_EQ(get("a"), pattern(4 * 3072, 4));
  // Three whole writes succeeded, giving revision 3; the one that failed did not count.
  EXPECT_EQ(BundleFileRevision(c->bundle, "a"), 3);
  // Blocks were reused, so the container never grew past block 0 and its nine data blocks.
  EXPECT_EQ(host().size(), 10u * 3072);
}

// Two writers would hand out the same free blocks: a second read-write open is turned away,
// readers are not.
TEST_F(BundleTest, OneWriterAtATime) {
  ASSERT_EQ(open(1), 1);
  ASSERT_TRUE(put("a", "kept"));
  BundleState other;
  // While c->bundle holds the container for writing, a second read-write open fails with kBusy.
  EXPECT_EQ(BundleOpen(other, path, 0, kMaxOpenFiles, 0), 0);
  EXPECT_EQ(other.fault, BundleFault::kBusy);
  EXPECT_EQ(BundleOpen(other, path, 1, kMaxOpenFiles, 0), 0) << "an existing file is never created anew";
  EXPECT_EQ(get("a"), "kept");
  // Read-only opens are allowed alongside the writer.
  ASSERT_EQ(BundleOpen(other, path, 2, kMaxOpenFiles, 0), 1);
  BundleClose(other);
  BundleClose(c->bundle);
  // Once the writer has closed, a read-write open succeeds.
  ASSERT_EQ(BundleOpen(other, path, 0, kMaxOpenFiles, 0), 1);
  std::string data;
  EXPECT_EQ(BundleReadWhole(other, "a", data), 4u);
  BundleClose(other);
}

TEST_F(BundleTest, FullTablesAreFatal) {
  host(image0107(1, 3052)); // T below 3136: the directory holds maxOpen entries
  // A maxOpen of 3 limits the directory to the header plus two files, and the handles to three.
  ASSERT_EQ(open(0, 3), 1);
  c->log.flags = kLogFile;
  test::ExitCatcher exits;
  ASSERT_TRUE(put("f0", "") && put("f1", ""));
  // A third file finds no free entry, which gives a fatal exit caught by ExitCatcher and -1.
  EXPECT_EQ(BundleFileOpen(c->bundle, "one-more", kModeWrite, 0), -1);
  EXPECT_EQ(exits.calls, 1);
  for (const char* name : {"f0", "f1", "bdb-bdb"}) ASSERT_GE(BundleFileOpen(c->bundle, name, kModeExisting, 0), 0);
  // With three handles already open, a fourth open is fatal too.
  EXPECT_EQ(BundleFileOpen(c->bundle, "f0", kModeExisting, 0), -1);
  EXPECT_EQ(exits.calls, 2);
  EXPECT_EQ(log(), "Maximum number of files reachedMaximum number of open file handles reached");
}

TEST_F(BundleTest, CloseStoresBufferedWritesInOrder) {
  ASSERT_EQ(open(1), 1);
  // Sixty buffered writes, one of them 6000 bytes, must come back in order.
  int h = BundleFileOpen(c->bundle, "log.txt", kModeWrite, 0);
  std::string expect;
  for (int i = 0; i < 60; ++i) {
    std::string piece = i == 30 ? pattern(6000, i) : pattern(100, i);
    ASSERT_EQ(BundleFileWriteBuffered(c->bundle, h, piece.data(), piece.size()), piece.size());
    expect += piece;
  }
  BundleClose(c->bundle); // the file is still open: its buffer must reach the container
  ASSERT_EQ(open(), 1);
  EXPECT_EQ(get("log.txt"), expect);

  h = BundleFileOpen(c->bundle, "log.txt", kModeExisting, 0);
  BundleFileWriteBuffered(c->bundle, h, "AB", 2);
  EXPECT_EQ(BundleFileTell(c->bundle, h), 2) << "the position counts buffered bytes";
  char buf[3] = {};
  BundleFileSeek(c->bundle, h, 0, 0);
  EXPECT_EQ(BundleFileRead(c->bundle, h, buf, 3), 3u);
  // After the seek, a read sees the two buffered bytes first and then the stored byte at offset 2.
  EXPECT_EQ(std::string(buf, 3), "AB" + expect.substr(2, 1));
}

TEST_F(BundleTest, WholeFileHelpersCopyAndRevisions) {
  ASSERT_EQ(open(1), 1);
  EXPECT_EQ(BundleWriteWhole(c->bundle, "w", "hello", 0), 1);
  // Writing XY at offset 3 replaces 'lo'.
  EXPECT_EQ(BundleWriteWhole(c->bundle, "w", "XY", 3), 1);
  EXPECT_EQ(get("w"), "helXY");
  // Two whole writes give revision 2, looked up case-blind. A missing file reports revision 0.
  EXPECT_EQ(BundleFileRevision(c->bundle, "W"), 2);
  EXPECT_EQ(BundleFileRevision(c->bundle, "none"), 0);
  EXPECT_EQ(get("!w"), "helXY") << "the ! is dropped when the name is not found";
  EXPECT_EQ(BundleFileLength(c->bundle, "!w"), 5);
  ASSERT_TRUE(put("!w", "bang"));
  EXPECT_EQ(get("!w"), "bang") << "a file named with ! wins";
  std::string untouched = "keep";
  // A missing file returns 0 and leaves the output string untouched.
  EXPECT_EQ(BundleReadWhole(c->bundle, "none", untouched), 0u);
  EXPECT_EQ(untouched, "keep");

  ASSERT_TRUE(put("big", pattern(7000, 7)));
  // Copying onto an existing target replaces its content.
  EXPECT_EQ(BundleFileCopy(c->bundle, "big", "w", 1000), 1);
  EXPECT_EQ(get("w"), pattern(7000, 7));
  ASSERT_TRUE(put("small", "s"));
  EXPECT_EQ(BundleFileCopy(c->bundle, "small", "w", 1000), 1);
  EXPECT_EQ(get("w"), "s") << "the target is cut to the copied length";
  // A copy onto the same file under a different case still returns 1.
  EXPECT_EQ(BundleFileCopy(c->bundle, "w", "W", 1), 1);
  EXPECT_EQ(BundleFileCopy(c->bundle, "none", "x", 1), 0);

  int h = BundleFileOpen(c->bundle, "w", kModeExisting, 0);
  // A negative revision is stored as given and survives a reopen.
  EXPECT_EQ(BundleFileSetRevision(c->bundle, h, -7), 1);
  BundleFileClose(c->bundle, h);
  reopen();
  EXPECT_EQ(BundleFileRevision(c->bundle, "w"), -7);
}

TEST_F(BundleTest, ReadsThePackedVariant) {
  std::string two = pattern(5000, 8);
  host(packedImage({{"one.txt", "first"}, {"Two.bin", two}}));
  ASSERT_EQ(open(0), 1);
  // Packed containers always open read-only.
  EXPECT_TRUE(c->bundle.readOnly);
  EXPECT_EQ(names(), (std::vector<std::string>{"bdb-mem", "one.txt", "Two.bin"}));
  // The '!' name is not found, so it falls back to one.txt, matched case-blind.
  EXPECT_EQ(get("!ONE.TXT"), "first");
  EXPECT_EQ(get("two.bin"), two);
  int h = BundleFileOpen(c->bundle, "one.txt", kModeExisting, 0);
  EXPECT_EQ(h, 1) << "the handle is the entry index";
  char buf[8] = {};
  // Whence 2 on 5 bytes gives 5 - 2 = 3, leaving 'st' to read.
  EXPECT_EQ(BundleFileSeek(c->bundle, h, -2, 2), 3);
  EXPECT_EQ(BundleFileRead(c->bundle, h, buf, sizeof buf), 2u);
  EXPECT_EQ(std::string(buf, 2), "st");
  EXPECT_TRUE(BundleFileEof(c->bundle, h));
  EXPECT_EQ(BundleFileWrite(c->bundle, h, "x", 1), 0);
  BundleFileClose(c->bundle, h);
  EXPECT_EQ(BundleFileRead(c->bundle, h, buf, 1), 0u) << "closed";
  EXPECT_EQ(BundleFileOpen(c->bundle, "new", kModeWrite, 0), -1);
  EXPECT_EQ(BundleFileDelete(c->bundle, "one.txt"), 0);
}

TEST_F(BundleTest, ReadsTheOldLayout) {
  std::string img(5 * 3072, '\0'); // directory and table in blocks 0..2, data in 3 and 4
  img.replace(0, 7, "bdb-bdb");
  // The old header keeps T = 6144 at 20, -1 at 24 and its version at 26.
  put32(img, 20, 6144);
  put16(img, 24, -1);
  img.replace(26, 4, "0103");
  img.replace(30, 7, "old.txt"); // entry 1 at 30: name (20), size, first block, revision
  // 3073 bytes need blocks 3 and 4.
  put32(img, 50, 3073);
  put16(img, 54, 3);
  put32(img, 56, 9);
  // The chain runs 3 to 4 and then ends, in the table at T.
  put16(img, 6144 + 2 * 3, 4);
  put16(img, 6144 + 2 * 4, -1);
  img.replace(3 * 3072, 3073, pattern(3073, 9));
  host(img);
  ASSERT_EQ(open(), 1);
  // The name length of 20 comes from the old layout.
  EXPECT_EQ(c->bundle.nameLen, 20);
  EXPECT_EQ(get("OLD.TXT"), pattern(3073, 9));
  EXPECT_EQ(BundleFileRevision(c->bundle, "old.txt"), 9);
  EXPECT_EQ(BundleFileOpen(c->bundle, std::string(20, 'n'), kModeWrite, 0), -1) << "names end at L - 1";
  // New files can be written in the old layout and survive a reopen.
  ASSERT_TRUE(put("new.txt", pattern(100, 1)));
  reopen();
  EXPECT_EQ(names(), (std::vector<std::string>{"bdb-bdb", "old.txt", "new.txt"}));
  EXPECT_EQ(get("new.txt"), pattern(100, 1));
}

TEST_F(BundleTest, ImageStorageIsReadOnly) {
  ASSERT_EQ(open(1), 1);
  ASSERT_TRUE(put("a", pattern(4000, 10)));
  BundleClose(c->bundle);
  std::string img = host();
  // The bundle now reads from this in-memory copy of the image, so the path given to BundleOpen
  // plays no part.
  StorageUseImage(c->bundle.store, std::span(reinterpret_cast<const uint8_t*>(img.data()), img.size()));
  ASSERT_EQ(BundleOpen(c->bundle, "ignored", 0, kMaxOpenFiles, 0), 1);
  EXPECT_TRUE(c->bundle.readOnly);
  EXPECT_EQ(get("a"), pattern(4000, 10));
  // Writes are refused on an image.
  EXPECT_EQ(BundleWriteWhole(c->bundle, "a", "x", 0), 0);
  BundleClose(c->bundle);
  // Back on host files, the container at path opens again.
  StorageUseHost(c->bundle.store);
  EXPECT_EQ(open(), 1);
}

TEST_F(BundleTest, MemoryFilesHaveTenSlotsAndStrictSeeks) {
  const uint8_t data[] = {1, 2, 3, 4, 5};
  // Slots are handed out from 0 upward.
  for (int i = 0; i < kMemFileSlots; ++i) ASSERT_EQ(MemFileCreate(c->bundle, data), i);
  EXPECT_EQ(MemFileCreate(c->bundle, data), -1);
  MemFileFree(c->bundle, 4);
  EXPECT_EQ(MemFileCreate(c->bundle, {}), 4) << "the first free slot, empty data allowed";
  EXPECT_TRUE(MemFileEof(c->bundle, 4));
  EXPECT_EQ(MemFileSeek(c->bundle, 0, 3, 0), 3);
  // From position 3, a step of +3 would land at 6, past the 5 bytes, so it is refused. Negative
  // targets are refused too.
  EXPECT_EQ(MemFileSeek(c->bundle, 0, 3, 1), -1);
  EXPECT_EQ(MemFileSeek(c->bundle, 0, -1, 0), -1);
  EXPECT_EQ(MemFileTell(c->bundle, 0), 3) << "a refused seek leaves the position";
  uint8_t out[4] = {};
  // Two bytes remain from position 3: 4 and 5.
  EXPECT_EQ(MemFileRead(c->bundle, 0, out, 4), 2u);
  EXPECT_EQ(out[1], 5);
  EXPECT_EQ(MemFileSeek(c->bundle, 0, 0, 2), 5);
  // Slot 11 is out of range, and reading from slot -1 returns nothing.
  EXPECT_EQ(MemFileSize(c->bundle, 11), -1);
  EXPECT_EQ(MemFileRead(c->bundle, -1, out, 1), 0u);
}

} // namespace
} // namespace yorv
