// External SQL drivers against the stand-in driver library: loading for one number or for all,
// the missing-entry message, dispatch by number, unloading, and a script reading through one.
#include <gtest/gtest.h>

#include "db/drivers.h"
#include "db/execute.h"
#include "db/set_option.h"
#include "db_test_support.h"

namespace yorv::db {
namespace {

// Path of the driver library whose entries answer with the fixed texts compared below, such as
// "driver exec: anything" and "TESTDRV 1.0".
const std::string kDriver = YORV_SQLDRIVER_DIR "/libyorvsqldrv.so";
const std::string kNoVersion = YORV_SQLDRIVER_DIR "/libyorvsqlnover.so";

// Connects SQLite before each test, so any number without a driver, such as 9 or 2 below, is
// served by SQLite.
class DbDriverTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ASSERT_EQ(EnsureConnection(*c), 1);
  }
  // Counts the non-null entry pointers the workspace holds for one driver slot: kDriverEntries
  // after a full load, 0 after an unload.
  int entries(int slot) {
    int n = 0;
    for (void* e : ws->drivers.slot[(size_t)slot].entry) n += e != nullptr;
    return n;
  }
};

// A driver loaded on number 3 takes Execute, RowsAffected, SetOption, BulkCopy and Version for 3
// only. On 9 the same text "anything" reaches SQLite and is a syntax error there.
TEST_F(DbDriverTest, ADriverOnThreeServesThreeOnly) {
  ASSERT_EQ(SetOption(ws, 0, 3, "LOADDRIVER=" + kDriver, msg), 1) << msg;
  EXPECT_EQ(entries(3), kDriverEntries);
  EXPECT_EQ(Execute(ws, 0, 3, "anything", msg), 1);
  EXPECT_EQ(msg, "driver exec: anything");
  EXPECT_EQ(Execute(ws, 0, 9, "create table t (x)", msg), 1);
  EXPECT_EQ(msg, "") << "SQLite on 9";
  EXPECT_EQ(Execute(ws, 0, 9, "anything", msg), 0);
  EXPECT_EQ(msg, "near \"anything\": syntax error");
  EXPECT_EQ(RowsAffected(ws, 0, 3, msg), 43);
  EXPECT_EQ(SetOption(ws, 0, 3, "PAGESIZE=4", msg), 1);
  EXPECT_EQ(msg, "driver option: PAGESIZE=4");
  // Number 4 has no driver, so PAGESIZE goes to the SQLite option handling, which does not know
  // it.
  EXPECT_EQ(SetOption(ws, 0, 4, "PAGESIZE=4", msg), 0);
  EXPECT_EQ(msg, "Unknown Setoption");
  EXPECT_EQ(BulkCopy(ws, 0, 3, "t", "f", 0, msg), 1);
  EXPECT_EQ(msg, "driver bulk: t");
  std::string version;
  Version(ws, 0, 3, version);
  EXPECT_EQ(version, "TESTDRV 1.0");
  Version(ws, 0, 2, version);
  EXPECT_EQ(version, "SQLITE");
  EXPECT_EQ(SetOption(ws, 0, 3, "LOADDRIVER=" + kDriver, msg), 1) << "loading again unloads first";
  EXPECT_EQ(SetOption(ws, 0, 3, "UNLOADDRIVER", msg), 1);
  EXPECT_EQ(entries(3), 0);
  EXPECT_EQ(Execute(ws, 0, 3, "anything", msg), 0);
}

TEST_F(DbDriverTest, LoadingFailures) {
  const struct {
    std::string option;
    int n;
    std::string msg;
  } cases[] = {
      {"LOADDRIVER=" + kDriver, 10, "Invalid WorkSpace."},
      {"LOADDRIVER=" + kDriver, -2, "Invalid WorkSpace."},
      {"LOADDRIVER=nosuchdriver.dll", 2, "Cannot Load Dll. nosuchdriver.dll"},
      {"UNLOADDRIVER", 10, "Invalid WorkSpace."},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(SetOption(ws, 0, k.n, k.option, msg), 0) << k.option;
    EXPECT_EQ(msg, k.msg) << k.option;
  }
  // Called directly, LoadDriver refuses a second load into a filled slot instead of replacing it.
  EXPECT_EQ(LoadDriver(ws->drivers, kDriver, 1, msg), 1);
  EXPECT_EQ(LoadDriver(ws->drivers, kDriver, 1, msg), 0);
  EXPECT_EQ(msg, "Dll Already in Workspace.");
}

// A missing version entry makes the load report 0 with a message, but the other entries stay
// bound, so number 5 still runs through the driver.
TEST_F(DbDriverTest, AMissingVersionEntryKeepsTheOthers) {
  EXPECT_EQ(SetOption(ws, 0, 5, "LOADDRIVER=" + kNoVersion, msg), 0);
  EXPECT_EQ(msg, "YSQLGetVersion Func Missing");
  EXPECT_EQ(entries(5), kDriverEntries - 1);
  EXPECT_EQ(Execute(ws, 0, 5, "x", msg), 1);
  EXPECT_EQ(msg, "driver exec: x");
}

// Number -1 fills every slot from one library held in kAllNumbersSlot. CloseDatabase clears all
// the slots and closes that library.
TEST_F(DbDriverTest, ADriverForAllNumbersAndClosingUnloads) {
  ASSERT_EQ(SetOption(ws, 0, -1, "LOADDRIVER=" + kDriver, msg), 1) << msg;
  for (int s = 0; s < kDriverSlots; ++s) EXPECT_EQ(entries(s), kDriverEntries) << s;
  EXPECT_TRUE(ws->drivers.slot[kAllNumbersSlot].library.IsOpen());
  EXPECT_EQ(Execute(ws, 0, -1, "x", msg), 1);
  EXPECT_EQ(msg, "driver exec: x");
  CloseDatabase(ws);
  for (int s = 0; s < kDriverSlots; ++s) EXPECT_EQ(entries(s), 0) << s;
  EXPECT_FALSE(ws->drivers.slot[kAllNumbersSlot].library.IsOpen());
}

// The driver's record set yields two rows, read by column name (@d.NAME) and by position (@d(0)),
// each with field type 1. Values printed with ";" are padded, which gives the wide gaps in the
// last line. db_error$ then holds the text of the driver's last exec.
TEST_F(DbDriverTest, AScriptReadsThroughADriver) {
  EXPECT_EQ(run("print db_setoption(\"LOADDRIVER=" + kDriver + "\", 0, d)\n"
                "r = db_rsfetch(d, \"select whatever\", 0)\n"
                "while r\n"
                "  n$ = @d.NAME\n"
                "  i$ = @d(0)\n"
                "  print i$ + \" \" + n$ + \" \" + db_rsfldtype(d, 0)\n"
                "  r = db_rsmovenext(d)\n"
                "wend\n"
                "print db_rsiseof(d); db_rsclose(d); db_exec(\"x\", 0, d); db_error$()\n"),
            "1\n1 one 1\n2 two 1\n1       1       1       driver exec: x\n");
}

} // namespace
} // namespace yorv::db
