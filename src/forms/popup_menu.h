// The pop-up menu of a page: loadmenu reads a menu file (menu_file.h), showmenu opens it over the
// page (page mode kModeMenu), hidemenu closes it, getmenuid tells the id of the item highlighted
// or chosen last (the current menu command, which the host's menu commands set too).
//
// While it is open the menu takes Up and Down (the highlight, skipping separators), Page Up and
// Page Down (a screenful), Home and End, Enter or space (choose) and Cancel (close); every other
// key goes on to Form_KeyPress. A pen down on an item highlights it, a pen up on the same item
// chooses it, a pen down outside closes the menu. Each change of the highlight runs
// Form_MenuChange (showmenu -1 there closes the menu); a choice closes the menu (unless showmenu
// asked to keep it open) and runs Form_MenuClick.
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// loadmenu: the menu file `name` of the bundle (a leading '!' is allowed) with rows shown at once
// (below 1: 6), a font slot (0: the box text style's), a title (empty: none) and a width in pixels
// (0: the widest item's). Returns the number of entries, 0 when the file is missing or bad (the
// log names the line; the menu held before stays).
int LoadMenu(AppContext& c, std::string_view name, int rows, int font, std::string_view title, int width);
// showmenu: opens the loaded menu at (x, y) (either < 0: centred) with item `item` highlighted
// (0-based; a separator moves on to the next item), or, while it is open, moves the highlight
// there; item -1 closes it. keepOpen: a choice leaves it open. Returns 1 when it shows, else 0 (no
// menu loaded, another pop-up open).
int ShowMenu(AppContext& c, int item, int x, int y, bool keepOpen);
void HideMenu(AppContext& c);

int MenuKey(AppContext& c, int code); // HandlerResult bits
int MenuPenDown(AppContext& c, int x, int y);
int MenuPenUp(AppContext& c, int x, int y);
void PaintMenu(AppContext& c);

} // namespace yorv::forms
