// The page history: a ring of the last 30 addresses shown, with the current address. Loading
// pages and the "?H"/"?I" commands that go back: page_load.h.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace yorv::forms {

constexpr int kHistorySlots = 30;
constexpr const char* kHomeAddress = "?00";  // the home page as the history records it
constexpr const char* kLogonAddress = "?L";  // the logon page

struct PageHistory {
  std::array<std::string, kHistorySlots> slots; // empty = unused
  int next = 0;                                 // slot of the next address, 0..kHistorySlots-1
  std::string current;                          // the address of the page shown
};

// Records address as the current one in the next slot. "?H" and "?I" are never recorded, and
// with skipDuplicate an address equal to the last one recorded is not recorded again.
void HistoryPush(PageHistory& h, std::string_view address, bool skipDuplicate);

// Goes back one page: the current address becomes the entry before the last one recorded
// ("?00" when that slot is empty, and when it is the logon page while loggedOn), and the last
// entry is dropped.
void HistoryBack(PageHistory& h, bool loggedOn);

} // namespace yorv::forms
