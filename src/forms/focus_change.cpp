// Focus changes with their events, and the open modal frames' hold on the focus.
#include "forms/focus_change.h"

#include <algorithm>
#include <string_view>

#include "forms/events.h"
#include "forms/focus.h"
#include "forms/handlers.h"
#include "forms/name_index.h"
#include "forms/properties.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

// Editable text: the caret goes to the end of the value.
void placeCaret(FormObject& o) {
  if (o.type != kTypeText && o.type != kTypeCombo) return;
  int32_t end = (int32_t)o.value.size();
  // A scroll past the value's end is reset so that the caret stays non-negative. For value
  // "hello", scroll 2 gives caret 3, and scroll 9 becomes scroll 0 with caret 5.
  if (o.scroll > end) o.scroll = 0;
  o.caret = end - o.scroll;
}

} // namespace

bool ListsName(std::string_view list, std::string_view name) {
  while (!list.empty()) {
    size_t comma = list.find(',');
    std::string_view item = list.substr(0, comma);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    // Items left empty by ",," or by blanks alone are skipped.
    if (!item.empty() && SameName(item, name)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

int TopModalFrame(AppContext& c) {
  std::vector<int32_t>& stack = c.events.modalFrames;
  const PageState& pg = c.page;
  while (!stack.empty()) {
    int32_t n = stack.back();
    // Entries out of range, no longer a FRAME, or hidden are popped, so this call also prunes the
    // stack until a showing frame is on top.
    if (n >= 0 && n < (int)pg.objects.size() && pg.objects[(size_t)n]->type == kTypeFrame && !pg.objects[(size_t)n]->Hidden)
      return n;
    stack.pop_back();
  }
  return -1;
}

bool CanTakeFocus(AppContext& c, int n) {
  const PageState& pg = c.page;
  if (n < 0 || n >= (int)pg.objects.size() || !TakesFocus(*pg.objects[(size_t)n])) return false;
  if (c.events.modalFrames.empty()) return true;
  int frame = TopModalFrame(c);
  // When every stacked frame was dropped, there is no modal restriction.
  if (frame < 0) return true;
  const std::string* members = TextProperty(*pg.objects[(size_t)frame], "Objects");
  // A modal frame with no Objects property lets nothing take the focus.
  return members && ListsName(*members, pg.objects[(size_t)n]->Name);
}

int ChangeFocus(AppContext& c, int n) {
  PageState& pg = c.page;
  if (n < -1 || n >= (int)pg.objects.size()) return 0;
  // A stale focus index beyond the list counts as no focus.
  int old = pg.focus >= 0 && pg.focus < (int)pg.objects.size() ? pg.focus : -1;
  if (n == old) return 0;
  // References are taken before any handler runs, so Live can tell whether each object survived
  // what the previous handler did.
  ObjRef before = RefOf(c, old), after = RefOf(c, n);
  pg.focus = n;
  c.events.prevFocus = old;
  pg.repaint = true;
  if (n >= 0) placeCaret(*pg.objects[(size_t)n]);
  int result = 0;
  if (Live(c, before)) result |= RaiseObjectEvent(c, old, kObjBlur);
  // A Blur handler that loaded another page must not have Focus run against the new page's object
  // numbers.
  if (result & kMovedPage) return result;
  if (Live(c, after)) result |= RaiseObjectEvent(c, n, kObjFocus);
  return result;
}

int FocusNext(AppContext& c) {
  const int count = (int)c.page.objects.size(), from = c.page.focus;
  for (int step = 1; step <= count; ++step) {
    // With no focus, this scans 0..count-1. Otherwise it starts after the focus and wraps. For
    // example, count 5 and focus 3 try 4, 0, 1, 2 and stop at 3.
    int k = from < 0 ? step - 1 : (from + step) % count;
    if (k == from) break;
    if (CanTakeFocus(c, k)) return ChangeFocus(c, k);
  }
  return 0;
}

int FocusPrevious(AppContext& c) {
  // The clamp keeps a stale focus in range. A focus of -1 makes the loop empty, so FocusPrevious
  // never wraps.
  const int from = std::min(c.page.focus, (int)c.page.objects.size());
  for (int k = from - 1; k >= 0; --k)
    if (CanTakeFocus(c, k)) return ChangeFocus(c, k);
  return 0;
}

} // namespace yorv::forms
