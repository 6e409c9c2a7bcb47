// fcopy in the background: the events of a copy, its progress texts, cancelling, the four slots,
// shutdown, and the destinations it must not replace under another writer. Reads are slowed
// through the platform's file-call table where a copy has to stay running.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "builtins/background_copy.h"
#include "builtins/file_copy.h"
#include "builtins/script_events.h"
#include "host/window.h"
#include "platform/file.h"
#include "platform/message.h"
#include "platform/system.h"
#include "test_support.h"

namespace yorv::builtins {
namespace {

// One script event as record saw it. The source and text are copied into strings, so the record
// stays valid after the event is gone.
struct Seen {
  int code, param;
  std::string source, text;
};

// Guards gSeen. record appends from whatever thread posts the event, and seen() reads it from the
// test's thread.
std::mutex gSeenLock;
std::vector<Seen> gSeen;

void record(const ScriptEvent& e) {
  std::lock_guard g(gSeenLock);
  gSeen.push_back({e.code, e.param, std::string(e.source), std::string(e.text)});
}

// Atomic because slowRead reads it on the copying thread while the test changes it. gRealRead is
// the read call slowRead forwards to.
std::atomic<uint32_t> gReadDelayMs{0};
long (*gRealRead)(int fd, void* buf, size_t n) = nullptr;
long slowRead(int fd, void* buf, size_t n) {
  platform::SleepMs(gReadDelayMs);
  return gRealRead(fd, buf, n);
}

// SetUp sends script events to record instead of the main thread's queue. TearDown stops every
// copy before it restores the read call and the poster, so no copy thread is still calling
// slowRead or record when they change.
class BackgroundCopyTest : public test::BundleScriptTest {
 protected:
  void SetUp() override {
    BundleScriptTest::SetUp();
    gSeen.clear();
    gPostScriptEvent = record;
  }
  void TearDown() override {
    StopBackgroundCopies(c->builtins.copies);
    slow(0);
    gPostScriptEvent = PostToMainThread;
    BundleScriptTest::TearDown();
  }
  // Every read of a host file takes ms (0: the real calls again).
  void slow(uint32_t ms) {
    gReadDelayMs = ms;
    // Resetting first makes gRealRead the real read, not a slowRead left in the table by an
    // earlier call.
    platform::ResetFileCalls();
    gRealRead = platform::gFileCalls.read;
    if (ms) platform::gFileCalls.read = slowRead;
  }
  // Polls up to 1000 times, 10 ms apart (about 10 s), for the slot's job to be marked ended. It
  // returns false if the job never ends.
  bool ended(int slot) {
    for (int i = 0; i < 1000; ++i) {
      const CopySlot& s = c->builtins.copies.slots[(size_t)slot];
      if (s.job && s.job->ended) return true;
      platform::SleepMs(10);
    }
    return false;
  }
  // Returns a copy taken under the lock, so callers can walk it while copy threads keep posting.
  std::vector<Seen> seen() {
    std::lock_guard g(gSeenLock);
    return gSeen;
  }
  // Drafts of copies are named after their destination with ".tmp-".
  bool draftsLeft() {
    for (const std::string& name : platform::ListFiles(root + "/temp"))
      if (name.find(".tmp-") != std::string::npos) return true;
    return false;
  }
  std::vector<int> codes() {
    std::vector<int> out;
    for (const Seen& s : seen()) out.push_back(s.code);
    return out;
  }
};

// Gives a fixed pattern of n bytes, the same on every call, so a copy can be compared byte for
// byte with its source.
std::string bytes(size_t n) {
  std::string s(n, 0);
  for (size_t i = 0; i < n; ++i) s[i] = (char)(i * 7 + i / 251);
  return s;
}

// Sizes are shown in whole kilobytes rounded down (1023 bytes is 0k), with the rate in a five-wide
// field. Above 1024 KBytes/Sec the rate switches to MBytes, divided down: 1025 gives 1 and 5000
// gives 4.
TEST(CopyProgressText, KilobytesAndTheRateInItsUnit) {
  struct Case {
    int64_t copied, total, rate;
    const char* text;
  } cases[] = {
      {0, 0, 0, "0k/0k (    0 KBytes/Sec)"},
      {1023, 4096, 12, "0k/4k (   12 KBytes/Sec)"},
      {512 * 1024, 1 << 20, 1024, "512k/1024k ( 1024 KBytes/Sec)"},
      {3 << 20, 10 << 20, 1025, "3072k/10240k (    1 MBytes/Sec)"},
      {3 << 20, 10 << 20, 5000, "3072k/10240k (    4 MBytes/Sec)"},
  };
  for (const Case& k : cases) EXPECT_EQ(CopyProgressText(k.copied, k.total, k.rate), k.text);
}

// fcopy with its last arguments returns the slot, 0, at once. The copy then posts Started and then
// Done, with the slot as param.
TEST_F(BackgroundCopyTest, ACopyStartsEndsAndReplacesItsDestinationWhole) {
  std::string data = bytes(200000);
  writeHost("\\temp\\src", data);
  writeHost("\\temp\\dst", "stored before");
  EXPECT_EQ(run(R"(print fcopy("\\temp\\src", 1, "\\temp\\dst", 1, "", 1))"), "0\n");
  ASSERT_TRUE(ended(0));
  EXPECT_EQ(readHost("\\temp\\dst"), data);
  std::vector<Seen> s = seen();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].code, kEventCopyStarted);
  EXPECT_EQ(s[1].code, kEventCopyDone);
  EXPECT_EQ(s[1].param, 0);

