// Any bytes as a journal file: read without overflow; what is read holds only replayable events,
// and saving it gives a file that reads back as the same events.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "journal/journal_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yorv::journal;
  std::vector<JournalEvent> events, again;
  ReadFault fault;
  if (!ParseJournal(std::string_view(reinterpret_cast<const char*>(data), size), events, fault)) {
    if (fault.line < 1 || fault.why.empty() || !events.empty()) std::abort();
    return 0;
  }
  for (const JournalEvent& e : events) {
    if (e.type < EventType::kKey || e.type > EventType::kPenMove || e.delay < 0 || e.line < 1) std::abort();
    if (e.type >= EventType::kPenDown && (e.first < -kCoordMax || e.first > kCoordMax ||
                                           e.second < -kCoordMax || e.second > kCoordMax))
      std::abort();
  }
  if (!ParseJournal(FormatJournal(events, 0), again, fault) || again.size() != events.size()) std::abort();
  for (size_t i = 0; i < events.size(); ++i) {
    const JournalEvent &a = again[i], &e = events[i];
    if (a.type != e.type || a.first != e.first || a.second != e.second || a.delay != e.delay) std::abort();
  }
  return 0;
}
