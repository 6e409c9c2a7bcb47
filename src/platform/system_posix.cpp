// Tick count, local time, the debug output and the process exit hook.
#include "platform/system.h"

#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace yorv::platform {

namespace {
DebugSink gSink = nullptr;
ExitHook gExitHook = nullptr;
} // namespace

void StderrSink(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

uint32_t TickCount() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint32_t)((uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u);
}

void SleepMs(uint32_t ms) {
  timespec ts{(time_t)(ms / 1000), (long)(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

LocalTime NowLocal() {
  timeval tv;
  gettimeofday(&tv, nullptr);
  tm t;
  time_t secs = tv.tv_sec;
  localtime_r(&secs, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
          (int)(tv.tv_usec / 1000), t.tm_wday};
}

void SetDebugSink(DebugSink sink) { gSink = sink; }

void DebugOutput(std::string_view text) {
  if (gSink) gSink(text);
}

void SetExitHook(ExitHook hook) { gExitHook = hook; }

void ExitProcess(int status) {
  if (gExitHook) {
    gExitHook(status);
    return;
  }
  std::fflush(nullptr);
  std::exit(status);
}

} // namespace yorv::platform
