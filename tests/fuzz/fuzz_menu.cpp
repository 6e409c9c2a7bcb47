// Any bytes as a menu file: read without overflow; what is read keeps the file's limits (entries,
// text lengths, no control characters, at least one item, never id -1).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "forms/menu_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yorv::forms;
  std::vector<MenuItem> items;
  MenuFault fault;
  if (!ParseMenu(std::string_view(reinterpret_cast<const char*>(data), size), items, fault)) {
    if (fault.line < 0 || fault.why.empty() || !items.empty()) std::abort();
    return 0;
  }
  if (items.empty() || items.size() > kMenuItemsMax) std::abort();
  bool anyItem = false;
  for (const MenuItem& item : items) {
    if (item.separator) continue;
    anyItem = true;
    if (item.id == -1 || item.text.empty() || item.text.size() > kMenuTextMax) std::abort();
    for (char ch : item.text)
      if ((unsigned char)ch < 0x20 || ch == 0x7F) std::abort();
  }
  if (!anyItem) std::abort();
  return 0;
}
