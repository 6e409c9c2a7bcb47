// Row controls' keys and taps.
#include "forms/list_input.h"

#include <algorithm>
#include <string>

#include "forms/events.h"
#include "forms/grid.h"
#include "forms/grid_cells.h"
#include "forms/handlers.h"
#include "forms/item_list.h"
#include "forms/page.h"
#include "forms/properties.h"
#include "host/context.h"
#include "host/window.h"

namespace yorv::forms {

namespace {

constexpr int kSpace = 32;

// Every accepted change repaints the page and runs the object's Change handler, whose result flags
// are merged with kHandled.
int changed(AppContext& c, int n) {
  c.page.repaint = true;
  return kHandled | RunChange(c, n);
}

// FULLLIST: item i becomes the selection; a MultiSelect list toggles its mark too.
int chooseItem(AppContext& c, int n, FormObject& o, int32_t i, bool toggle) {
  ListState& list = std::get<ListState>(o.state);
  // An index outside the items, such as a selection of -1, is taken as handled without any change.
  if (i < 0 || i >= (int32_t)list.items.size()) return kHandled;
  int32_t& sel = *IntProperty(o, "SelIDX");
  const bool multi = *IntProperty(o, "MultiSelect") != 0;
  // A toggle on a MultiSelect list flips the mark and reports a change even when the item was
  // already selected; otherwise choosing the selected item again raises no Change.
  if (toggle && multi) list.items[(size_t)i].marked = !list.items[(size_t)i].marked;
  else if (sel == i) return kHandled;
  sel = i;
  return changed(c, n);
}

int listKey(AppContext& c, int n, FormObject& o, int code) {
  const int32_t sel = *IntProperty(o, "SelIDX");
  const int32_t count = (int32_t)std::get<ListState>(o.state).items.size();
  switch (code) {
    // With no selection (-1), both Up and Down land on item 0; at either end the index is clamped,
    // so chooseItem sees the same item and raises no event.
    case kKeyUp: return count ? chooseItem(c, n, o, std::max(0, sel - 1), false) : kHandled;
    case kKeyDown: return count ? chooseItem(c, n, o, std::min(count - 1, sel + 1), false) : kHandled;
    case kKeyHome: return count ? chooseItem(c, n, o, 0, false) : kHandled;
    case kKeyEnd: return count ? chooseItem(c, n, o, count - 1, false) : kHandled;
    // Space toggles the current item's mark; with nothing selected it does nothing.
    case kSpace: return chooseItem(c, n, o, sel, true);
    case kKeyEnter: return kHandled | RunActivation(c, n);
    default: return 0;
  }
}

// EGRID: the selected cell moves within the rows and columns.
int moveCell(AppContext& c, int n, FormObject& o, int32_t row, int32_t col) {
  const GridState& g = Grid(o);
  // An empty grid takes the key without moving; with no columns the column stays 0.
  if (g.rows.empty()) return kHandled;
  row = std::clamp(row, 0, (int32_t)g.rows.size() - 1);
  col = std::clamp(col, 0, std::max(0, (int32_t)g.columns.size() - 1));
  int32_t& selRow = *IntProperty(o, "SelRow");
  int32_t& selCol = *IntProperty(o, "SelCol");
  // Moves only repaint; unlike cell edits, they run no Change handler.
  if (row == selRow && col == selCol) return kHandled;
  selRow = row, selCol = col;
  Grid(o).curRow = row;
  c.page.repaint = true;
  return kHandled;
}

// The typed key edits the selected cell when it is editable (CellEd, else the grid's ed):
// characters append, Backspace takes the last byte (a whole UTF-8 character).
int editCell(AppContext& c, int n, FormObject& o, int code) {
  const int32_t row = *IntProperty(o, "SelRow"), col = *IntProperty(o, "SelCol");
  // A read-only or unreadable cell returns 0, leaving the key unhandled.
  if (!CellEditable(o, row, col)) return 0;
  std::string cell;
  if (!ReadCell(o, row, col, cell)) return 0;
  if (code == kKeyBackspace) {
    if (cell.empty()) return kHandled;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte: "é" stored as 0xC3
    // 0xA9 gives cut 1, then 0, which empties the cell.
    size_t cut = cell.size() - 1;
    while (cut > 0 && ((unsigned char)cell[cut] & 0xC0) == 0x80) --cut;
    cell.resize(cut);
  } else if (code >= kSpace && code < 0x7F && code != ColumnDelimiter(o)) {
    cell += (char)code;
  } else {
    return 0;
  }
  WriteCell(o, row, col, cell);
  return changed(c, n);
}

int gridKey(AppContext& c, int n, FormObject& o, int code) {
  const int32_t row = *IntProperty(o, "SelRow"), col = *IntProperty(o, "SelCol");
  switch (code) {
    // Moving past an edge clamps back to the current cell, which moveCell treats as no move.
    case kKeyUp: return moveCell(c, n, o, row - 1, col);
    case kKeyDown: return moveCell(c, n, o, row + 1, col);
    case kKeyLeft: return moveCell(c, n, o, row, col - 1);
    case kKeyRight: return moveCell(c, n, o, row, col + 1);
    case kKeyEnter: return kHandled | RunActivation(c, n);
    default: return editCell(c, n, o, code);
  }
}

// Object-relative tap position.
void relative(const AppContext& c, const FormObject& o, int& x, int& y) {
  // Turns page coordinates into object ones; an object that scrolls with the page is first shifted
  // by the page's scroll offset.
  x -= o.X - (o.Scrollable ? (int)c.draw.scrollX : 0);
  y -= o.Y - (o.Scrollable ? (int)c.draw.scrollY : 0);
}

int gridTap(AppContext& c, int n, FormObject& o, int x, int y) {
  relative(c, o, x, y);
  const GridState& g = Grid(o);
  int top = kGridInset + HeaderHeightOf(c, o);
  // Taps on the inset or the header row select nothing.
  if (y < top) return kHandled;
  int32_t row = -1;
  // Rows are walked from the grid's first visible row, adding each row's height until the tap
  // falls inside one; a tap below the last row selects nothing.
  for (size_t r = (size_t)std::max(0, g.scrollY); r < g.rows.size(); ++r) {
    const int h = RowHeightOf(c, o, (int32_t)r);
    if (y < top + h) {
      row = (int32_t)r;
      break;
    }
    top += h;
  }
  if (row < 0) return kHandled;
  int32_t col = 0;
  int left = kGridInset - GridScrollX(o);
  for (size_t k = 0; k < g.columns.size(); ++k) {
    if (x < left + g.columns[k].width) {
      col = (int32_t)k;
      break;
    }
    left += g.columns[k].width;
    // A tap to the right of the last column picks that column: widths 40 and 60 at inset 0 give
    // column 1 for x = 150.
    col = (int32_t)k;
  }
  // Activation runs even when the tapped cell was already selected.
  return moveCell(c, n, o, row, col) | RunActivation(c, n);
}

int listTap(AppContext& c, int n, FormObject& o, int x, int y) {
  relative(c, o, x, y);
  const ListState& list = std::get<ListState>(o.state);
  // Counts the whole rows that fit between the top and bottom insets; a partly shown last row does
  // not count.
  const int32_t rows = std::max(0, (o.H - 2 * kGridInset) / ListRowHeight(c, o));
  // The painter shows the selection; the first row in view follows it the same way.
  int32_t top = list.top, sel = *IntProperty(o, "SelIDX");
  const int32_t count = (int32_t)list.items.size();
  if (sel >= 0 && sel < top) top = sel;
  // With top 0, 5 rows and selection 7, top becomes 3; the clamp to count minus rows then keeps 3
  // when there are 8 items.
  if (sel >= 0 && rows > 0 && sel >= top + rows) top = sel - rows + 1;
  top = std::clamp(top, 0, std::max(0, count - std::max(rows, 1)));
  const int32_t k = (y - kGridInset) / ListRowHeight(c, o);
  // Taps on the inset or below the last whole row are ignored; a row past the items falls to
  // chooseItem's range check.
  if (y < kGridInset || k >= rows) return kHandled;
  // Taps always toggle, so on a MultiSelect list a tap marks or unmarks the item.
  return chooseItem(c, n, o, top + k, true);
}

} // namespace

int RowsControlKey(AppContext& c, int n, int code) {
  // An index outside the page, or any kind other than FULLLIST or EGRID, returns 0.
  if (n < 0 || n >= (int)c.page.objects.size()) return 0;
  FormObject& o = *c.page.objects[(size_t)n];
  if (o.kind == kKindFullList) return listKey(c, n, o, code);
  if (o.kind == kKindEgrid) return gridKey(c, n, o, code);
  return 0;
}

int RowsControlTap(AppContext& c, int n, int x, int y) {
  if (n < 0 || n >= (int)c.page.objects.size()) return 0;
  FormObject& o = *c.page.objects[(size_t)n];
  if (o.kind == kKindFullList) return listTap(c, n, o, x, y);
  if (o.kind == kKindEgrid) return gridTap(c, n, o, x, y);
  return 0;
}

} // namespace yorv::forms
