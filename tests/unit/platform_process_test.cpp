// The process table: start failures, time-outs, exit codes by exit and by signal, bad handles,
// and the device reads that every Linux machine has.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/device.h"
#include "platform/process.h"

namespace yorv::platform {
namespace {

TEST(Process, SpawnFailuresGiveTheSystemCode) {
  EXPECT_EQ(ProcessSpawn({"/no/such/program"}), -ENOENT);
  // An empty argument list and an empty program name both fail as if the program were not found.
  EXPECT_EQ(ProcessSpawn({}), -ENOENT);
  EXPECT_EQ(ProcessSpawn({""}), -ENOENT);
}

TEST(Process, WaitTimeOutExitCodeAndRelease) {
  int h = ProcessSpawn({"sh", "-c", "exit 7"});
  ASSERT_GT(h, 0);
  // A time-out of -1 waits until the child ends; the 0 further down only polls.
  EXPECT_EQ(ProcessWait(h, -1), ProcessWaitResult::Exited);
  EXPECT_EQ(ProcessExitCode(h), 7);
  EXPECT_FALSE(ProcessKill(h)) << "already ended";
  ProcessRelease(h);
  EXPECT_EQ(ProcessExitCode(h), -1) << "a released handle is bad";
  EXPECT_EQ(ProcessWait(h, 0), ProcessWaitResult::BadHandle);

  int s = ProcessSpawn({"sleep", "30"});
  ASSERT_GT(s, h) << "handles are not reused";
  EXPECT_EQ(ProcessWait(s, 0), ProcessWaitResult::TimedOut);
  EXPECT_EQ(ProcessWait(s, 10), ProcessWaitResult::TimedOut);
  // kProcessStillActive is reported in place of an exit code while the child runs.
  EXPECT_EQ(ProcessExitCode(s), kProcessStillActive);
  EXPECT_TRUE(ProcessKill(s));
  // A child ended by a signal reports 128 plus the signal number, here SIGKILL's 9, as a shell
  // would.
  EXPECT_EQ(ProcessExitCode(s), 128 + 9);
  ProcessRelease(s);
}

TEST(Device, LinuxValues) {
  OsVersion v;
  ASSERT_TRUE(ReadOsVersion(v));
  EXPECT_GT(v.major, 0);
  EXPECT_EQ(v.service, "Linux");
  MemoryStatus m = ReadMemoryStatus();
  // The memory fields are optional, so each must be present before it is dereferenced below.
  ASSERT_TRUE(m.totalPhys && m.availPhys && m.load);
  EXPECT_LE(*m.availPhys, *m.totalPhys);
  EXPECT_GE(*m.load, 0);
  EXPECT_LE(*m.load, 100);
  ASSERT_TRUE(ReadSystemInfo().processors);
  EXPECT_GE(*ReadSystemInfo().processors, 1);
  PowerStatus p = ReadPowerStatus();
  EXPECT_TRUE(p.field[kBatteryFlag].has_value()) << "a battery or the no-battery flag";
  EXPECT_FALSE(ProgramPath().empty());
}

} // namespace
} // namespace yorv::platform
