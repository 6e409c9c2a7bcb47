// The yorvpack tool, run as a separate program: round trips of files at block edges, edits,
// refusals without leftovers, and its exit statuses.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <random>
#include <string>

#include "platform/file.h"
#include "test_support.h"

namespace yorv {
namespace {

const std::string kTool = YORV_BIN_DIR "/tools/yorvpack";

class YorvpackTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = test::MakeTempDir(); }
  void TearDown() override { test::RemoveTree(dir); }

  // Runs the tool with args (shell words); returns its exit status, stdout in *out.
  int run(const std::string& args, std::string* out = nullptr) {
    std::string cmd = kTool + " " + args + " 2>" + dir + "/stderr";
    return test::RunCommand(cmd, out);
  }
  std::string stderrText() {
    std::string s;
    platform::ReadFile(dir + "/stderr", s);
    return s;
  }
  void write(const std::string& path, const std::string& data) { ASSERT_TRUE(platform::WriteFileAtomic(path, data)); }
  std::string read(const std::string& path) {
    std::string s;
    platform::ReadFile(path, s);
    return s;
  }
  std::string dir;
};

std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& ch : s) ch = (char)(rng() & 0xFF);
  return s;
}

TEST_F(YorvpackTest, RoundTripKeepsEveryByteAtBlockEdges) {
  const struct {
    const char* name;
    size_t size;
  } files[] = {{"a.empty", 0}, {"b.one", 1}, {"c.block", 3072}, {"d.block_1", 3073}, {"e.big", 100000}};
  platform::MakeDirs(dir + "/in");
  std::string listing;
  for (const auto& f : files) {
    write(dir + "/in/" + f.name, randomBytes(f.size, (unsigned)f.size));
    listing += std::string(f.name) + "\t" + std::to_string(f.size) + "\t0\n";
  }
  ASSERT_EQ(run("create " + dir + "/x.bdb " + dir + "/in"), 0) << stderrText();
  std::string out;
  ASSERT_EQ(run("list " + dir + "/x.bdb", &out), 0);
  EXPECT_EQ(out, listing);
  ASSERT_EQ(run("extract " + dir + "/x.bdb " + dir + "/out"), 0) << stderrText();
  for (const auto& f : files) EXPECT_EQ(read(dir + "/out/" + f.name), read(dir + "/in/" + f.name)) << f.name;
  ASSERT_EQ(run("cat " + dir + "/x.bdb D.BLOCK_1", &out), 0);
  EXPECT_EQ(out, read(dir + "/in/d.block_1"));
}

TEST_F(YorvpackTest, AddReplacesAndRemoveDeletes) {
  platform::MakeDirs(dir + "/in");
  write(dir + "/in/keep.txt", "keep");
  ASSERT_EQ(run("create " + dir + "/x.bdb " + dir + "/in"), 0);
  write(dir + "/new.txt", "new");
  write(dir + "/keep.txt", "replaced");
  ASSERT_EQ(run("add " + dir + "/x.bdb " + dir + "/new.txt " + dir + "/keep.txt"), 0) << stderrText();
  std::string out;
  run("list " + dir + "/x.bdb", &out);
  EXPECT_EQ(out, "keep.txt\t8\t1\nnew.txt\t3\t1\n");
  ASSERT_EQ(run("rm " + dir + "/x.bdb keep.txt"), 0);
  run("list " + dir + "/x.bdb", &out);
  EXPECT_EQ(out, "new.txt\t3\t1\n");
  EXPECT_EQ(run("rm " + dir + "/x.bdb keep.txt"), 1);
  EXPECT_EQ(run("cat " + dir + "/x.bdb keep.txt"), 1);
  EXPECT_EQ(stderrText(), "yorvpack: no file \"keep.txt\" in " + dir + "/x.bdb\n");
}

TEST_F(YorvpackTest, FailedCreateLeavesNoBundleBehind) {
  platform::MakeDirs(dir + "/in");
  write(dir + "/in/good.txt", "g");
  write(dir + "/in/bad:name", "b");
  write(dir + "/x.bdb", "old");
  EXPECT_EQ(run("create " + dir + "/x.bdb " + dir + "/in"), 1);
  EXPECT_EQ(stderrText(), "yorvpack: bad file name for a bundle: \"bad:name\"\n");
  EXPECT_EQ(read(dir + "/x.bdb"), "old") << "the old file stays as it was";
  EXPECT_FALSE(platform::FileExists(dir + "/x.bdb.part"));

  platform::FileDelete(dir + "/in/bad:name");
  write(dir + "/in/GOOD.txt", "twin");
  EXPECT_EQ(run("create " + dir + "/y.bdb " + dir + "/in"), 1);
  EXPECT_EQ(run("create " + dir + "/y.bdb " + dir + "/missing"), 1);
  EXPECT_FALSE(platform::FileExists(dir + "/y.bdb"));
  EXPECT_FALSE(platform::FileExists(dir + "/y.bdb.part"));
}

TEST_F(YorvpackTest, CompileStoresScriptsAsImagesAndRefusesBadOnes) {
  platform::MakeDirs(dir + "/in");
  write(dir + "/in/main.BAS", "function twice(n)\n  twice = n * 2\nendfunction\nprint twice(21)\n");
  write(dir + "/in/notes.txt", "print 1\n");
  ASSERT_EQ(run("create --compile " + dir + "/x.bdb " + dir + "/in"), 0) << stderrText();
  std::string image, notes;
  ASSERT_EQ(run("cat " + dir + "/x.bdb main.BAS", &image), 0);
  ASSERT_EQ(run("cat " + dir + "/x.bdb notes.txt", &notes), 0);
  EXPECT_EQ(image.substr(1, 3), "\xFE\xFF\xFE") << "an image magic";
  EXPECT_EQ(notes, "print 1\n");
  write(dir + "/main.img", image);
  std::string out;
  EXPECT_EQ(test::RunCommand(YORV_BIN_DIR "/tools/ybasic " + dir + "/main.img", &out), 0);
  EXPECT_EQ(out, "42\n");

  write(dir + "/in/bad.bas", "sub a()\nsub b()\nendsub\n");
  EXPECT_EQ(run("create --compile " + dir + "/y.bdb " + dir + "/in"), 1);
  EXPECT_EQ(stderrText(), "yorvpack: bad.bas: error 66 at line 2\n");
  EXPECT_FALSE(platform::FileExists(dir + "/y.bdb"));
  EXPECT_EQ(run("create --fast " + dir + "/y.bdb " + dir + "/in"), 1);
}

TEST_F(YorvpackTest, ExitStatusesForMisuseAndBadInput) {
  EXPECT_EQ(run(""), 2);
  EXPECT_EQ(run("frobnicate x"), 2);
  EXPECT_EQ(run("list"), 2);
  EXPECT_EQ(run("cat a b c"), 2);
  write(dir + "/junk.bdb", std::string(80000, 'j'));
  EXPECT_EQ(run("list " + dir + "/junk.bdb"), 1);
  EXPECT_EQ(stderrText(), "yorvpack: " + dir + "/junk.bdb: not a bundle\n");
  EXPECT_EQ(run("list " + dir + "/none.bdb"), 1);
  EXPECT_EQ(stderrText(), "yorvpack: cannot open " + dir + "/none.bdb\n");
}

} // namespace
} // namespace yorv
