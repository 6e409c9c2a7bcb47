// The workspace operations below the built-ins: the default path, the busy-retry option, the
// record-set face the controls use, the lazy open and its failure, bad database files, and the
// scrambled files of "EncryptDB".
#include <gtest/gtest.h>

#include <chrono>

#include "db/execute.h"
#include "db/record_sets.h"
#include "db/scramble_vfs.h"
#include "db/set_option.h"
#include "db_test_support.h"
#include "platform/file.h"

namespace yorv::db {
namespace {

using test::DbTest;

// Surrounding blanks are trimmed and an empty name gives "yorvrun.db". A name already ending in
// ".db", in any case, is kept, while ".db" alone is treated as having no such ending and gets
// ".db" appended.
TEST(DbPath, DefaultPathOfABundle) {
  const struct {
    const char* bundle;
    const char* path;
  } cases[] = {{"app.bdb", "app.bdb.db"}, {"  app.bdb ", "app.bdb.db"}, {"", "yorvrun.db"},
               {"x.DB", "x.DB"},          {".db", ".db.db"},           {"data.db", "data.db"}};
  for (const auto& k : cases) EXPECT_EQ(WorkspaceNameFor(k.bundle), k.path) << k.bundle;
}

TEST_F(DbTest, TimeoutOptionLimits) {
  const struct {
    const char* option;
    int retries;
  } cases[] = {{"SQLITETIMEOUT=-1", 5}, {"SQLITETIMEOUT=100001", 5}, {"sqlitetimeout=0", 0}, {"SQLITETIMEOUT=7", 7}};
  for (const auto& k : cases) {
    // Presetting 99 makes each case show that SetOption wrote the field, including the fallback to
    // 5.
    ws->busyRetries = 99;
    EXPECT_EQ(SetOption(ws, c->db.handle, -1, k.option, msg), 1) << k.option; // needs no connection
    EXPECT_EQ(ws->busyRetries, k.retries) << k.option;
  }
}

TEST_F(DbTest, NoRetriesAnswerBusyAtOnce) {
  ASSERT_EQ(EnsureConnection(*c), 1);
  ASSERT_EQ(Execute(ws, 0, 0, "create table t (x)", msg), 1) << msg;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dbPath().c_str(), &other), SQLITE_OK);
  // A second connection holds an exclusive lock, so the insert must wait. With zero retries it
  // fails at once instead, well under the 900 ms limit.
  ASSERT_EQ(sqlite3_exec(other, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(SetOption(ws, 0, 0, "SQLITETIMEOUT=0", msg), 1);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Execute(ws, 0, 0, "insert into t values (1)", msg), 0);
  EXPECT_EQ(msg, "database is locked");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
  sqlite3_close(other);
}

TEST_F(DbTest, RecordSetFaceForTheControls) {
  ASSERT_EQ(EnsureConnection(*c), 1);
  ASSERT_EQ(Execute(ws, 0, 9, "create table items (name text, qty int); insert into items values ('nut', 4), ('bolt', NULL)", msg), 1) << msg;
  // OpenRecordSet returns the record-set number it was given (5). Opening it again while open is
  // refused with -1.
  int n = OpenRecordSet(ws, c->db.handle, 5, "select name, qty from items order by name", msg);
  ASSERT_EQ(n, 5) << msg;
  EXPECT_EQ(OpenRecordSet(ws, c->db.handle, 5, "select 1", msg), -1);
  EXPECT_EQ(msg, "RecSet In Use.");
  EXPECT_EQ(IsEof(ws, n), 1); // nothing fetched yet
  // Rows come in name order: "bolt", whose NULL quantity reads as "" with type kFieldNull, then
  // "nut" with integer 4.
  ASSERT_EQ(FetchRow(ws, n), 1);
  EXPECT_EQ(FieldValue(ws, n, 0), "bolt");
  EXPECT_EQ(FieldType(ws, n, 1, 0), kFieldNull);
  EXPECT_EQ(FieldValue(ws, n, 1), "");
  ASSERT_EQ(FetchRow(ws, n), 1);
  EXPECT_EQ(FieldValue(ws, n, 1), "4");
  EXPECT_EQ(FieldType(ws, n, 1, 0), kFieldInteger);
  // FieldIndex matches the column name in any case.
  EXPECT_EQ(FieldIndex(ws, n, "QTY"), 1);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(FetchRow(ws, n), 0) << "a finished statement does not start over";
  EXPECT_EQ(FieldName(ws, n, 0), "name");
  // A column past the last one gives an empty name rather than an error.
  EXPECT_EQ(FieldName(ws, n, 2), "");
  EXPECT_EQ(CloseRecordSet(ws, n), 1);
  EXPECT_EQ(IsRecordSetOpen(ws, n), 0);
  EXPECT_EQ(FieldType(ws, n, 0, 0), -1);
  const struct {
    int n;
    const char* msg;
  } refused[] = {{11, "WorkSpace Out Of Range"}, {-2, "WorkSpace Out Of Range"}, {10, "Invalid WorkSpace."}, {-1, "Invalid WorkSpace."}};
  for (const auto& k : refused) {
    EXPECT_EQ(OpenRecordSet(ws, 0, k.n, "select 1", msg), -1);
    EXPECT_EQ(msg, k.msg) << k.n;
  }
  EXPECT_EQ(Execute(ws, 0, 11, "select 1", msg), 0);
  EXPECT_EQ(msg, "WorkSpace Out Of Range");
  // With no workspace, Execute refuses before it looks at the number.
  EXPECT_EQ(Execute(nullptr, 0, 0, "select 1", msg), 0);
  EXPECT_EQ(msg, "Database Not Open");
}

TEST_F(DbTest, LazyOpenMakesTheSyncTables) {
  // The first db_exec opens the database lazily and creates the ysync tables, so both statements
  // succeed. The handle becomes 0 and the file appears at dbPath.
  EXPECT_EQ(run("print db_exec(\"insert into ysyncTlist values ('t', 'x')\", 0); db_exec(\"select * from ysynchelper\", 0)\n"), "1       1\n");
  EXPECT_EQ(c->db.handle, 0);
  EXPECT_TRUE(platform::FileExists(dbPath()));
}

TEST_F(DbTest, AFailedLazyOpenEndsTheProgramWithAnError) {
  // The folders don't exist, so SQLite cannot create the file.
  c->db.path = root + "/no/such/folder/x.db";
  // Catches the program's exit, so the failed open can be counted here instead of ending the test
  // run.
  test::ExitCatcher exits;
  EXPECT_EQ(EnsureConnection(*c), 0);
  EXPECT_EQ(exits.calls, 1);
  EXPECT_NE(exits.lastStatus, 0);
  EXPECT_EQ(c->db.handle, -1);
}

// A real database whose 5000-byte blob makes the file run beyond its first 4096 bytes, so that
// "truncated pages" keeps only a prefix of it. Each damaged form either fails at DBOpen or, when
// opening succeeds, at the first read of t. Either way a message is left.
TEST_F(DbTest, BadDatabaseFilesGiveAMessage) {
  std::string plain = root + "/plain.db";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(plain.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "create table t (x); insert into t values (randomblob(5000))", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  std::string bytes;
  ASSERT_TRUE(platform::ReadFile(plain, bytes));
  const struct {
    const char* what;
    std::string data;
  } cases[] = {
      {"garbage", std::string(3000, 'x')},
      {"truncated header", bytes.substr(0, 60)},
      {"truncated pages", bytes.substr(0, 4096 + 100)},
      {"scrambled", [&] { std::string s = bytes; ScrambleBytes(s.data(), s.size()); return s; }()},
  };
  for (const auto& k : cases) {
    std::string path = root + "/bad.db";
    ASSERT_TRUE(platform::WriteFileAtomic(path, k.data));
    // Closes the current database so that DBOpen opens the damaged file fresh each round.
    CloseDatabase(ws);
    int rc = SetOption(ws, 0, -1, "DBOpen=" + path, msg);
    if (rc == 1) { // the damage shows at the first read of the table
      if (OpenRecordSet(ws, 0, 0, "select x from t", msg) == 0)
        while (FetchRow(ws, 0) == 1) {}
      CloseRecordSet(ws, 0);
      EXPECT_EQ(Execute(ws, 0, 0, "select count(*) from t", msg), 0) << k.what;
    }
    EXPECT_FALSE(msg.empty()) << k.what;
  }
}

// EncryptDB rewrites the file in place at the same size. Scrambling the result again gives back
// the plain bytes, so ScrambleBytes undoes itself.
TEST_F(DbTest, EncryptDbScramblesTheFileAndReadsItBack) {
  EXPECT_EQ(run("print db_exec(\"create table t (v text)\", 0); db_exec(\"insert into t values ('kept')\", 0)\n"), "1       1\n");
  std::string before;
  ASSERT_TRUE(platform::ReadFile(dbPath(), before));
  EXPECT_EQ(run("print db_setoption(\"EncryptDB\", 0)\n"), "1\n");
  EXPECT_EQ(ws->scrambled, 1);
  std::string after;
  ASSERT_TRUE(platform::ReadFile(dbPath(), after));
  ASSERT_EQ(after.size(), before.size());
  ScrambleBytes(after.data(), after.size());
  EXPECT_EQ(after, before);
  // The reopened connection reads and writes through the layer.
  EXPECT_EQ(run("print db_exec(\"insert into t values ('new')\", 0)\n"
                "r = db_rsfetch(a, \"select group_concat(v) from t\", 0)\n"
                "s$ = @a(0)\nprint s$\n"),
            "1\nkept,new\n");
  std::string scrambled;
  ASSERT_TRUE(platform::ReadFile(dbPath(), scrambled));
  EXPECT_EQ(scrambled.find("SQLite format"), std::string::npos);
  EXPECT_EQ(scrambled.find("kept"), std::string::npos);
  // Closes record set a, because EncryptDB is refused while a record set is open (see the last
  // test).
  run("x = db_rsclose(a)\n");
  // Once more: nothing changes, the flag stays.
  EXPECT_EQ(run("print db_setoption(\"EncryptDB\", 0)\n"), "1\n");
  std::string again;
  ASSERT_TRUE(platform::ReadFile(dbPath(), again));
  EXPECT_EQ(again, scrambled);
  EXPECT_EQ(ws->scrambled, 1);
  // The next run of the application: its first statement finds no database until "EncryptDB"
  // sets the flag, which leaves the file as it is and reads it back.
  db::FreeWorkspace(*c);
  db::CreateWorkspace(*c, root + "/app.bdb");
  ws = c->db.workspace.get();
  EXPECT_EQ(run("print db_exec(\"select * from t\", 0); db_error$()\n"
                "print db_setoption(\"EncryptDB\", 0)\n"
                "r = db_rsfetch(a, \"select count(*) from t\", 0)\n"
                "print @a(0)\n"),
            "0       file is not a database\n1\n2\n");
  ASSERT_TRUE(platform::ReadFile(dbPath(), again));
  EXPECT_EQ(again, scrambled);
}

TEST_F(DbTest, EncryptDbIsRefusedWhileARecordSetIsOpen) {
  // The open record set blocks EncryptDB, so the file is left plain and the flag stays 0.
  EXPECT_EQ(run("r = db_rsfetch(a, \"select 1\", 0)\nprint db_setoption(\"EncryptDB\", 0); db_error$()\n"), "0       RecSet In Use.\n");
  EXPECT_EQ(ws->scrambled, 0);
}

} // namespace
} // namespace yorv::db

