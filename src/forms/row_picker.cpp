// Row pop-ups: the query, the keys and taps, the drawing. Layout, top to bottom: the title bar,
// the search line (when searchable), the grid's column names, the rows.
#include "forms/row_picker.h"

#include <algorithm>

#include "db/index_search.h"
#include "db/workspace.h"
#include "forms/control_query.h"
#include "forms/lookup.h"
#include "forms/popup_look.h"
#include "forms/popup_state.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "host/context.h"
#include "host/window.h"

namespace yorv::forms {

namespace {

// The lowest key code PickerKey adds to the search text; with the 0x7F bound, only codes 32 to 126
// are typed in.
constexpr int kSpace = 32;
// A measured column is its widest text plus 6 pixels, and never narrower than this.
constexpr int kMinColumn = 20; // pixels of a measured grid column at least

// The rectangles of the pop-up's parts. layoutOf derives them from the box on every call, so taps
// and painting use the same geometry.
struct Layout {
  BoxRect title, search, header, rows;
  int rowH = 0;
  int visible = 0; // rows that fit
};

// Slot 0 (or below) falls back to the pop-up's text font.
int fontOf(AppContext& c, int slot) { return slot > 0 ? slot : PopupFontsOf(c).text; }

// Stacks the parts downward from just inside the box. The title bar is one and a half title line
// heights, so a title height of 10 gives 15. The rows take what is left down to the bottom margin,
// never less than 0. visible is the whole rows that fit: 100 pixels at rowH 13 gives 7.
Layout layoutOf(AppContext& c, const RowPickState& p, const BoxRect& box) {
  const PopupFonts f = PopupFontsOf(c);
  Layout l;
  const int inner = box.w - 2 * kPopupMargin;
  int y = box.y + 1;
  l.title = {box.x + 1, y, box.w - 2, f.titleH + f.titleH / 2};
  y += l.title.h + kPopupMargin / 2;
  if (p.searchable) {
    l.search = {box.x + kPopupMargin, y, inner, f.textH + 4};
    y += l.search.h + kPopupMargin / 2;
  }
  if (p.mode == PickerMode::kGrid) {
    l.header = {box.x + kPopupMargin, y, inner, gfx::LineHeight(c, fontOf(c, p.headerFont)) + 3};
    y += l.header.h;
  }
  // At least 1, so the visible count here and the row number in PickerTap never divide by zero.
  l.rowH = std::max(1, gfx::LineHeight(c, fontOf(c, p.rowFont)) + 3);
  l.rows = {box.x + kPopupMargin, y, inner, std::max(0, box.y + box.h - kPopupMargin - y)};
  l.visible = l.rows.h / l.rowH;
  return l;
}

// Clamps current into the rows, scrolls top just far enough to show it, then keeps top from
// leaving the last page part empty. With 20 rows, 7 visible, current 10 and top 0, top becomes 4.
// With no rows both end at 0.
void keepInView(RowPickState& p, int visible) {
  const int count = (int)p.rows.size();
  p.current = std::clamp(p.current, 0, std::max(0, count - 1));
  if (p.current < p.top) p.top = p.current;
  if (visible > 0 && p.current >= p.top + visible) p.top = p.current - visible + 1;
  // visible counts as at least 1 here, so a zero-height rows area still keeps top below the row
  // count.
  p.top = std::clamp(p.top, 0, std::max(0, count - std::max(visible, 1)));
}

// The SQL with its first '?' replaced by the escaped search text.
std::string withSearch(const RowPickState& p) {
  // Only the first '?' is replaced; SQL without one runs unchanged whatever is typed.
  const size_t q = p.sql.find('?');
  if (q == std::string::npos) return p.sql;
  return p.sql.substr(0, q) + EscapeSql(p.search) + p.sql.substr(q + 1);
}

// Draws t indented 2 pixels and clipped to x..right-2; a column with no width draws nothing.
void text(AppContext& c, const gfx::Surface& s, int x, int right, int y, std::string_view t, int font, uint16_t ink) {
  if (right <= x) return;
  gfx::DrawTextOn(c, s, x + 2, y, gfx::DecodeText(c, t, false), 0, font, ink, x, right - 2);
}

// The index search's rows as (row id, text).
void fillFromIndex(AppContext& c, RowPickState& p) {
  // On failure the message is recorded and shown, rows stay empty, and failed makes the pop-up
  // close.
  db::EnsureConnection(c);
  std::vector<db::IndexRow> found;
  std::string msg;
  if (!db::SearchIndex(c.db.workspace.get(), c.db.handle, p.workspace, p.index, p.search, p.maxRows, found, msg)) {
    db::SetMessage(c, msg);
    ShowControlError(c, msg);
    p.failed = true;
    return;
  }
  // Each hit becomes a two-cell row, id then text, so painting and PickedRow read columns 0 and 1
  // as they do for query rows.
  for (db::IndexRow& r : found) p.rows.push_back({std::move(r.rowId), std::move(r.text)});
}

} // namespace

// Every run clears the rows and resets current, top and failed, so each search keystroke starts
// again at the first row.
void FillPicker(AppContext& c, RowPickState& p) {
  p.rows.clear();
  p.current = p.top = 0;
  p.failed = false;
  if (p.indexed) return fillFromIndex(c, p);
  ControlQuery q(c, p.workspace, withSearch(p));
  if (!q) {
    p.failed = true;
    return;
  }
  // The first row is fetched before the column check, so a look-up with fewer than two columns
  // fails only when the query returns a row.
  bool more = q.Next();
  const int cols = q.Columns();
  if (more && p.mode == PickerMode::kLookup && cols < 2) {
    ShowControlError(c, kErrLookupColumns);
    p.failed = true;
    return;
  }
  // Column names are re-read only when their count differs from the query's, so names already
  // matching in count are kept.
  if (p.mode == PickerMode::kGrid && p.names.size() != (size_t)cols) {
    p.names.clear();
    for (int k = 0; k < cols; ++k) p.names.emplace_back(q.Name(k));
  }
  // Reading stops at maxRows; later rows are never fetched.
  for (; more && (int)p.rows.size() < p.maxRows; more = q.Next()) {
    std::vector<std::string>& row = p.rows.emplace_back();
    for (int k = 0; k < cols; ++k) row.emplace_back(q.Cell(k));
  }
}

bool PickedRow(AppContext& c, const RowPickState& p, std::string& key, std::string& text) {
  if (p.current < 0 || (size_t)p.current >= p.rows.size()) return false;
  const std::vector<std::string>& row = p.rows[(size_t)p.current];
  if (!p.indexed) {
    // Missing cells give empty strings rather than failing.
    key = row.empty() ? std::string() : row[0];
    text = row.size() > 1 ? row[1] : std::string();
    return true;
  }
  // In an index search, cell 0 is the row id; the key and text come from a second query. An empty
  // SQL from IndexRowSql counts as no row.
  const std::string sql = db::IndexRowSql(p.index, row[0]);
  if (sql.empty()) return false;
  ControlQuery q(c, p.workspace, sql);
  if (!q.Next() || q.Columns() < 2) return false;
  key = std::string(q.Cell(0));
  text = std::string(q.Cell(1));
  return true;
}

// Takes one comma-separated item per column name. Only digits count, and digits stop being added
// once the value reaches 10000. So "40,x,a5" gives 40, measured, then 5, and a 0 or empty item is
// measured too.
void SetPickerWidths(AppContext& c, RowPickState& p, std::string_view widths) {
  const int font = fontOf(c, p.rowFont);
  p.widths.assign(p.names.size(), 0);
  for (size_t k = 0; k < p.names.size(); ++k) {
    const size_t comma = widths.find(',');
    const std::string_view w = widths.substr(0, comma);
    widths = comma == std::string_view::npos ? std::string_view() : widths.substr(comma + 1);
    int32_t n = 0;
    for (char ch : w)
      if (ch >= '0' && ch <= '9' && n < 10000) n = n * 10 + (ch - '0');
    if (n > 0) {
      p.widths[k] = n;
      continue;
    }
    int widest = PopupTextWidth(c, p.names[k], fontOf(c, p.headerFont));
    // The measurement covers the header and the rows present now, so it needs FillPicker to have
    // run first.
    for (const auto& row : p.rows) widest = std::max(widest, PopupTextWidth(c, row[k], font));
    p.widths[k] = std::max(kMinColumn, widest + 6);
  }
}

// A grid always covers the screen. A look-up's w or h of 0 or less becomes the screen's, and
// larger values are cut to it. The position goes through only when x or y is above 0, else both
// are passed as -1.
BoxRect PickerBox(AppContext& c, const RowPickState& p, int x, int y, int w, int h) {
  int sw = 0, sh = 0;
  ScreenSize(c, sw, sh);
  if (p.mode == PickerMode::kGrid) return {0, 0, sw, sh};
  w = w > 0 ? std::min(w, sw) : sw;
  h = h > 0 ? std::min(h, sh) : sh;
  return PlacePopup(c, x > 0 || y > 0 ? x : -1, x > 0 || y > 0 ? y : -1, w, h);
}

PopupAnswer PickerKey(AppContext& c, RowPickState& p, int code) {
  const int count = (int)p.rows.size();
  switch (code) {
    // Enter on an empty list leaves the pop-up open instead of accepting nothing.
    case kKeyEnter: return count ? PopupAnswer::kAccept : PopupAnswer::kOpen;
    case kKeyEscape: return PopupAnswer::kCancel;
    // The moves only change current; PaintPicker's keepInView scrolls top to follow it.
    case kKeyUp: p.current = std::max(0, p.current - 1); return PopupAnswer::kOpen;
    case kKeyDown: p.current = std::min(std::max(0, count - 1), p.current + 1); return PopupAnswer::kOpen;
    case kKeyPageUp: p.current = std::max(0, p.current - 8); return PopupAnswer::kOpen;
    case kKeyPageDown: p.current = std::min(std::max(0, count - 1), p.current + 8); return PopupAnswer::kOpen;
    default: break;
  }
  // Any other key edits the search text, and only when searching is on. Each edit re-runs the
  // query, and a failed run cancels the pop-up.
  if (!p.searchable) return PopupAnswer::kOpen;
  if (code == kKeyBackspace) {
    if (p.search.empty()) return PopupAnswer::kOpen;
    p.search.pop_back();
  } else if (code >= kSpace && code < 0x7F && p.search.size() < kSearchMax) {
    p.search += (char)code;
  } else {
    return PopupAnswer::kOpen;
  }
  FillPicker(c, p);
  return p.failed ? PopupAnswer::kCancel : PopupAnswer::kOpen;
}

// A tap outside the box cancels, and a tap inside it but off the rows keeps the pop-up open. The
// row is top plus the whole row heights below rows.y: with rows.y 60, rowH 13 and y 90 it is top +
// 2. A tap below the last row changes nothing.
PopupAnswer PickerTap(AppContext& c, RowPickState& p, const BoxRect& box, int x, int y) {
  if (!box.Contains(x, y)) return PopupAnswer::kCancel;
  const Layout l = layoutOf(c, p, box);
  if (!l.rows.Contains(x, y)) return PopupAnswer::kOpen;
  const int row = p.top + (y - l.rows.y) / l.rowH;
  if (row >= (int)p.rows.size()) return PopupAnswer::kOpen;
  p.current = row;
  return PopupAnswer::kAccept;
}

void PaintPicker(AppContext& c, const gfx::Surface& s, RowPickState& p, const BoxRect& box) {
  const PopupFonts f = PopupFontsOf(c);
  const Layout l = layoutOf(c, p, box);
  // Painting also scrolls the list, so top lags any key move until the next paint.
  keepInView(p, l.visible);
  const uint16_t ink = BoxColour(c, kStyleBoxText), mark = BoxColour(c, kStyleBoxTitleBackground);
  const uint16_t markInk = BoxColour(c, kStyleBoxTitleForeground), edge = BoxColour(c, kStyleBoxBorder);
  PaintPopupFrame(c, s, box);
  PaintBoxTitle(c, s, l.title, p.title, f.title);
  if (p.searchable) {
    gfx::Rect(s, l.search.x, l.search.y, l.search.w - 1, l.search.h - 1, 1, 0, edge, 0);
    // The trailing underscore serves as the caret.
    text(c, s, l.search.x, l.search.x + l.search.w, l.search.y + 2, p.search + "_", f.text, ink);
  }
  const int rowFont = fontOf(c, p.rowFont);
  const bool grid = p.mode == PickerMode::kGrid;
  if (grid) {
    int x = l.header.x;
    // Header names are laid out left to right by their widths, each clipped at the header's right
    // edge.
    for (size_t k = 0; k < p.names.size() && k < p.widths.size(); ++k) {
      text(c, s, x, std::min(x + p.widths[k], l.header.x + l.header.w), l.header.y + 1, p.names[k],
           fontOf(c, p.headerFont), ink);
      x += p.widths[k];
    }
    gfx::HLine(s, l.header.x, l.header.y + l.header.h - 1, l.header.x + l.header.w - 1, 1, edge);
  }
  // With no rows, kNoData stands in the rows area and no rows are drawn.
  if (p.rows.empty()) {
    PaintCentred(c, s, l.rows.x, l.rows.x + l.rows.w, l.rows.y + 2, kNoData, rowFont, ink);
    return;
  }
  // Only the rows from top that fit are drawn. The current one is filled with the title background
  // and written in the title foreground.
  for (int k = 0; k < l.visible && p.top + k < (int)p.rows.size(); ++k) {
    const auto& row = p.rows[(size_t)(p.top + k)];
    const int y = l.rows.y + k * l.rowH;
    const bool lit = p.top + k == p.current;
    if (lit) gfx::Fill(s, l.rows.x, y, l.rows.w, l.rowH, mark, 0);
    const uint16_t rowInk = lit ? markInk : ink;
    const int ty = y + 1;
    if (!grid) {
      // A look-up shows column 1 only; the key in column 0 stays hidden.
      text(c, s, l.rows.x, l.rows.x + l.rows.w, ty, row.size() > 1 ? row[1] : std::string(), rowFont, rowInk);
      continue;
    }
    int x = l.rows.x;
    for (size_t col = 0; col < row.size() && col < p.widths.size(); ++col) {
      text(c, s, x, std::min(x + p.widths[col], l.rows.x + l.rows.w), ty, row[col], rowFont, rowInk);
      x += p.widths[col];
    }
  }
}

} // namespace yorv::forms
