// The history ring.
#include "forms/page_history.h"

namespace yorv::forms {

namespace {

// Steps back one slot and wraps, so before(0) is 29. Adding kHistorySlots keeps the left operand
// of % from going negative.
int before(int slot) { return (slot + kHistorySlots - 1) % kHistorySlots; }

} // namespace

void HistoryPush(PageHistory& h, std::string_view address, bool skipDuplicate) {
  if (address == "?H" || address == "?I") return;
  if (skipDuplicate && h.slots[(size_t)before(h.next)] == address) return;
  h.slots[(size_t)h.next].assign(address);
  h.current.assign(address);
  h.next = (h.next + 1) % kHistorySlots;
}

void HistoryBack(PageHistory& h, bool loggedOn) {
  int last = before(h.next);
  // The last entry is the page shown, so the one before it becomes current. For example, next 5
  // gives last 4 and previous slot 3.
  const std::string& previous = h.slots[(size_t)before(last)];
  bool home = previous.empty() || (loggedOn && previous == kLogonAddress);
  h.current = home ? std::string(kHomeAddress) : previous;
  h.slots[(size_t)last].clear();
  h.next = last;
}

} // namespace yorv::forms