  // Onto itself: the same bytes; a missing source fails; a bundle file is copied at once.
  gSeen.clear();
  slow(20); // the first copy outlasts fcopy's pause
  // The copy onto itself takes slot 0 and the missing source takes slot 1, which fails later with
  // param 1. The copy into the bundle returns its byte count, 200000.
  EXPECT_EQ(run(R"(print fcopy("\\temp\\src", 1, "\\temp\\src", 1, "", 1); fcopy("\\temp\\none", 1, "\\temp\\dst", 1, "", 1)
print fcopy("\\temp\\src", 1, "b", 0, "", 1))"),
            "0       1\n200000\n");
  ASSERT_TRUE(ended(0) && ended(1));
  EXPECT_EQ(readHost("\\temp\\src"), data);
  EXPECT_EQ(readHost("\\temp\\dst"), data) << "a failed copy leaves the destination";
  EXPECT_EQ(readBundle("b"), data);
  int done = 0, failed = 0;
  for (const Seen& e : seen()) {
    done += e.code == kEventCopyDone && e.param == 0;
    failed += e.code == kEventCopyFailed && e.param == 1;
  }
  EXPECT_EQ(done, 1);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(draftsLeft());
}

// Six pieces make a 192k total in the pattern, so kCopyPiece is 32 KB. At 300 ms a read, the copy
// runs about 2.1 s, which gives two or three progress reports.
TEST_F(BackgroundCopyTest, ASlowCopyReportsItsProgressAboutEverySecond) {
  writeHost("\\temp\\src", bytes(6 * kCopyPiece));
  slow(300); // 7 reads: about 2.1 s
  EXPECT_EQ(run(R"(print fcopy("\\temp\\src", 1, "\\temp\\dst", 1, "", 1))"), "0\n");
  ASSERT_TRUE(ended(0));
  std::vector<Seen> progress;
  for (const Seen& e : seen())
    if (e.code == kEventCopyProgress) progress.push_back(e);
  ASSERT_GE(progress.size(), 2u);
  ASSERT_LE(progress.size(), 3u);
  std::regex text(R"(\d+k/192k \( *\d+ KBytes/Sec\))");
  for (const Seen& e : progress) {
    EXPECT_EQ(e.source, "fcopy");
    EXPECT_EQ(e.param, 0);
    EXPECT_TRUE(std::regex_match(e.text, text)) << e.text;
  }
  EXPECT_EQ(progress.back().text.substr(0, 10), "192k/192k ") << "the last report, at the average rate";
  EXPECT_EQ(codes().back(), kEventCopyDone);
}

