// The yorvpack tool, run as a separate program: round trips of files at block edges, edits,
// refusals without leftovers, and its exit statuses.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "platform/file.h"
#include "platform/paths.h"
#include "test_support.h"
#include "yorvpack_fixture.h"

namespace yorv {
namespace {

using test::RandomBytes;
using test::YorvpackTest;

// The sizes sit around 3072 bytes, the block size that the repair test's "cut to 3072 bytes" and
// "1 of 4 blocks" for 10000 bytes bear out. So "c.block" fills exactly one block, "d.block_1"
// spills one byte into a second, and "e.big" spans many. Each file's seed is its size, so every
// file gets its own repeatable contents.
TEST_F(YorvpackTest, RoundTripKeepsEveryByteAtBlockEdges) {
  const struct {
    const char* name;
    size_t size;
  } files[] = {{"a.empty", 0}, {"b.one", 1}, {"c.block", 3072}, {"d.block_1", 3073}, {"e.big", 100000}};
  platform::MakeDirs(dir + "/in");
  std::string listing;
  for (const auto& f : files) {
    write(dir + "/in/" + f.name, RandomBytes(f.size, (unsigned)f.size));
    // The list output is name, size and a third column, tab separated. That column is 0 after
    // create and 1 after add in these tests. The expected order is name order, which the a. to e.
    // prefixes make equal to the array order.
    listing += std::string(f.name) + "\t" + std::to_string(f.size) + "\t0\n";
  }
  ASSERT_EQ(run("create " + dir + "/x.bdb " + dir + "/in"), 0) << stderrText();
  std::string out;
  ASSERT_EQ(run("list " + dir + "/x.bdb", &out), 0);
  EXPECT_EQ(out, listing);
  ASSERT_EQ(run("extract " + dir + "/x.bdb " + dir + "/out"), 0) << stderrText();
  for (const auto& f : files) EXPECT_EQ(read(dir + "/out/" + f.name), read(dir + "/in/" + f.name)) << f.name;
  // The upper-case name still finds "d.block_1", because names are looked up without regard to
  // case.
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
  // keep.txt now has 8 bytes, the length of "replaced". Both rows carry 1 in the third column once
  // add has written them.
  EXPECT_EQ(out, "keep.txt\t8\t1\nnew.txt\t3\t1\n");
  ASSERT_EQ(run("rm " + dir + "/x.bdb keep.txt"), 0);
  run("list " + dir + "/x.bdb", &out);
  EXPECT_EQ(out, "new.txt\t3\t1\n");
  // A second rm of the same name is bad input, status 1, not misuse (status 2). cat of the removed
  // name fails the same way.
  EXPECT_EQ(run("rm " + dir + "/x.bdb keep.txt"), 1);
  EXPECT_EQ(run("cat " + dir + "/x.bdb keep.txt"), 1);
  EXPECT_EQ(stderrText(), "yorvpack: no file \"keep.txt\" in " + dir + "/x.bdb\n");
}

// A name with a colon is refused before anything replaces the target. The old x.bdb keeps its
// "old" text, and no ".part" file is left beside it.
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
  // "GOOD.txt" differs from "good.txt" only in case, so this create fails. So does the next one,
  // whose input folder does not exist. Neither leaves y.bdb or y.bdb.part behind.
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
  // Only bytes 1 to 3 are compared; byte 0 is left out of the check. notes.txt is not a script by
  // its extension, so it is stored byte for byte.
  EXPECT_EQ(image.substr(1, 3), "\xFE\xFF\xFE") << "an image magic";
  EXPECT_EQ(notes, "print 1\n");
  write(dir + "/main.img", image);
  std::string out;
  // The stored image runs on its own under ybasic: twice(21) prints 42.
  EXPECT_EQ(test::RunCommand(YORV_BIN_DIR "/tools/ybasic " + dir + "/main.img", &out), 0);
  EXPECT_EQ(out, "42\n");

