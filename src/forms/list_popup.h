// The drop-down of a LIST (and a COMBO): the items in a box under the control (above it when the
// screen has no room below), PopHeight rows at a time in the Pop* colours, scrolled by the keys,
// its scroll bar or the rows under the pen when RollOver is set. popups.h opens it, hands it the
// input while it is open and puts the chosen item into the list.
#pragma once
#include <cstdint>

#include "forms/form_object.h"
#include "forms/message_box.h"
#include "gfx/surface.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

enum class PopupAnswer : uint8_t;

struct ListPopState {
  int32_t current = -1; // the highlighted item; -1 none
  int32_t top = 0;      // first item in view
  int32_t rows = 0;     // rows shown at once, 1..
  int rowH = 1;         // pixels per row
  bool bar = false;     // more items than rows: a scroll bar at the right
};

// Sets the pop-up up for list o (its selection highlighted) and returns where it lies.
BoxRect StartListPopup(AppContext& c, const FormObject& o, ListPopState& lp);

// Keys: Up, Down, Page Up, Page Down, Home and End move the highlight; Enter or space choose it;
// Cancel closes the pop-up. A tap on a row chooses it, on the scroll bar scrolls, outside the box
// cancels. With RollOver the highlight follows the pen; false when it did not move.
PopupAnswer ListPopupKey(ListPopState& lp, const FormObject& o, int code);
PopupAnswer ListPopupTap(ListPopState& lp, const FormObject& o, const BoxRect& box, int x, int y);
bool ListPopupHover(ListPopState& lp, const FormObject& o, const BoxRect& box, int x, int y);

void PaintListPopup(const AppContext& c, const gfx::Surface& s, const FormObject& o, const ListPopState& lp,
                    const BoxRect& box);

} // namespace yorv::forms
