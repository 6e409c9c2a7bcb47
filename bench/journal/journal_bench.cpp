// Loading a journal of 10,000 recorded events (pen taps, drags and typed text, as a long session
// records them) from a host file: read, checked line by line and filtered into the event list.
//   journal_bench            microseconds per load, nanoseconds per line
//   journal_bench --count N  N loads without timing, for instruction counts: run it under
//                            callgrind with two values of N and divide the difference by
//                            N difference x 10,000 lines
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../rate.h"
#include "host/context.h"
#include "journal/journal.h"
#include "journal/journal_file.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace {

constexpr int kLines = 10000;
constexpr double kRunSeconds = 0.5;

// Taps and drags across a 240 x 268 page with a few keys between them; no two neighbours equal,
// so every line becomes an event.
std::vector<yorv::journal::JournalEvent> session() {
  using yorv::journal::EventType;
  std::vector<yorv::journal::JournalEvent> events;
  static constexpr EventType kCycle[] = {EventType::kPenDown, EventType::kPenMove, EventType::kPenMove,
                                         EventType::kPenUp, EventType::kKey};
  for (int i = 0; i < kLines; ++i) {
    EventType t = kCycle[i % 5];
    if (t == EventType::kKey) events.push_back({t, 'a' + i % 26, 0, 40 + i % 300, 0});
    else events.push_back({t, (i * 37) % 240, (i * 53) % 268, i % 120, 0});
  }
  return events;
}

} // namespace

int main(int argc, char** argv) {
  std::string path = yorv::platform::TempPath("journal_bench.jrn");
  if (!yorv::platform::WriteFileAtomic(path, yorv::journal::FormatJournal(session(), 0))) {
    std::fprintf(stderr, "journal_bench: cannot write %s\n", path.c_str());
    return 1;
  }
  yorv::AppContext* c = yorv::CreateContext();
  std::string error;
  auto load = [&] {
    if (!yorv::journal::LoadJournalFile(*c, path, error)) {
      std::fprintf(stderr, "journal_bench: %s\n", error.c_str());
      std::exit(1);
    }
  };
  if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
    for (long n = std::atol(argv[2]); n > 0; --n) load();
  } else {
    double perSecond = yorv::bench::Rate(load, kRunSeconds);
    std::printf("journal of %d lines, %zu events\n", kLines, c->journal.events.size());
    std::printf("load: %.1f us, %.1f ns per line\n", 1e6 / perSecond, 1e9 / perSecond / kLines);
  }
  yorv::DestroyContext(c);
  yorv::platform::FileDelete(path);
  return 0;
}