namespace yorv::db {
namespace {

TEST(DbLazyOpen, ybasicTakesTheBundlesDatabase) {
  std::string dir = test::MakeTempDir(), bin = std::string(YORV_BIN_DIR) + "/tools/";
  ASSERT_TRUE(platform::MakeDirs(dir + "/app"));
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "/app/home.frm", "<TITLE VALUE=\"x\">\n"));
  // Builds a bundle around a one-line page, so that ybasic -b has a bundle whose database path is
  // app.bdb.db.
  ASSERT_EQ(test::RunCommand(bin + "yorvpack create " + dir + "/app.bdb " + dir + "/app >/dev/null"), 0);
  std::string out;
  EXPECT_EQ(test::RunCommand(bin + "ybasic -b " + dir + "/app.bdb -e 'print db_exec(\"create table t (x)\", 0)'", &out), 0);
  EXPECT_EQ(out, "1\n");
  EXPECT_TRUE(platform::FileExists(dir + "/app.bdb.db"));
  // The second run fails with "already exists", which proves it opened the same file the first run
  // created.
  EXPECT_EQ(test::RunCommand(bin + "ybasic -b " + dir + "/app.bdb -e 'print db_exec(\"create table t (x)\", 0); db_error$()'", &out), 0);
  EXPECT_EQ(out, "0       table t already exists\n");
  test::RemoveTree(dir);
}

TEST(DbLazyOpen, ybasicEndsWithAnErrorStatusWhenTheDatabaseCannotOpen) {
  std::string out;
  // The directory does not exist, so the lazy open fails. The status and SQLite's own message both
  // have to come out.
  int status = test::RunCommand(std::string(YORV_BIN_DIR) + "/tools/ybasic --db /nonexistent/dir/x.db -e 'print db_exec(\"select 1\", 0)' 2>&1", &out);
  EXPECT_NE(status, 0) << out;
  EXPECT_NE(out.find("unable to open database file"), std::string::npos) << out;
}

} // namespace
} // namespace yorv::db
