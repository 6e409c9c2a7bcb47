// The message queue and the headless display backend: message order, waking a blocked
// GetMessage from another thread, timers, quit, and the frames and message boxes of headless.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "platform/display.h"
#include "platform/message.h"

namespace yorv::platform {
namespace {

using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point t) {
  return (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

class Queue : public testing::Test {
 protected:
  void SetUp() override { ClearMessages(); }
  void TearDown() override { ClearMessages(); }
};

// The period leaves the reads below ample time before the timer is due again, even on a machine
// slowed down by sanitizers and other work.
TEST_F(Queue, PostedThenInputThenTimersEachInOrder) {
  constexpr int kPeriod = 200;
  SetTimer(9, kPeriod);
  QueueInput(kMsgKeyDown, kVkF1, kModShift);
  PostMessage(kMsgUser + 1, 11, -1);
  QueueInput(kMsgChar, 'a', 0);
  PostMessage(kMsgUser + 2, 22, PackPoint(-3, 7));
  std::this_thread::sleep_for(std::chrono::milliseconds(kPeriod + kPeriod / 4));

  struct Want { uint32_t id; uintptr_t w; intptr_t l; };
  const Want want[] = {
      {kMsgUser + 1, 11, -1}, {kMsgUser + 2, 22, PackPoint(-3, 7)},
      {kMsgKeyDown, kVkF1, kModShift}, {kMsgChar, 'a', 0}, {kMsgTimer, 9, 0},
  };
  for (const Want& w : want) {
    Message m;
    ASSERT_TRUE(PeekMessage(m));
    EXPECT_EQ(m.id, w.id);
    EXPECT_EQ(m.wparam, w.w);
    EXPECT_EQ(m.lparam, w.l);
  }
  Message m;
  EXPECT_FALSE(PeekMessage(m)) << "timer fired twice within its period: " << m.id;
  EXPECT_EQ(PointX(PackPoint(-3, 7)), -3);
  EXPECT_EQ(PointY(PackPoint(-3, 7)), 7);
}

// A blocked GetMessage with nothing due for seconds must return promptly when another thread
// posts or asks to quit; the long timer only bounds the test if the wake is lost.
TEST_F(Queue, PostFromAnotherThreadWakesBlockedGetMessage) {
  struct Case { bool quit; };
  for (Case c : {Case{false}, Case{true}}) {
    ClearMessages();
    SetTimer(1, 5000);
    std::thread poster([c] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      if (c.quit) PostQuit(3);
      else PostMessage(kMsgUser + 5, 7);
    });
    auto start = Clock::now();
    Message m;
    bool got = GetMessage(m);
    long ms = msSince(start);
    poster.join();
    EXPECT_EQ(got, !c.quit);
    EXPECT_EQ(m.id, c.quit ? (uint32_t)kMsgQuit : (uint32_t)kMsgUser + 5);
    EXPECT_EQ(m.wparam, c.quit ? 3u : 7u);
    EXPECT_GE(ms, 20);
    EXPECT_LT(ms, 2000);
  }
}

TEST_F(Queue, QuitComesAfterPostedMessagesAndOnlyOnce) {
  PostQuit(1);
  PostMessage(kMsgUser);
  PostQuit(4); // the later exit code wins
  Message m;
  ASSERT_TRUE(GetMessage(m));
  EXPECT_EQ(m.id, (uint32_t)kMsgUser);
  EXPECT_FALSE(GetMessage(m));
  EXPECT_EQ(m.id, (uint32_t)kMsgQuit);
  EXPECT_EQ(m.wparam, 4u);
  EXPECT_FALSE(PeekMessage(m));
}

TEST_F(Queue, MissedPeriodsCollapseIntoOneTimerMessage) {
  SetTimer(7, 20);
  std::this_thread::sleep_for(std::chrono::milliseconds(130)); // six periods missed
  Message m;
  ASSERT_TRUE(PeekMessage(m));
  EXPECT_EQ(m.id, (uint32_t)kMsgTimer);
  EXPECT_EQ(m.wparam, 7u);
  EXPECT_FALSE(PeekMessage(m));

  auto start = Clock::now();
  ASSERT_TRUE(GetMessage(m)); // the next one a full period after the collapsed one
  long ms = msSince(start);
  EXPECT_EQ(m.id, (uint32_t)kMsgTimer);
  EXPECT_GE(ms, 15);
  EXPECT_LT(ms, 1000);
}

TEST_F(Queue, KillTimerStopsItAndSetTimerRestartsIt) {
  SetTimer(3, 1);
  SetTimer(4, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  KillTimer(3);
  SetTimer(4, 60000); // restarted: no longer due
  Message m;
  EXPECT_FALSE(PeekMessage(m)) << "timer " << m.wparam;
}

// The runtime's tick timer has a 1 ms period: it must keep up without spinning.
TEST_F(Queue, OneMillisecondTimerSleepsBetweenTicks) {
  SetTimer(555, 1);
  auto start = Clock::now();
  std::clock_t cpu0 = std::clock();
  int ticks = 0;
  Message m;
  while (msSince(start) < 300) {
    ASSERT_TRUE(GetMessage(m));
    ASSERT_EQ(m.wparam, 555u);
    ++ticks;
  }
  double cpuMs = 1000.0 * (double)(std::clock() - cpu0) / CLOCKS_PER_SEC;
  EXPECT_GT(ticks, 10); // it keeps ticking; how often depends on the machine's load
  EXPECT_LE(ticks, 310);
  EXPECT_LT(cpuMs, 150.0) << "busy waiting";
}

TEST(Headless, PresentKeepsTightFrameAndMessageBoxLogs) {
  DisplayConfig cfg;
  cfg.headless = true;
  ASSERT_TRUE(DisplayOpen(cfg));
  EXPECT_TRUE(DisplayIsHeadless());
  const uint16_t px[] = {1, 2, 3, 0xFFFF, 4, 5, 6, 0xFFFF}; // 3 x 2, pitch 4
  Display().present(px, 3, 2, 4, PixelFormat::Argb1555);
  const Frame& f = LastFrame();
  EXPECT_EQ(f.width, 3);
  EXPECT_EQ(f.height, 2);
  EXPECT_EQ(f.format, PixelFormat::Argb1555);
  EXPECT_EQ(f.pixels, (std::basic_string<uint16_t>{1, 2, 3, 4, 5, 6}));
  Display().present(px, 3, 2, 2, PixelFormat::Rgb565); // pitch below width: ignored
  EXPECT_EQ(f.format, PixelFormat::Argb1555);

  testing::internal::CaptureStderr();
  MessageBox("Database Not Found.", "Error");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Database Not Found.\n");
  DisplayClose();
}

} // namespace
} // namespace yorv::platform
