// SQLite is opened on first use: a script that never touches a database runs without it, and one
// that does, where the library cannot be loaded, fails with a clear message and a non-zero status.
#include <gtest/gtest.h>

#include <string>

#include "platform/file.h"
#include "test_support.h"

namespace yorv::db {
namespace {

TEST(DbLibrary, WithoutSqliteOnlyTheDatabaseFails) {
  std::string dir = test::MakeTempDir();
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "/libsqlite3.so.0", "")); // found first, and unloadable
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "/plain.bas", "print 1 + 2\n"));
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "/db.bas", "print \"before\"\nr = db_exec(\"create table t (a)\", 0)\nprint \"after\"\n"));
  std::string run = "ASAN_OPTIONS=detect_leaks=0 LD_LIBRARY_PATH=" + dir + " " + YORV_BIN_DIR + "/tools/ybasic --db " + dir +
                    "/app.db " + dir + "/";
  std::string out;
  EXPECT_EQ(test::RunCommand(run + "plain.bas 2>&1", &out), 0);
  EXPECT_EQ(out, "3\n");
  EXPECT_NE(test::RunCommand(run + "db.bas 2>&1", &out), 0);
  EXPECT_NE(out.find("before"), std::string::npos);
  EXPECT_NE(out.find("SQLite library not available"), std::string::npos) << out;
  EXPECT_EQ(out.find("after"), std::string::npos);
  test::RemoveTree(dir);
}

} // namespace
} // namespace yorv::db
