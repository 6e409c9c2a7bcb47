// The command-line tools when their input cannot be read (a FIFO, a device) or their output
// cannot be written (a full device as the output file or as standard output, a folder named as
// the output). Each must end at once with a non-zero status and one message naming what it
// could not read or write and why.
#include <gtest/gtest.h>

#include <string>

#include "platform/file.h"
#include "test_support.h"

namespace yorv {
namespace {

const std::string kBin = YORV_BIN_DIR "/tools/";

// One 1 x 1 glyph in a 2-row cell.
const char kBdf[] = "FONT_ASCENT 1\nFONT_DESCENT 1\nFONTBOUNDINGBOX 1 2 0 -1\n"
                    "STARTCHAR a\nENCODING 97\nDWIDTH 1 0\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n";

class ToolIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::MakeTempDir();
    ASSERT_TRUE(platform::WriteFileAtomic(dir + "/f.bdf", kBdf));
    ASSERT_TRUE(platform::WriteFileAtomic(dir + "/a.bas", "print 1\n"));
    ASSERT_TRUE(platform::WriteFileAtomic(dir + "/exit3.bas", "print 1\nexit(3)\n"));
    ASSERT_EQ(test::RunCommand(kBin + "yorvfont yfnt " + dir + "/f.bdf " + dir + "/f.fnt"), 0);
  }
  void TearDown() override { test::RemoveTree(dir); }
  // Runs the tool command line in dir; its status, standard error in *err.
  int run(const std::string& command, std::string* err) {
    int status = test::RunCommand("cd " + dir + " && timeout 10 " + kBin + command + " 2>err");
    platform::ReadFile(dir + "/err", *err);
    return status;
  }
  std::string dir;
};

TEST_F(ToolIoTest, FailedWritesEndNonZeroNamingPathAndReason) {
  const std::string full = "cannot write /dev/full: No space left on device\n";
  const std::string out = "cannot write standard output: No space left on device\n";
  const struct {
    std::string command; // tool and arguments, run in dir
    int status;
    std::string message; // the whole of standard error
  } kCases[] = {
      {"yorvfont yfnt f.bdf /dev/full", 1, "yorvfont: " + full},
      {"yorvfont yfns f.bdf /dev/full", 1, "yorvfont: " + full},
      {"yorvfont yfnt f.bdf .", 1, "yorvfont: cannot write .: Is a directory\n"},
      {"yorvfont info f.fnt >/dev/full", 1, "yorvfont: " + out},
      {"yorvfont inc f.bdf 2 0 >/dev/full", 1, "yorvfont: " + out},
      {"yorvtok a.bas -o /dev/full", 2, "yorvtok: " + full},
      {"ybasic a.bas >/dev/full", 2, "ybasic: " + out},
      {"ybasic --builtins >/dev/full", 2, "ybasic: " + out},
      {"ybasic exit3.bas >/dev/full", 3, "ybasic: " + out},
      {"ybasic -e 'cls' --screen 2x2 --screenshot /dev/full", 2, "ybasic: " + full},
  };
  for (const auto& k : kCases) {
    std::string err;
    EXPECT_EQ(run(k.command, &err), k.status) << k.command;
    EXPECT_EQ(err, k.message) << k.command;
  }
}

TEST_F(ToolIoTest, InputsThatAreNotFilesAreRefusedAtOnce) {
  ASSERT_EQ(test::RunCommand("mkfifo " + dir + "/pipe"), 0);
  const struct {
    std::string command, message;
    int status;
  } kCases[] = {
      {"yorvfont yfnt pipe x.fnt", "yorvfont: cannot read pipe: not a regular file\n", 1},
      {"yorvfont info /dev/zero", "yorvfont: cannot read /dev/zero: not a regular file\n", 1},
      {"yorvtok pipe -o x", "yorvtok: cannot read pipe: not a regular file\n", 2},
      {"ybasic /dev/zero", "ybasic: cannot read /dev/zero: not a regular file\n", 2},
  };
  for (const auto& k : kCases) {
    std::string err;
    EXPECT_EQ(run(k.command, &err), k.status) << k.command;
    EXPECT_EQ(err, k.message) << k.command;
  }
}

} // namespace
} // namespace yorv
