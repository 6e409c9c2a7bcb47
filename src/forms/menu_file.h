// The menu file loadmenu reads from the bundle: plain text, one entry a line.
//
//   ; a comment (also '#'); blank lines are skipped
//   100 Open           an item: its id (a decimal number, -1 excepted), blanks, its text
//   -                  a separator line between items
//
// Texts are at most kMenuTextMax bytes and hold no control characters; a file has at most
// kMenuItemsMax entries. A file with a bad line is refused whole, the line named.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "forms/popup_state.h"

namespace yorv::forms {

constexpr size_t kMenuTextMax = 63;
constexpr size_t kMenuItemsMax = 256;

struct MenuFault {
  int line = 0;    // 1-based
  std::string why;
};

// Reads text into items (replaced only when the whole file reads); false with fault set.
// A file with no item at all is refused too.
bool ParseMenu(std::string_view text, std::vector<MenuItem>& items, MenuFault& fault);

} // namespace yorv::forms
