// The tracked allocator, the logger's line rules and files, and FatalError's exit.
#include <gtest/gtest.h>

#include <cstring>

#include "host/alloc.h"
#include "host/log.h"
#include "platform/file.h"
#include "test_support.h"

namespace yorv {
namespace {

class AllocTest : public test::ContextTest {};

// Counts the records by walking the list from c.alloc.head along next, so it shows how many blocks
// the allocator still tracks, whatever their sizes.
size_t listed(const AppContext& c) {
  size_t n = 0;
  for (AllocRecord* r = c.alloc.head; r; r = r->next) ++n;
  return n;
}

TEST_F(AllocTest, BlocksAreZeroedListedAndFreedInAnyOrder) {
  auto* a = static_cast<char*>(yMalloc(*c, 16));
  void* b = yMalloc(*c, 0);
  void* d = yMalloc(*c, 5);
  ASSERT_TRUE(a && b && d);
  EXPECT_EQ(std::memcmp(a, std::string(17, '\0').data(), 17), 0);
  EXPECT_EQ(listed(*c), 3u);
  yFree(*c, d); // the tail: the tail pointer must move back
  void* e = yMalloc(*c, 1);
  EXPECT_EQ(c->alloc.tail->block, e);
  yFree(*c, a);
  EXPECT_EQ(c->alloc.head->block, b);
  // The grown block takes over b's record: the head now names the new address instead of a new
  // record being added at the tail.
  a = static_cast<char*>(yRealloc(*c, b, 1000));
  EXPECT_EQ(c->alloc.head->block, a);
  yFreeAll(*c);
  EXPECT_EQ(listed(*c), 0u);
  EXPECT_EQ(c->alloc.tail, nullptr);
}

// The log must hold exactly two warnings. The first free of a is silent, while the repeat free and
// the stack address that yMalloc never returned each log one line and then return normally.
TEST_F(AllocTest, UnknownOrTwiceFreedBlockOnlyWarns) {
  c->log.flags = kLogFile;
  void* a = yMalloc(*c, 8);
  yFree(*c, a);
  yFree(*c, a);
  int stack = 0;
  yFree(*c, &stack);
  std::string log;
  ASSERT_TRUE(platform::ReadFile(platform::DevicePath("\\temp\\Yorv.log"), log));
  EXPECT_EQ(log, "Warning: ****** yFree:Missing yMalloc\nWarning: ****** yFree:Missing yMalloc\n");
}

// Unlike yFree, a realloc of an unknown pointer takes the fatal path. ExitCatcher records one exit
// with a nonzero status, yRealloc returns null and run.quit is set.
TEST_F(AllocTest, ReallocOfUnknownBlockIsFatal) {
  test::ExitCatcher exits;
  int stack = 0;
  EXPECT_EQ(yRealloc(*c, &stack, 4), nullptr);
  EXPECT_EQ(exits.calls, 1);
  EXPECT_NE(exits.lastStatus, 0) << "a fatal error must not look like success";
  EXPECT_EQ(c->run.quit, 1);
}

TEST(DebugLine, CrLfRules) {
  EXPECT_EQ(DebugLine("\n"), "\r\n");
  EXPECT_EQ(DebugLine("ab\nc"), "ab\r\n");
  EXPECT_EQ(DebugLine("abc\n"), "abc\n");
  EXPECT_EQ(DebugLine("\nx"), "\nx"); // two characters: left alone
}

class LogTest : public test::ContextTest {};

// Until log.httpScriptLog is set, neither side log writes anything, so http.log is not even
// created. After that, HttpLog appends its text as given, joining "GET /" and " 200", while
// ScriptLog ends each line with a newline.
TEST_F(LogTest, SideLogsFollowTheLogSwitch) {
  HttpLog("GET /\r\n");
  ScriptLog("line");
  EXPECT_FALSE(platform::FileExists(platform::DevicePath("\\temp\\http.log")));
  c->log.httpScriptLog = true;
  HttpLog("GET /");
  HttpLog(" 200");
  ScriptLog("one");
  ScriptLog("two");
  std::string http, script;
  ASSERT_TRUE(platform::ReadFile(platform::DevicePath("\\temp\\http.log"), http));
  ASSERT_TRUE(platform::ReadFile(platform::DevicePath("\\temp\\script.log"), script));
  EXPECT_EQ(http, "GET / 200");
  EXPECT_EQ(script, "one\ntwo\n");
}

// LogPrintf reaches the context through gApp. While it is null the first line is dropped without
// error, so the file holds only the line written after it is restored.
TEST_F(LogTest, NothingBeforeTheContextExists) {
  c->log.flags = kLogFile;
  AppContext* saved = gApp;
  gApp = nullptr;
  LogPrintf("lost %d\n", 1);
  gApp = saved;
  LogPrintf("kept %s\n", "line");
  std::string log;
  ASSERT_TRUE(platform::ReadFile(platform::DevicePath("\\temp\\Yorv.log"), log));
  EXPECT_EQ(log, "kept line\n");
}

} // namespace
} // namespace yorv