// Two copies take slots 0 and 1. Setting *AbortFCopy to 0 cancels slot 0, and 7 names no copy, so
// exactly one Cancelled event follows. The cancelled destination keeps its old text.
TEST_F(BackgroundCopyTest, CancellingAndShutdownStopTheCopyAndKeepTheDestination) {
  writeHost("\\temp\\src", bytes(40 * kCopyPiece));
  writeHost("\\temp\\dst", "stored before");
  slow(50);
  EXPECT_EQ(run(R"(print fcopy("\\temp\\src", 1, "\\temp\\dst", 1, "", 1); fcopy("\\temp\\src", 1, "\\temp\\d2", 1, "", 1)
setosvar("*AbortFCopy", "0")
setosvar("*AbortFCopy", "7"))"),
            "0       1\n");
  ASSERT_TRUE(ended(0));
  EXPECT_EQ(codes(), (std::vector<int>{kEventCopyStarted, kEventCopyStarted, kEventCopyCancelled}));
  EXPECT_EQ(readHost("\\temp\\dst"), "stored before");

  // With slot 1 still copying at 50 ms a read, shutdown must return within a second. It leaves no
  // d2 and no draft.
  uint32_t start = platform::TickCount();
  StopBackgroundCopies(c->builtins.copies);
  EXPECT_LT(platform::TickCount() - start, 1000u);
  EXPECT_TRUE(ended(1));
  EXPECT_EQ(codes().size(), 3u) << "a copy stopped at shutdown posts nothing";
  EXPECT_FALSE(platform::FileExists(root + "/temp/d2"));
  EXPECT_FALSE(draftsLeft());
}

// A fifth background copy gets -2. A plain copy onto d0, written as "\temp\..\temp\d0", also gets
// -2 while d0 is a running copy's destination. d1 cannot be opened with modes 2 or 3, while the
// source opens with mode 1. With kept open in mode 3, both kinds of copy onto it get -2, and kept
// is unchanged.
TEST_F(BackgroundCopyTest, FourSlotsAtMostAndNoDestinationIsReplacedUnderAWriter) {
  writeHost("\\temp\\src", bytes(20 * kCopyPiece));
  writeHost("\\temp\\kept", "stored before");
  slow(50);
  EXPECT_EQ(run(R"(print fcopy("\\temp\\src", 1, "\\temp\\d0", 1, "", 1); fcopy("\\temp\\src", 1, "\\temp\\d1", 1, "", 1); fcopy("\\temp\\src", 1, "\\temp\\d2", 1, "", 1); fcopy("\\temp\\src", 1, "\\temp\\d3", 1, "", 1); fcopy("\\temp\\src", 1, "\\temp\\d4", 1, "", 1)
print fcopy("\\temp\\src", 1, "\\temp\\..\\temp\\d0", 1); fopen("\\temp\\d1", 1, 2); fopen("\\temp\\d1", 1, 3); fopen("\\temp\\src", 1, 1)
n = fopen("\\temp\\kept", 1, 3)
print fcopy("\\temp\\src", 1, "\\temp\\kept", 1); fcopy("\\temp\\src", 1, "\\temp\\kept", 1, "", 1)
fclose(n)
)"),
            "0       1       2       3       -2\n"
            "-2      -1      -1      0\n"
            "-2      -2\n");
  EXPECT_EQ(readHost("\\temp\\kept"), "stored before");
}

// With the real poster, each event becomes a kMsgSystemEvent message with the event code as wparam
// and the slot as lparam. The queue is cleared before and after so messages from other tests don't
// get in the way.
TEST_F(BackgroundCopyTest, TheEventsReachTheMainThreadsQueue) {
  gPostScriptEvent = PostToMainThread;
  platform::ClearMessages();
  writeHost("\\temp\\src", "abc");
  EXPECT_EQ(run(R"(print fcopy("\\temp\\src", 1, "\\temp\\dst", 1, "", 1))"), "0\n");
  ASSERT_TRUE(ended(0));
  platform::Message m;
  ASSERT_TRUE(platform::PeekMessage(m));
  EXPECT_EQ(m.id, kMsgSystemEvent);
  EXPECT_EQ(m.wparam, (uintptr_t)kEventCopyStarted);
  EXPECT_EQ(m.lparam, 0);
  ASSERT_TRUE(platform::PeekMessage(m));
  EXPECT_EQ(m.wparam, (uintptr_t)kEventCopyDone);
  platform::ClearMessages();
}

} // namespace
} // namespace yorv::builtins
