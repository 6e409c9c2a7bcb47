// Tick count, local time, the debug output, the process exit hook, and the allocator's settings.
#include "platform/system.h"

#include <malloc.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace yorv::platform {

namespace {
DebugSink gSink = nullptr;
ExitHook gExitHook = nullptr;

// Scripts make and drop large texts all the time: a string that grows by concatenation passes
// through a temporary as large as itself on every step. Served from fresh mappings, each such
// block costs a system call and page faults; from the heap, which keeps freed memory (up to the
// trim threshold) for the next one, it costs neither. Set before main runs.
const bool gAllocatorTuned = [] {
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);
  return true;
}();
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