  // A second sub opened before the first is closed fails compilation. The whole create then fails
  // and makes no y.bdb. The same folder also fails with --fast.
  write(dir + "/in/bad.bas", "sub a()\nsub b()\nendsub\n");
  EXPECT_EQ(run("create --compile " + dir + "/y.bdb " + dir + "/in"), 1);
  EXPECT_EQ(stderrText(), "yorvpack: bad.bas: error 66 at line 2\n");
  EXPECT_FALSE(platform::FileExists(dir + "/y.bdb"));
  EXPECT_EQ(run("create --fast " + dir + "/y.bdb " + dir + "/in"), 1);
}

TEST_F(YorvpackTest, ExitStatusesForMisuseAndBadInput) {
  // Status 2 is misuse: no command, an unknown command, or too few or too many arguments. Status 1
  // is input that cannot be used.
  EXPECT_EQ(run(""), 2);
  EXPECT_EQ(run("frobnicate x"), 2);
  EXPECT_EQ(run("list"), 2);
  EXPECT_EQ(run("cat a b c"), 2);
  write(dir + "/junk.bdb", std::string(80000, 'j'));
  EXPECT_EQ(run("list " + dir + "/junk.bdb"), 1);
  EXPECT_EQ(stderrText(), "yorvpack: " + dir + "/junk.bdb: not a bundle\n");
  EXPECT_EQ(run("list " + dir + "/none.bdb"), 1);
  EXPECT_EQ(stderrText(), "yorvpack: " + dir + "/none.bdb: no such file\n");
  // A FIFO must not hang the tool and a device must not be read without end.
  ASSERT_EQ(test::RunCommand("mkfifo " + dir + "/fifo.bdb"), 0);
  // Both the FIFO and the endless character device are refused by kind before any read.
  for (std::string bad : {dir + "/fifo.bdb", std::string("/dev/zero")}) {
    EXPECT_EQ(run("list " + bad), 1);
    EXPECT_EQ(stderrText(), "yorvpack: " + bad + ": not a regular file\n");
  }
}

// One file with a broken chain: the others still list and extract, the damaged one is named,
// and repair cuts it to its whole blocks and frees the rest.
TEST_F(YorvpackTest, ADamagedFileIsNamedAndRepaired) {
  platform::MakeDirs(dir + "/in");
  write(dir + "/in/a.txt", "first file");
  // 10000 bytes need 4 blocks of 3072, since three blocks hold only 9216.
  write(dir + "/in/b.bin", RandomBytes(10000, 9)); // 4 blocks, entry 2
  write(dir + "/in/c.txt", "third file");
  ASSERT_EQ(run("create " + dir + "/x.bdb " + dir + "/in"), 0);
  std::string img = read(dir + "/x.bdb");
  // Entry 2 starts at byte 128. Its bytes 58 and 59 are read as b.bin's first block number, low
  // byte first.
  size_t first = (uint8_t)img[128 + 58] | (uint8_t)img[128 + 59] << 8;
  // The two bytes at 15360 + 2 * first are zeroed, so the chain ends at block one and leaves 3 of
  // b.bin's 4 blocks unreached.
  img[15360 + 2 * first] = img[15360 + 2 * first + 1] = 0; // b.bin's chain stops after one block
  write(dir + "/x.bdb", img);
  const std::string damaged = "yorvpack: b.bin: damaged: 1 of 4 blocks in place\n";

  std::string out;
  EXPECT_EQ(run("list " + dir + "/x.bdb", &out), 1);
  // list still prints the recorded size, 10000, but ends with status 1 and names the damage.
  EXPECT_EQ(out, "a.txt\t10\t0\nb.bin\t10000\t0\nc.txt\t10\t0\n");
  EXPECT_EQ(stderrText(), damaged);
  EXPECT_EQ(run("extract " + dir + "/x.bdb " + dir + "/out"), 1);
  EXPECT_EQ(stderrText(), damaged);
  EXPECT_EQ(read(dir + "/out/a.txt"), "first file");
  EXPECT_EQ(read(dir + "/out/c.txt"), "third file");
  // The damaged file is not extracted at all, not even partly, while the others are.
  EXPECT_FALSE(platform::FileExists(dir + "/out/b.bin"));
  EXPECT_EQ(run("check " + dir + "/x.bdb"), 1);
  EXPECT_EQ(stderrText(), damaged + "yorvpack: 3 blocks that no file reaches\nyorvpack: 'yorvpack repair " + dir +
                              "/x.bdb' frees unreached blocks and cuts damaged files to what is whole\n");

  ASSERT_EQ(run("repair " + dir + "/x.bdb", &out), 0) << stderrText();
  // One whole block remains, 3072 bytes, and the other 3 of the 4 blocks are freed. After that,
  // check passes and cat returns the first 3072 input bytes.
  EXPECT_EQ(out, "b.bin: cut to 3072 bytes (was 10000)\n3 blocks freed\n");
  EXPECT_EQ(run("check " + dir + "/x.bdb", &out), 0) << stderrText();
  EXPECT_EQ(run("cat " + dir + "/x.bdb b.bin", &out), 0);
  EXPECT_EQ(out, read(dir + "/in/b.bin").substr(0, 3072));
}

TEST_F(YorvpackTest, NamesAreUnambiguousAndPrintedSafely) {
  platform::MakeDirs(dir + "/in");
  write(dir + "/in/Good.txt", "one");
  write(dir + "/in/GOOD.txt", "two");
  EXPECT_EQ(run("create " + dir + "/x.bdb " + dir + "/in"), 1);
  // The pair is printed in byte order, where 'O' sorts before 'o'.
  EXPECT_EQ(stderrText(), "yorvpack: names differ only in case: \"GOOD.txt\" and \"Good.txt\"\n");

  platform::FileDelete(dir + "/in/GOOD.txt");
  ASSERT_EQ(run("create " + dir + "/x.bdb " + dir + "/in"), 0);
  write(dir + "/GOOD.TXT", "new");
  EXPECT_EQ(run("add " + dir + "/x.bdb " + dir + "/GOOD.TXT"), 0);
  // The replacement takes the new contents ("new", 3 bytes) but keeps the stored spelling
  // "Good.txt".
  EXPECT_EQ(stderrText(), "yorvpack: GOOD.TXT replaces Good.txt (names compare without case; it keeps the stored name)\n");
  std::string out;
  run("list " + dir + "/x.bdb", &out);
  EXPECT_EQ(out, "Good.txt\t3\t1\n");
  run("cat " + dir + "/x.bdb good.txt", &out);
  EXPECT_EQ(out, "new");

  std::string img = read(dir + "/x.bdb"); // a foreign bundle with control bytes in a name
  // Bytes 64 to 66 are the first three letters of the stored "Good.txt", so the name becomes two
  // control bytes, a backslash and "d.txt". list still succeeds and prints control bytes as \xNN
  // with upper-case hex and the backslash doubled. extract refuses the name with status 1.
  img.replace(64, 3, "\x01\x1b\\");
  write(dir + "/x.bdb", img);
  EXPECT_EQ(run("list " + dir + "/x.bdb", &out), 0);
  EXPECT_EQ(out, "\\x01\\x1B\\\\d.txt\t3\t1\n");
  EXPECT_EQ(run("extract " + dir + "/x.bdb " + dir + "/out"), 1);
  EXPECT_EQ(stderrText(), "yorvpack: unsafe file name in bundle: \"\\x01\\x1B\\\\d.txt\"\n");
}

// Outputs the user names are written through links and streams, never replaced by a rename, and
// a failed write is an error.
TEST_F(YorvpackTest, OutputsAreWrittenThroughAndWriteErrorsFail) {
  platform::MakeDirs(dir + "/in");
  write(dir + "/in/a.txt", "a");
  // The link target "real.bdb" is relative, so it resolves inside dir.
  ASSERT_EQ(test::RunCommand("ln -s real.bdb " + dir + "/link.bdb && mkfifo " + dir + "/out.fifo"), 0);
  ASSERT_EQ(run("create " + dir + "/link.bdb " + dir + "/in"), 0) << stderrText();
  EXPECT_EQ(platform::PathKindOf(dir + "/link.bdb"), platform::PathKind::kLink);
  EXPECT_EQ(run("list " + dir + "/real.bdb"), 0);

  // cat copies the FIFO to copy.bdb in the background, with timeout bounding it. s keeps
  // yorvpack's status across wait, so the command's status is yorvpack's.
  ASSERT_EQ(test::RunCommand("timeout 30 cat " + dir + "/out.fifo > " + dir + "/copy.bdb & " + test::kYorvpack + " create " + dir +
                             "/out.fifo " + dir + "/in; s=$?; wait; exit $s"),
            0);
  EXPECT_EQ(platform::PathKindOf(dir + "/out.fifo"), platform::PathKind::kStream);
  EXPECT_EQ(read(dir + "/copy.bdb"), read(dir + "/real.bdb"));

  // /dev/full fails every write with "No space left on device". A create into it, or standard
  // output sent to it, must end with status 1.
  EXPECT_EQ(run("create /dev/full " + dir + "/in"), 1);
  EXPECT_EQ(stderrText(), "yorvpack: cannot write /dev/full: No space left on device\n");
  EXPECT_EQ(run("cat " + dir + "/real.bdb a.txt >/dev/full"), 1);
  EXPECT_EQ(run("list " + dir + "/real.bdb >/dev/full"), 1);

  write(dir + "/secret", "outside");
  // escape points outside the input folder and is refused. alias points to a.txt inside the folder
  // and is accepted once escape is gone.
  ASSERT_EQ(test::RunCommand("ln -s ../secret " + dir + "/in/escape && ln -s a.txt " + dir + "/in/alias"), 0);
  EXPECT_EQ(run("create " + dir + "/y.bdb " + dir + "/in"), 1);
  EXPECT_EQ(stderrText(), "yorvpack: " + dir + "/in/escape: a link that leads out of " + dir + "/in\n");
  platform::FileDelete(dir + "/in/escape");
  EXPECT_EQ(run("create " + dir + "/y.bdb " + dir + "/in"), 0) << "a link inside the folder is fine";
}

} // namespace
} // namespace yorv
