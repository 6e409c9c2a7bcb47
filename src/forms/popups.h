// The page's pop-up modes: a text field's pop-up that Enter (or a tap) opens (DATE: calendar,
// CALC: calculator, SIGNATURE: signature pad, LUT: its look-up, GRID: its read-only grid, POPUP:
// its MESSAGE in a message box), the same calendar, calculator, look-up and grid for the
// showdate, showcalc, db_showlut and db_showgrid built-ins, and the input and paint of
// whichever pop-up is open (the menu's own: popup_menu.h). While one is open the page's mode says
// which, it takes every key and tap, the page's paint and update built-ins do nothing, and it is
// drawn over the page. A field's pop-up puts its choice into the field and runs "<name>_Change";
// Cancel (key 15) leaves any of them with the field as it was.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr const char* kPopupMessageTitle = "Message";

// Opens object n's pop-up (its activation has run). HandlerResult bits.
int OpenFieldPopup(AppContext& c, int n);
// Opens the drop-down of LIST or COMBO n; choosing an item selects it (a COMBO takes its label as
// its text) and runs "<name>_Change" when the selection changed. HandlerResult bits, 0 when it
// cannot open (another pop-up is open, or the list has no items).
int OpenListPopup(AppContext& c, int n);

// showdate: the calendar at (x, y) (either < 0: centred) on `date`, within [min, max] when they
// are dates; `kind` bit 0 shows four year digits, bit 1 puts the month first. Waits in the host's
// loop; the chosen date, or 0 when cancelled or when another pop-up is open.
int32_t PickDate(AppContext& c, int32_t date, int x, int y, int kind, int32_t min, int32_t max);
// showcalc: the calculator starting from `start`; true and the result in out when chosen.
bool PickNumber(AppContext& c, double start, int x, int y, double& out);

// db_showlut: the look-up over sql (its first '?' replaced by the search text as it is typed)
// with key and text columns; db_showgrid: the read-only grid over sql filling the screen.
struct LookupRequest {
  std::string_view sql, search;
  int x = 0, y = 0, w = 0, h = 0; // w, h 0: the screen's
  int maxRows = 0;                // 0: 255
  int workspace = -1;             // -1: the controls' workspace 9
};
struct GridRequest {
  std::string_view sql, title, widths; // widths: comma-separated pixels, one per column
  int maxRows = 0, workspace = -1;
  int headerFont = 0, rowFont = 0;
};
// Both wait in the host's loop. ShowLookup: 1 when a row was chosen (popup.lutKey, lutText),
// 0 when cancelled or the query failed; ShowGrid: the chosen row + 1, or 0. -1 with the error
// "Lut Already open " / "Grid Already open " raised while one of the same kind is open.
int ShowLookup(AppContext& c, const LookupRequest& r);
int ShowGrid(AppContext& c, const GridRequest& r);

// An open calendar, calculator or signature pad takes the input even while a page is being loaded
// (a script of the loading page may wait for it); the message box over it comes first.
bool PopupTakesInput(const AppContext& c);

// Input while the page is in a pop-up mode (menu included). HandlerResult bits.
int PopupKey(AppContext& c, int code);
int PopupPenDown(AppContext& c, int x, int y);
int PopupPenUp(AppContext& c, int x, int y);
int PopupPenMove(AppContext& c, int x, int y);
// The calculator takes a double tap on it as a second press; the others let it pass (the tap that
// opened a pop-up is often the first of one).
int PopupDoubleTap(AppContext& c, int x, int y);

// Draws the open pop-up (and the shown menu) over the page; the page painter calls it last.
void PaintPopups(AppContext& c);
// The page goes: an open pop-up or menu closes without touching anything.
void DropPopups(AppContext& c);

} // namespace yorv::forms
