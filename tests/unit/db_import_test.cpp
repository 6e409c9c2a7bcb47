// The "copy" import: good files in one go, a bad line rolling back the whole file, the messages
// of its failures, line ends, and bulk copy; the line reader on its own.
#include <gtest/gtest.h>

#include "db/execute.h"
#include "db/import.h"
#include "db/record_sets.h"
#include "db_test_support.h"
#include "platform/file.h"

namespace yorv::db {
namespace {

// Table t has three text columns, so every imported line must split into exactly three
// tab-separated fields.
class DbImportTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_EQ(EnsureConnection(*c), 1);
    ASSERT_EQ(Execute(ws, 0, 9, "create table t (a text, b text, c text)", msg), 1) << msg;
  }
  // Imports data from a file; the result.
  int import(const std::string& data, const std::string& command = "copy t from '%s'") {
    // The command must contain "%s", which is replaced once by the path of the written file.
    std::string file = root + "/in.tsv";
    EXPECT_TRUE(platform::WriteFileAtomic(file, data));
    std::string sql = command;
    sql.replace(sql.find("%s"), 2, file);
    return Execute(ws, 0, 9, sql, msg);
  }
  // Joins each row's columns with "|" and ends each row with ";", in rowid order, through record
  // set 0. An empty table gives "".
  std::string rows() {
    std::string out;
    EXPECT_EQ(OpenRecordSet(ws, 0, 0, "select a || '|' || b || '|' || c from t order by rowid", msg), 0) << msg;
    while (FetchRow(ws, 0) == 1) out += std::string(FieldValue(ws, 0, 0)) + ";";
    CloseRecordSet(ws, 0);
    return out;
  }
  std::string file() const { return root + "/in.tsv"; }
};

TEST_F(DbImportTest, LinesGoInWithTheirEnds) {
  // LF, CRLF and a last line without any end all import. The CR is dropped, so the second row's
  // last field is empty ("2||").
  EXPECT_EQ(import("1\tx\ty\n2\t\t\r\n3\tlast\tz"), 1) << msg;
  EXPECT_EQ(msg, "");
  EXPECT_EQ(rows(), "1|x|y;2||;3|last|z;");
  EXPECT_EQ(import("4\ta\tb\n", "copy [t] from %s"), 1) << msg; // brackets and an unquoted name
  EXPECT_EQ(rows(), "1|x|y;2||;3|last|z;4|a|b;");
}

// Each case fails as a whole: even rows that came before the bad line are gone, so rows() stays
// empty. An empty line counts as one field.
TEST_F(DbImportTest, ABadLineRollsBackTheWholeFile) {
  const struct {
    const char* what;
    std::string data;
    std::string message; // after "Error:FILE"
  } cases[] = {
      {"one field too many", "1\t2\t3\n4\t5\t6\t7\n", " line 2: expected 3 columns of data but found 4\n"},
      {"too few", "1\t2\n", " line 1: expected 3 columns of data but found 2\n"},
      {"an empty line", "1\t2\t3\n\n", " line 2: expected 3 columns of data but found 1\n"},
      {"a NUL byte", std::string("1\t2\t3\n4\t5\0x\t6\n", 15), " line 2: NUL character in data\n"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(import(k.data), 0) << k.what;
    EXPECT_EQ(msg, "Error:" + file() + k.message) << k.what;
    EXPECT_EQ(rows(), "") << k.what;
  }
}

TEST_F(DbImportTest, AConstraintFailureRollsBack) {
  ASSERT_EQ(Execute(ws, 0, 9, "create table u (a text unique, b, c)", msg), 1);
  // The second, identical line breaks the unique column. The later plain insert of the same values
  // succeeding proves the file's first row was rolled back too.
  EXPECT_EQ(import("1\t2\t3\n1\t2\t3\n", "copy u from '%s'"), 0);
  EXPECT_EQ(msg, "Error: UNIQUE constraint failed: u.a\n");
  EXPECT_EQ(Execute(ws, 0, 9, "insert into u values (1, 2, 3)", msg), 1) << "nothing of the file stayed: " << msg;
}

TEST_F(DbImportTest, FailuresBeforeTheLines) {
  EXPECT_EQ(import("1\t2\t3\n", "copy nosuch from '%s'"), 0);
  EXPECT_EQ(msg, "Error: no such table: nosuch\n");
  EXPECT_EQ(Execute(ws, 0, 9, "copy t from '" + root + "/missing.tsv'", msg), 0);
  EXPECT_EQ(msg, "cannot open file: " + root + "/missing.tsv\n");
  // Upper-case COPY is not taken as the import; it goes to SQLite as ordinary SQL and is a syntax
  // error there.
  EXPECT_EQ(Execute(ws, 0, 9, "COPY t from 'x'", msg), 0) << "only lower case is the import";
  EXPECT_EQ(msg, "near \"COPY\": syntax error");
}

TEST_F(DbImportTest, BulkCopyBuildsTheCommand) {
  ASSERT_TRUE(platform::WriteFileAtomic(file(), "a\tb\tc\n"));
  EXPECT_EQ(BulkCopy(ws, 0, 9, "t", file(), 0, msg), 1) << msg;
  EXPECT_EQ(rows(), "a|b|c;");
  // A 150-byte table name with a 50-byte file name is refused before any command runs. The message
  // ends with a blank.
  EXPECT_EQ(BulkCopy(ws, 0, 9, std::string(150, 't'), std::string(50, 'f'), 0, msg), 0);
  EXPECT_EQ(msg, "Tablename/FileName Too Long ");
}

TEST(DbLineReader, LongLinesAndChunkEdges) {
  std::string data = std::string(200000, 'x') + "\r\n\nend";
  size_t at = 0;
  LineReader r;
  // Pieces of at most 7777 bytes: the 200000-byte line needs 26 reads, and a read may end
  // anywhere, even between the CR and the LF.
  r.read = [&](char* buf, size_t n) -> long {
    n = std::min<size_t>(n, 7777); // pieces that split lines anywhere
    n = std::min(n, data.size() - at);
    std::memcpy(buf, data.data() + at, n);
    at += n;
    return (long)n;
  };
  ASSERT_EQ(NextLine(r), LineRead::kLine);
  EXPECT_EQ(r.line, std::string(200000, 'x'));
  ASSERT_EQ(NextLine(r), LineRead::kLine);
  EXPECT_EQ(r.line, "");
  ASSERT_EQ(NextLine(r), LineRead::kLine);
  EXPECT_EQ(r.line, "end");
  // The blank line and the unterminated "end" each count, so the counter stands at 3.
  EXPECT_EQ(r.number, 3);
  EXPECT_EQ(NextLine(r), LineRead::kEnd);
}

TEST(DbLineReader, ALineBeyondTheLimitStops) {
  LineReader r;
  size_t given = 0;
  // This read never supplies a line end. NextLine must stop with kTooLong after taking at most
  // kImportLineMax plus 131072 (1 << 17) bytes.
  r.read = [&](char* buf, size_t n) -> long { // an endless line
    std::memset(buf, 'y', n);
    given += n;
    return (long)n;
  };
  EXPECT_EQ(NextLine(r), LineRead::kTooLong);
  EXPECT_LE(given, kImportLineMax + (1u << 17)) << "memory stays bounded";
}

} // namespace
} // namespace yorv::db
