// "EncryptDB" killed at chosen writes: strace stops ybasic with SIGKILL on entry to its Nth write
// call, as a power cut would. Afterwards the database file is whole, either still plain or wholly
// scrambled, and a clean run scrambles it.
#include <gtest/gtest.h>

#include <string>

#include "db/scramble_vfs.h"
#include "platform/file.h"
#include "test_support.h"

namespace yorv::db {
namespace {

constexpr int kKilled = 128 + 9; // the shell's status for a child ended by SIGKILL
const std::string kYbasic = std::string(YORV_BIN_DIR) + "/tools/ybasic";

class DbCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test::RunCommand("command -v strace >/dev/null") != 0) GTEST_SKIP() << "strace is not installed";
    dir = test::MakeTempDir();
    db = dir + "/app.db";
    // Rows over many pages; the sync tables exist already, so the run writes only the copy.
    ASSERT_EQ(ybasic("r = db_exec(\"create table t (v); with recursive n(i) as (select 1 union all select i + 1 from n "
                     "where i < 6000) insert into t select printf('row %d', i) from n\", 1)"),
              0);
    ASSERT_TRUE(platform::ReadFile(db, plain));
    ASSERT_GT(plain.size(), 3 * kScrambleBlock);
    scrambled = plain;
    ScrambleBytes(scrambled.data(), scrambled.size());
  }
  void TearDown() override {
    if (!dir.empty()) test::RemoveTree(dir);
  }
  int ybasic(const std::string& text, const std::string& prefix = "") {
    std::string script = dir + "/run.bas";
    EXPECT_TRUE(platform::WriteFileAtomic(script, text + "\n"));
    return test::RunCommand(prefix + kYbasic + " --db " + db + " " + script + " >/dev/null 2>&1");
  }
  int encryptKilledAt(int n, const std::string& log = "/dev/null") {
    std::string inject = n > 0 ? " -e inject=write:signal=SIGKILL:when=" + std::to_string(n) : "";
    return ybasic("r = db_setoption(\"EncryptDB\", 1)", "ASAN_OPTIONS=detect_leaks=0 strace -f -o " + log + " -e trace=write" + inject + " ");
  }
  std::string dir, db, plain, scrambled;
};

TEST_F(DbCrashTest, AKilledEncryptLeavesTheFileWholeInOneForm) {
  std::string log = dir + "/strace.log", original = plain;
  ASSERT_EQ(encryptKilledAt(0, log), 0);
  std::string text;
  ASSERT_TRUE(platform::ReadFile(log, text));
  int total = 0;
  for (size_t at = text.find("write("); at != std::string::npos; at = text.find("write(", at + 1)) ++total;
  ASSERT_GE(total, 3) << "the copy goes out in several writes";
  for (int n = 1; n <= total; ++n) {
    SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(total));
    ASSERT_TRUE(platform::WriteFileAtomic(db, original));
    EXPECT_EQ(encryptKilledAt(n), kKilled);
    std::string after;
    ASSERT_TRUE(platform::ReadFile(db, after));
    EXPECT_TRUE(after == original || after == scrambled);
  }
  ASSERT_TRUE(platform::WriteFileAtomic(db, original));
  EXPECT_EQ(ybasic("r = db_setoption(\"EncryptDB\", 1)"), 0);
  std::string after;
  ASSERT_TRUE(platform::ReadFile(db, after));
  EXPECT_EQ(after, scrambled);
}

} // namespace
} // namespace yorv::db
