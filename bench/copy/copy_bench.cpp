// Background fcopy of a host file: a copy slot's worker from its start to its final event, the
// file and its copy in a scratch folder.
//   copy_bench            milliseconds and MB/s for a 1 MB file (best of five)
//   copy_bench --count K  one copy of a K KB file without timing, for instruction counts: run it
//                         under callgrind --separate-threads=yes with two sizes; the worker's
//                         file (-02) holds the copy, its difference divided by the bytes the
//                         cost per byte (the bytes themselves move inside the kernel)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "builtins/background_copy.h"
#include "builtins/script_events.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace {

using namespace yorv;
using namespace yorv::builtins;

std::atomic<int> gEnded{0};

void count(const ScriptEvent& e) {
  if (e.code == kEventCopyDone || e.code == kEventCopyFailed) ++gEnded;
}

// One copy, waited for; false when it failed.
bool copyOnce(BackgroundCopies& t, const std::string& from, const std::string& to) {
  int before = gEnded;
  if (StartBackgroundCopy(t, from, to) < 0) return false;
  while (gEnded == before) platform::SleepMs(1);
  return platform::FileSizeOf(to) == platform::FileSizeOf(from);
}

} // namespace

int main(int argc, char** argv) {
  bool counting = argc == 3 && std::strcmp(argv[1], "--count") == 0;
  size_t bytes = counting ? (size_t)std::atol(argv[2]) * 1024 : (size_t)1 << 20;
  std::string dir = platform::TempPath("copy_bench");
  platform::MakeDirs(dir);
  std::string from = dir + "/src", to = dir + "/dst", data(bytes, 0);
  for (size_t i = 0; i < bytes; ++i) data[i] = (char)(i * 31 + i / 4093);
  if (!platform::WriteFileAtomic(from, data)) return 1;
  gPostScriptEvent = count;
  BackgroundCopies t;
  bool ok = true;
  if (counting) {
    ok = copyOnce(t, from, to);
  } else {
    double best = 1e9;
    for (int i = 0; i < 5 && ok; ++i) {
      auto start = std::chrono::steady_clock::now();
      ok = copyOnce(t, from, to);
      // fcopy's own 50 ms pause for its worker is part of every call, not of the copy
      best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("background fcopy of %zu bytes: %.2f ms from the call to the final event (%.0f MB/s)\n", bytes,
                best * 1e3, bytes / best / 1e6);
  }
  platform::FileDelete(from);
  platform::FileDelete(to);
  platform::RemoveFolder(dir);
  return ok ? 0 : 1;
}
