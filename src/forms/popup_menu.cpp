// The pop-up menu: loading, opening and closing, the highlight and the choice with their events,
// layout, pen and paint.
#include "forms/popup_menu.h"

#include <algorithm>
#include <string>

#include "bundle/bundle_file.h"
#include "forms/events.h"
#include "forms/menu_file.h"
#include "forms/popup_look.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "host/context.h"
#include "host/log.h"
#include "host/window.h"

namespace yorv::forms {

namespace {

// The row count loadmenu uses when it is given one below 1.
constexpr int kDefaultRows = 6;
constexpr int kRowPad = 2;  // pixels above and below an item's text
// The space key's code chooses an item, just like Enter.
constexpr int kSpace = ' ';

int font(AppContext& c) { return c.menu.font > 0 ? c.menu.font : BoxFont(c, kStyleBoxTextFont); }
// Every row is one text line plus kRowPad above and below: a 12-pixel line gives 16-pixel rows.
int rowHeight(AppContext& c) { return gfx::LineHeight(c, font(c)) + 2 * kRowPad; }
int titleHeight(AppContext& c) {
  // The title band is one and a half title lines tall, and 0 without a title. Layout, hit-testing
  // and paint all subtract it the same way.
  return c.menu.title.empty() ? 0 : gfx::LineHeight(c, BoxFont(c, kStyleBoxTitleFont)) * 3 / 2;
}
// A menu with fewer items than rows shrinks to its item count.
int visibleRows(const MenuState& m) { return std::min<int>(m.rows, (int)m.items.size()); }

// Out-of-range indices, including -1, fail here just as separators do.
bool selectable(const MenuState& m, int i) { return i >= 0 && i < (int)m.items.size() && !m.items[(size_t)i].separator; }

// The first selectable item from i on in direction step (+1 / -1); -1 when none.
int seek(const MenuState& m, int i, int step) {
  // The walk stops at either end of the list, so a start index outside the items returns -1 at
  // once.
  for (; i >= 0 && i < (int)m.items.size(); i += step)
    if (selectable(m, i)) return i;
  return -1;
}

// Scrolls top so that current lies in [top, top + rows). With 10 items, 4 rows and current 7, top
// goes from 0 to 4. The clamp keeps the last page full, so top never exceeds size - rows. With
// current -1 neither test moves top.
void keepInView(MenuState& m) {
  const int rows = visibleRows(m);
  if (m.current >= 0 && m.current < m.top) m.top = m.current;
  if (m.current >= m.top + rows) m.top = m.current - rows + 1;
  m.top = std::clamp(m.top, 0, std::max(0, (int)m.items.size() - rows));
}

BoxRect layout(AppContext& c, int x, int y) {
  MenuState& m = c.menu;
  int w = m.width;
  if (w <= 0) {
    for (const MenuItem& item : m.items) w = std::max(w, PopupTextWidth(c, item.text, font(c)));
    // Without a set width, the widest item is used plus four margins, two on each side. These
    // match the text span PaintMenu keeps.
    w += 4 * kPopupMargin;
  }
  // The extra 2 pixels are the top and bottom border. itemAt and PaintMenu both start rows one
  // pixel below the box top to match.
  return PlacePopup(c, x, y, w, titleHeight(c) + visibleRows(m) * rowHeight(c) + 2);
}

// The item under (x, y), -1 for none.
int itemAt(AppContext& c, int x, int y) {
  const MenuState& m = c.menu;
  const int top = m.box.y + 1 + titleHeight(c);
  if (!m.box.Contains(x, y) || y < top) return -1;
  // With 16-pixel rows and the first row at y 100, a pen at y 135 falls in row 2, which is item
  // top + 2.
  const int i = m.top + (y - top) / rowHeight(c);
  // Points below the last visible row, such as the bottom border, hit nothing.
  return i < m.top + visibleRows(m) ? i : -1;
}

void close(AppContext& c) {
  MenuState& m = c.menu;
  if (!m.shown) return;
  m.shown = false;
  m.pressed = -1;
  // Restores the paint block saved by ShowMenu. The mode is reset only while it is the menu's, so
  // a mode another pop-up set is left alone.
  c.draw.paintBlocked = m.paintWasBlocked;
  if (c.events.mode == kModeMenu) c.events.mode = kModeNormal;
  c.page.repaint = true;
}

// The highlight moves to item i: Form_MenuChange runs when it changed.
int highlight(AppContext& c, int i) {
  MenuState& m = c.menu;
  // A negative i (seek found nothing) or an unchanged highlight is handled without raising
  // Form_MenuChange.
  if (i < 0 || i == m.current) return kHandled;
  m.current = i;
  keepInView(m);
  // The menu command follows the highlight before the event runs, so getmenuid inside
  // Form_MenuChange gives the new item.
  c.run.menuCommand = m.items[(size_t)i].id;
  c.page.repaint = true;
  return kHandled | RaiseFormEvent(c, kEvMenuChange);
}

int choose(AppContext& c) {
  MenuState& m = c.menu;
  // With nothing highlighted, or a separator, a choice does nothing.
  if (!selectable(m, m.current)) return kHandled;
  c.run.menuCommand = m.items[(size_t)m.current].id;
  // The menu is closed before Form_MenuClick runs, so the handler finds it closed unless keepOpen
  // was asked for.
  if (!m.keepOpen) close(c);
  return kHandled | RaiseMenuEvent(c);
}

} // namespace

int LoadMenu(AppContext& c, std::string_view name, int rows, int fontSlot, std::string_view title, int width) {
  if (!name.empty() && name[0] == '!') name.remove_prefix(1);
  std::string text;
  std::vector<MenuItem> items;
  MenuFault fault;
  // Reading and parsing go into locals first. Any failure here, including a closed bundle, an
  // empty name (a lone '!' too) or a read of 0 bytes, leaves the current menu untouched.
  if (!c.bundle.open || name.empty() || bundle::BundleReadWhole(c.bundle, name, text) == 0) {
    LogPrintf("Unable to Load Menu %.*s \n", (int)name.size(), name.data());
    return 0;
  }
  if (!ParseMenu(text, items, fault)) {
    LogPrintf("Unable to Load Menu %.*s: line %d: %s \n", (int)name.size(), name.data(), fault.line, fault.why.c_str());
    return 0;
  }
  // The open menu is closed only once the new items parsed, since its box and highlight belong to
  // the old item list.
  close(c);
  MenuState& m = c.menu;
  m.items = std::move(items);
  m.rows = rows > 0 ? rows : kDefaultRows;
  // Negative font slots and widths become 0, which means the default.
  m.font = std::max(fontSlot, 0);
  m.title.assign(title);
  m.width = std::max(width, 0);
  m.current = -1;
  m.top = 0;
  return (int)m.items.size();
}

int ShowMenu(AppContext& c, int item, int x, int y, bool keepOpen) {
  MenuState& m = c.menu;
  if (item < 0) {
    HideMenu(c);
    return 0;
  }
  if (m.items.empty()) return 0;
  // An item past the end is clamped to the last one. The search goes forward first, then backward:
  // items [A, sep, B] with item 1 highlight B, while [A, B, sep] with item 2 highlights B too. If
  // every item is a separator, to stays -1.
  const int from = std::min(item, (int)m.items.size() - 1);
  int to = seek(m, from, 1);
  if (to < 0) to = seek(m, from, -1);
  // While the menu is shown, only the highlight moves. There is no Form_MenuChange, no new layout,
  // and keepOpen stays as it was.
  if (m.shown) { // a handler moves the highlight
    m.current = to;
    keepInView(m);
    c.page.repaint = true;
    return 1;
  }
  // Refuses while any other mode is active, such as a pop-up being open.
  if (c.events.mode != kModeNormal) return 0;
  m.shown = true;
  m.keepOpen = keepOpen;
  m.current = to;
  m.top = 0;
  m.pressed = -1;
  keepInView(m);
  // The box is fixed here, at opening, and kept for pen hits and paint until the menu closes.
  m.box = layout(c, x, y);
  m.paintWasBlocked = c.draw.paintBlocked;
  c.draw.paintBlocked = true;
  c.events.mode = kModeMenu;
  c.page.repaint = true;
  return 1;
}

void HideMenu(AppContext& c) { close(c); }

int MenuKey(AppContext& c, int code) {
  MenuState& m = c.menu;
  // The page step is one row less than the visible rows, and at least 1: 6 rows step by 5.
  const int page = std::max(1, visibleRows(m) - 1);
  switch (code) {
    case kKeyEscape: close(c); return kHandled;
    case kKeyEnter: case kSpace: return choose(c);
    // With nothing highlighted, Up seeks from -2 and finds nothing, while Down starts from item 0.
    case kKeyUp: return highlight(c, seek(m, m.current - 1, -1));
    case kKeyDown: return highlight(c, seek(m, m.current + 1, 1));
    case kKeyHome: return highlight(c, seek(m, 0, 1));
    case kKeyEnd: return highlight(c, seek(m, (int)m.items.size() - 1, -1));
    case kKeyPageUp: {
      // Page Up seeks backward from one page above. When nothing selectable lies there, the first
      // selectable item is taken instead; Page Down mirrors this at the end.
      int to = seek(m, std::max(0, m.current - page), -1);
      return highlight(c, to >= 0 ? to : seek(m, 0, 1));
    }
    case kKeyPageDown: {
      int to = seek(m, std::min((int)m.items.size() - 1, m.current + page), 1);
      return highlight(c, to >= 0 ? to : seek(m, (int)m.items.size() - 1, -1));
    }
  }
  // Any other key goes to Form_KeyPress with the key code and the key flag.
  return RaiseFormEvent(c, kEvKeyPress, 2, code, c.events.keyFlag); // not the menu's key
}

int MenuPenDown(AppContext& c, int x, int y) {
  MenuState& m = c.menu;
  if (!m.box.Contains(x, y)) {
    close(c);
    return kHandled;
  }
  const int i = itemAt(c, x, y);
  // A press on a separator, the title or the border clears pressed, so the pen up that follows
  // chooses nothing.
  m.pressed = selectable(m, i) ? i : -1;
  return m.pressed >= 0 ? highlight(c, i) : kHandled;
}

int MenuPenUp(AppContext& c, int x, int y) {
  MenuState& m = c.menu;
  const int pressed = m.pressed;
  // pressed is cleared on every pen up, so each press can choose at most once.
  m.pressed = -1;
  // A choice needs the pen up on the pressed item, with the highlight still there. A
  // Form_MenuChange handler may have moved the highlight or closed the menu in between.
  if (!m.shown || pressed < 0 || itemAt(c, x, y) != pressed || m.current != pressed) return 0;
  return choose(c);
}

void PaintMenu(AppContext& c) {
  MenuState& m = c.menu;
  const gfx::Surface s = PopupSurface(c);
  if (!m.shown || !s.pixels) return;
  const int slot = font(c), rowH = rowHeight(c), titleH = titleHeight(c);
  const uint16_t ink = BoxColour(c, kStyleBoxText), mark = BoxColour(c, kStyleBoxTitleBackground),
                 markInk = BoxColour(c, kStyleBoxTitleForeground), line = BoxColour(c, kStyleBoxBorder);
  PaintPopupFrame(c, s, m.box);
  if (titleH) PaintBoxTitle(c, s, {m.box.x, m.box.y, m.box.w, titleH}, m.title, BoxFont(c, kStyleBoxTitleFont));
  // The text span is inset two margins from each side, the same room layout adds to the widest
  // item.
  const int lo = m.box.x + 2 * kPopupMargin, hi = m.box.x + m.box.w - 2 * kPopupMargin;
  for (int r = 0; r < visibleRows(m); ++r) {
    // The row y uses the same top offset as itemAt, one border pixel plus the title band, so hits
    // match what is drawn.
    const int i = m.top + r, y = m.box.y + 1 + titleH + r * rowH;
    const MenuItem& item = m.items[(size_t)i];
    if (item.separator) {
      // A separator is a line through the middle of its row, inset one margin. It is never filled
      // as the highlight.
      gfx::HLine(s, m.box.x + kPopupMargin, y + rowH / 2, m.box.x + m.box.w - 1 - kPopupMargin, 1, line);
      continue;
    }
    // The highlighted row is filled inside the border in the title background and its text drawn
    // in the title foreground.
    if (i == m.current) gfx::Fill(s, m.box.x + 1, y, m.box.w - 2, rowH, mark, 0);
    const std::vector<uint16_t> codes = gfx::DecodeText(c, item.text, false);
    gfx::DrawTextOn(c, s, lo, y + kRowPad, codes, 0, slot, i == m.current ? markInk : ink, lo, hi);
  }
}

} // namespace yorv::forms
