// SCROLLVIEW: loading, layout, painting, the touch scroll and its fling, and the script rows.
// The content position is one pixel offset: ScrollIDX is the first visible row and ScrollY the
// part of it scrolled off. Visible rows are painted straight from the loaded cells each paint.
#include "forms/scroll_view.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>

#include "db/cursor.h"
#include "forms/attr_values.h"
#include "forms/control_query.h"
#include "forms/event_state.h"
#include "forms/events.h"
#include "forms/handlers.h"
#include "forms/object_value.h"
#include "forms/paint.h"
#include "forms/page.h"
#include "forms/properties.h"
#include "forms/row_selection.h"
#include "forms/script_access.h"
#include "gfx/image_element.h"
#include "gfx/primitives.h"
#include "gfx/surface.h"
#include "gfx/text.h"
#include "host/context.h"
#include "host/window.h"
#include "platform/system.h"
#include "script/errors.h"
#include "script/variables.h"

namespace yorv::forms {

namespace {

constexpr int32_t kHoldPixDefault = 5, kClickPixDefault = 5, kDecelDefault = 90;
constexpr int32_t kTapSpeed = 30;          // (dy x 80) / dt below this ends a touch as a tap
constexpr int32_t kTopStretchRows = 1;     // content pulled down past the top, in rows
constexpr int32_t kBottomStretchRows = 3;  // and up past the bottom
constexpr std::string_view kErrArraySize = "Array Not Big Enough";

ScrollViewState& viewOf(FormObject& o) { return std::get<ScrollViewState>(o.state); }
const ScrollViewState& viewOf(const FormObject& o) { return std::get<ScrollViewState>(o.state); }
int32_t& prop(FormObject& o, std::string_view name) { return *IntProperty(o, name); }
int32_t prop(const FormObject& o, std::string_view name) { return *IntProperty(o, name); }

int32_t rowHeight(const FormObject& o) { return std::clamp(prop(o, "RowHeight"), 1, kScrollRowHeightMax); }
int32_t rowLimit(const AppContext& c) { return c.scrollMaxRows + kScrollSpareRows; }
int32_t rowCount(const FormObject& o) { return std::max(prop(o, "RowCount"), 0); }
int32_t viewHeight(const FormObject& o) { return std::max(o.H, 0); }
int32_t contentHeight(const FormObject& o) { return rowCount(o) * rowHeight(o); } // bounded by LayOut
int32_t maxOffset(const FormObject& o) { return std::max(contentHeight(o) - viewHeight(o), 0); }

// How far the pen may pull the content past either end.
int32_t lowestOffset(const FormObject& o) { return prop(o, "NoElastic") ? 0 : -kTopStretchRows * rowHeight(o); }
int32_t highestOffset(const FormObject& o) {
  if (prop(o, "NoElastic")) return maxOffset(o);
  const int32_t stretch = kBottomStretchRows * rowHeight(o);
  const int32_t room = viewHeight(o) - contentHeight(o); // a view that is not full stretches less
  return maxOffset(o) + (room > 0 ? std::max(stretch - room, 0) : stretch);
}

int floorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// ScrollIDX and ScrollY follow the offset.
void setOffset(FormObject& o, int32_t offset) {
  ScrollViewState& v = viewOf(o);
  v.offset = std::clamp(offset, lowestOffset(o), highestOffset(o));
  const int32_t h = rowHeight(o);
  const int32_t first = std::max(floorDiv(v.offset, h), 0);
  prop(o, "ScrollIDX") = first;
  prop(o, "ScrollY") = v.offset - first * h;
}

int viewTop(const AppContext& c, const FormObject& o) { return o.Y - (o.Scrollable ? c.draw.scrollY : 0); }
int viewLeft(const AppContext& c, const FormObject& o) { return o.X - (o.Scrollable ? c.draw.scrollX : 0); }
bool insideView(const AppContext& c, const FormObject& o, int x, int y) {
  const int left = viewLeft(c, o), top = viewTop(c, o);
  return x >= left && x < left + o.W && y >= top && y < top + viewHeight(o);
}

// The row under screen y, -1 for none.
int32_t rowAt(const AppContext& c, const FormObject& o, int y) {
  const int64_t inView = (int64_t)y - viewTop(c, o);
  if (inView < 0 || inView >= viewHeight(o)) return -1;
  const int64_t row = (inView + viewOf(o).offset) / rowHeight(o);
  return inView + viewOf(o).offset >= 0 && row < rowCount(o) ? (int32_t)row : -1;
}

// "(row,top,height)": the row, its top on the screen and how much of it shows.
std::string rowArgs(const AppContext& c, const FormObject& o, int32_t row) {
  const int32_t h = rowHeight(o);
  const int32_t top = viewTop(c, o) + row * h - viewOf(o).offset;
  const int32_t lo = std::max(top, viewTop(c, o)), hi = std::min(top + h, viewTop(c, o) + viewHeight(o));
  return "(" + std::to_string(row) + "," + std::to_string(top) + "," + std::to_string(std::max(hi - lo, 0)) + ")";
}

int event(AppContext& c, int n, std::string_view name) { return RunNamedEvent(c, n, name); }

// The view after an event: null when the page or the object went.
FormObject* again(AppContext& c, const ObjRef& ref, int result) { return Ends(c, result) ? nullptr : Live(c, ref); }

// Whether the content must still move after a touch or fling: back inside, then to a row edge.
// A Frozen view moves only when the script moves it: it stops at once, inside its rows.
bool settle(FormObject& o) {
  ScrollViewState& v = viewOf(o);
  if (prop(o, "Frozen")) {
    v.motion = ScrollMotion::kIdle;
    setOffset(o, std::clamp(v.offset, 0, maxOffset(o)));
    return false;
  }
  if (v.offset < 0 || v.offset > maxOffset(o)) return v.motion = ScrollMotion::kReturn, true;
  if (prop(o, "Snap") > 0 && v.offset % rowHeight(o) != 0 && v.offset != maxOffset(o))
    return v.motion = ScrollMotion::kSnap, true;
  v.motion = ScrollMotion::kIdle;
  return false;
}

bool rowSelected(const FormObject& o, int32_t r) {
  const ScrollViewState& v = viewOf(o);
  if (prop(o, "MultiSelect")) return (size_t)r < v.marks.size() && v.marks[(size_t)r];
  return r == prop(o, "CurSel");
}

void markRows(FormObject& o, uint8_t mark) {
  ScrollViewState& v = viewOf(o);
  v.marks.assign((size_t)rowCount(o), mark);
}

// Row r's background: its setimage picture (normal, pressed, selected, pressed and selected), else
// the view's colour (SelBG when selected or pressed) when it has one.
void paintRowBack(const gfx::Surface& s, const FormObject& o, int32_t r, bool pressed, int x, int y, int w) {
  const ScrollViewState& v = viewOf(o);
  const bool selected = rowSelected(o, r);
  if (v.images.size() == kScrollRowImages) return gfx::DrawElement(s, v.images[(pressed ? 1 : 0) + (selected ? 2 : 0)], x, y);
  const int32_t bg = selected || pressed ? o.SelBG : o.BG;
  if (HasColour(bg)) gfx::Fill(s, x, y, w, rowHeight(o), (uint16_t)bg, 255);
}

// The rows of a cursor, read the way a ControlQuery is.
struct CursorRows {
  db::Cursor& cur;
  bool Next() { return db::CursorNext(cur); }
  int Columns() const { return db::CursorColumns(cur); }
  std::string_view Cell(int col) const { return db::CursorText(cur, col); }
};

// Stores rows of q from its current one (when `more`) until the view holds `want`; whether q
// still has a current row.
template <class Rows>
bool storeRows(const AppContext& c, ScrollViewState& v, Rows& q, bool more, size_t want) {
  for (; more && v.rows.size() < want; more = q.Next()) {
    const int cols = std::min(q.Columns(), c.scrollMaxCols);
    std::vector<std::string>& row = v.rows.emplace_back();
    for (int k = 0; k < cols; ++k) row.emplace_back(q.Cell(k));
  }
  return more;
}

// The rows of a query just run, from the first after those loaded.
template <class Rows>
bool storeRowsPastLoaded(const AppContext& c, ScrollViewState& v, Rows& q, size_t want) {
  bool more = q.Next();
  for (size_t skip = v.rows.size(); more && skip > 0; --skip) more = q.Next();
  return storeRows(c, v, q, more, want);
}

// Runs the query again past the rows loaded and stores up to `want`: the view's cursor holds the
// next row afterwards, unless a driver serves the workspace (then the query closes, and the next
// read runs it again). Whether the query has more rows.
bool rereadRows(AppContext& c, FormObject& o, size_t want) {
  ScrollViewState& v = viewOf(o);
  const WorkspaceSql q = SplitWorkspace(*TextProperty(o, "SQL"));
  bool driver = false;
  if ((v.cursor = OpenControlCursor(c, q.workspace, q.sql, driver))) {
    CursorRows rows{*v.cursor};
    return storeRowsPastLoaded(c, v, rows, want);
  }
  if (!driver) return false;
  ControlQuery rows(c, q.workspace, q.sql);
  return storeRowsPastLoaded(c, v, rows, want);
}

// Reads up to `count` more rows of the view's query after those loaded. The query stays open in
// the view's cursor at its next row, so reading ahead costs only the new rows; it is not one of
// the workspace's record sets, which stay free for the page's other controls and the script. A
// cursor that ended (its connection closed) is opened again past the loaded rows.
void readRows(AppContext& c, FormObject& o, int32_t count) {
  ScrollViewState& v = viewOf(o);
  const size_t loaded = v.rows.size();
  const size_t want = std::min(loaded + (size_t)std::max(count, 0), (size_t)c.scrollMaxRows);
  if (v.moreRows && v.cursor && v.cursor->stmt) {
    CursorRows rows{*v.cursor};
    v.moreRows = storeRows(c, v, rows, true, want);
  } else {
    v.moreRows = rereadRows(c, o, want);
  }
  // At the row limit nothing more is read: the statement goes rather than stay open for nothing.
  if (!v.moreRows || v.rows.size() >= (size_t)c.scrollMaxRows) v.cursor.reset();
  prop(o, "RowCount") = prop(o, "reccount") = (int32_t)v.rows.size();
  v.marks.resize(v.rows.size(), 0);
  if (prop(o, "LastColIsSel"))
    for (size_t r = loaded; r < v.rows.size(); ++r)
      if (v.rows[r].size() > 1) v.marks[r] = ReadInt(v.rows[r].back()) != 0;
}

// With Preload, the rows up to Preload past the last visible one are read as the view nears them.
void readAhead(AppContext& c, FormObject& o) {
  const ScrollViewState& v = viewOf(o);
  const int32_t preload = prop(o, "Preload");
  if (!v.fromSql || !v.moreRows || preload <= 0 || v.rows.size() >= (size_t)c.scrollMaxRows) return;
  const int64_t lastVisible = ((int64_t)std::max(v.offset, 0) + viewHeight(o)) / rowHeight(o);
  const int64_t need = lastVisible + preload - (int64_t)v.rows.size();
  if (need > 0) readRows(c, o, (int32_t)std::max<int64_t>(need, preload));
}

} // namespace

// --- Creation, loading and layout ---------------------------------------------------------------

void InitScrollView(const AppContext& c, FormObject& o) {
  prop(o, "RowHeight") = kScrollRowHeightDefault;
  prop(o, "holdpix") = kHoldPixDefault;
  prop(o, "clickpix") = kClickPixDefault;
  prop(o, "DecelFactor") = kDecelDefault;
  prop(o, "CurSel") = prop(o, "LongCurSel") = -1;
  viewOf(o).looks.assign((size_t)c.scrollMaxCols, ScrollColumnLook{});
}

void LoadScrollView(AppContext& c, FormObject& o) {
  ScrollViewState& v = viewOf(o);
  const std::string& sqlText = *TextProperty(o, "SQL");
  v.rows.clear();
  v.moreRows = false;
  v.cursor.reset();
  v.fromSql = !sqlText.empty();
  markRows(o, 0);
  prop(o, "reccount") = 0;
  if (v.fromSql) {
    const int32_t preload = prop(o, "Preload");
    readRows(c, o, preload > 0 ? preload : c.scrollMaxRows);
  }
  prop(o, "CurSel") = prop(o, "LongCurSel") = -1;
  v.motion = ScrollMotion::kIdle;
  LayOutScrollView(c, o);
}

void LayOutScrollView(const AppContext& c, FormObject& o) {
  ScrollViewState& v = viewOf(o);
  prop(o, "RowHeight") = rowHeight(o);
  prop(o, "DecelFactor") = std::clamp(prop(o, "DecelFactor"), kDecelMin, kDecelMax);
  prop(o, "RowCount") = std::clamp(prop(o, "RowCount"), 0, rowLimit(c));
  o.H = std::clamp(o.H, 0, kScrollRowHeightMax * 4);
  v.marks.resize((size_t)rowCount(o), 0);
  for (int32_t* sel : {&prop(o, "CurSel"), &prop(o, "LongCurSel")})
    if (*sel >= rowCount(o)) *sel = -1;
  const int32_t first = std::clamp(prop(o, "ScrollIDX"), 0, std::max(rowCount(o) - 1, 0));
  v.offset = std::min(first * rowHeight(o), maxOffset(o));
  setOffset(o, v.offset);
}

// --- Painting -----------------------------------------------------------------------------------

void PaintScrollView(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, p.focused);
  PaintBox(cv.s, o, p, l);
  // The rows draw into the view's rectangle only.
  const int x0 = std::max(p.x, 0), y0 = std::max(p.y, 0);
  const int clipW = std::min(p.x + p.w, cv.s.clipW) - x0, clipH = std::min(p.y + p.h, cv.s.clipH) - y0;
  if (clipW <= 0 || clipH <= 0 || !cv.s.pixels) return;
  gfx::Surface view = cv.s;
  view.pixels += (size_t)y0 * (size_t)cv.s.width + (size_t)x0;
  view.height = cv.s.height - y0;
  view.clipW = clipW, view.clipH = clipH;
  const int dx = p.x - x0, dy = p.y - y0; // the view's corner in `view`, zero or negative

  const ScrollViewState& v = viewOf(o);
  const int32_t h = rowHeight(o);
  const size_t lastDrawn = prop(o, "LastColIsSel") ? 1 : 0;
  for (int32_t r = std::max(floorDiv(v.offset, h), 0); r < rowCount(o); ++r) {
    const int top = dy + r * h - v.offset;
    if (top >= p.h + dy) break;
    const bool pressed = r == v.pressedRow;
    paintRowBack(view, o, r, pressed, dx, top, p.w);
    if (!v.fromSql || (size_t)r >= v.rows.size()) continue;
    const std::vector<std::string>& cells = v.rows[(size_t)r];
    for (size_t k = 1; k + lastDrawn < cells.size() && k < v.looks.size(); ++k) {
      const ScrollColumnLook& look = v.looks[k];
      const int32_t ink = pressed ? look.pressedColour : look.colour;
      const int left = dx + look.x, right = left + (look.width > 0 ? look.width : p.w);
      const std::vector<uint16_t> codes = gfx::DecodeText(cv.c, cells[k], false);
      gfx::DrawTextOn(cv.c, view, left, top + look.y, codes, look.style & kStyleCharMask, look.font,
                      (uint16_t)(ink & 0xFFFF), left, right);
    }
  }
}

int PaintScriptRows(AppContext& c, int n) {
  FormObject* o = c.page.objects[(size_t)n].get();
  if (o->type != kTypeScrollView || viewOf(*o).fromSql) return 0;
  const gfx::Surface page = gfx::PageSurface(c);
  const int left = viewLeft(c, *o), top = viewTop(c, *o);
  const int w = std::clamp(o->W, 0, page.width);
  if (!page.pixels || w == 0 || viewHeight(*o) == 0) return 0;
  const ObjRef ref = RefOf(c, n);
  const int32_t h = rowHeight(*o);
  // Rows clip to the view and to the page's clip.
  const int x0 = std::max(left, 0), x1 = std::min(left + w, page.clipW);
  const int y0 = std::max(top, 0), y1 = std::min(top + viewHeight(*o), page.clipH);
  std::vector<uint16_t> strip((size_t)w * (size_t)h);
  int result = 0;
  for (int32_t r = std::max(floorDiv(viewOf(*o).offset, h), 0); r < rowCount(*o); ++r) {
    const int rowTop = top + r * h - viewOf(*o).offset;
    if (rowTop >= y1) break;
    const bool pressed = r == viewOf(*o).pressedRow;
    const gfx::Surface stripSurface{strip.data(), w, h, w, h, page.bits};
    std::fill(strip.begin(), strip.end(), (uint16_t)0xFFFF);
    paintRowBack(stripSurface, *o, r, pressed, 0, 0, w);
    // The handler draws with the strip as its target, at its own coordinates.
    const gfx::Surface saved = c.draw.target;
    const int scrollX = c.draw.scrollX, scrollY = c.draw.scrollY;
    gfx::SetDrawTarget(c, stripSurface);
    c.draw.scrollX = c.draw.scrollY = 0;
    result |= event(c, n, "RowPaint(" + std::to_string(r) + "," + (pressed ? "1" : "0") + ")");
    c.draw.target = saved;
    c.draw.scrollX = scrollX, c.draw.scrollY = scrollY;
    if (!(o = again(c, ref, result))) return result;
    for (int y = std::max(rowTop, y0); y < std::min(rowTop + h, y1); ++y)
      for (int x = x0; x < x1; ++x)
        page.pixels[(size_t)y * (size_t)page.width + (size_t)x] = strip[(size_t)(y - rowTop) * (size_t)w + (size_t)(x - left)];
  }
  return result;
}

// --- The pen ------------------------------------------------------------------------------------

int ScrollViewDown(AppContext& c, int n, int x, int y) {
  FormObject* o = c.page.objects[(size_t)n].get();
  const ObjRef ref = RefOf(c, n);
  int result = kHandled;
  if (viewOf(*o).motion != ScrollMotion::kIdle) { // a running fling stops here
    viewOf(*o).motion = ScrollMotion::kIdle;
    setOffset(*o, std::clamp(viewOf(*o).offset, 0, maxOffset(*o)));
    result |= event(c, n, "ScrollComplete");
    if (!(o = again(c, ref, result))) return result;
  }
  ScrollViewState& v = viewOf(*o);
  v.motion = ScrollMotion::kTracking;
  v.downX = x, v.downY = y, v.downOffset = v.offset;
  v.downTime = platform::TickCount();
  v.dragging = false;
  v.pressedRow = rowAt(c, *o, y);
  c.events.held = ControlDrag{.object = n, .epoch = c.events.pageEpoch};
  c.page.repaint = true;
  if (v.pressedRow >= 0) result |= event(c, n, "RowMouseDown" + rowArgs(c, *o, v.pressedRow));
  return result;
}

bool ScrollViewDrag(AppContext& c, int n, int x, int y) {
  FormObject& o = *c.page.objects[(size_t)n];
  ScrollViewState& v = viewOf(o);
  if (v.motion != ScrollMotion::kTracking || prop(o, "Frozen")) return true;
  const int32_t dy = y - v.downY;
  if (!v.dragging && std::abs(dy) < prop(o, "holdpix")) return true;
  v.dragging = true;
  v.pressedRow = -1;
  setOffset(o, v.downOffset - dy);
  readAhead(c, o);
  c.page.repaint = true;
  return true;
}

int ScrollViewUp(AppContext& c, int n, int x, int y) {
  FormObject* o = c.page.objects[(size_t)n].get();
  ScrollViewState& v = viewOf(*o);
  if (v.motion != ScrollMotion::kTracking) return 0;
  const ObjRef ref = RefOf(c, n);
  const int64_t dy = (int64_t)y - v.downY;
  const int64_t dt = std::max<int64_t>((int64_t)platform::TickCount() - v.downTime, 1);
  v.pressedRow = -1;
  v.motion = ScrollMotion::kIdle;
  c.page.repaint = true;
  int result = kHandled;
  if (std::abs(dy) * 80 / dt >= kTapSpeed || !insideView(c, *o, x, y)) {
    if (prop(*o, "Frozen")) return settle(*o), result;
    const int64_t speed = std::min<int64_t>(std::abs(dy) * 60 / dt, std::max(rowHeight(*o) - 4, 1));
    v.speed = (int32_t)(dy > 0 ? -speed : speed); // the content follows the pen
    v.tick = 0, v.interval = 1;
    v.maxInterval = (int32_t)std::clamp<int64_t>(std::abs(dy) * 3 / dt, 1, kScrollRowHeightMax);
    v.motion = v.speed ? ScrollMotion::kFling : ScrollMotion::kIdle;
    if (v.motion == ScrollMotion::kIdle) settle(*o);
    return result;
  }
  const int32_t row = rowAt(c, *o, y);
  const bool still = std::abs(dy) < prop(*o, "clickpix") && std::abs(x - v.downX) < prop(*o, "clickpix");
  if (still && row >= 0) {
    prop(*o, "CurSel") = row;
    if (prop(*o, "MultiSelect") && (size_t)row < v.marks.size()) v.marks[(size_t)row] ^= 1;
    result |= event(c, n, "RowSel");
    if (!(o = again(c, ref, result))) return result;
  }
  settle(*o);
  if (row >= 0) result |= event(c, n, "RowMouseUp" + rowArgs(c, *o, row));
  return result;
}

int ScrollViewLongTap(AppContext& c, int n, int x, int y) {
  FormObject& o = *c.page.objects[(size_t)n];
  if (o.Disabled || o.Hidden || !insideView(c, o, x, y)) return 0;
  const int32_t row = rowAt(c, o, y);
  if (row < 0) return kHandled;
  prop(o, "LongCurSel") = row;
  viewOf(o).pressedRow = row;
  c.page.repaint = true;
  return kHandled | event(c, n, "RowLongSel");
}

// --- Keys -------------------------------------------------------------------------------------

int ScrollViewKey(AppContext& c, int n, int code) {
  FormObject& o = *c.page.objects[(size_t)n];
  ScrollViewState& v = viewOf(o);
  const int32_t rows = rowCount(o), h = rowHeight(o);
  const int32_t page = std::max(viewHeight(o) / h, 1);
  int32_t& cur = prop(o, "CurSel");
  if (code == kKeyEnter) {
    if (cur < 0 || cur >= rows) return kHandled;
    if (prop(o, "MultiSelect")) v.marks[(size_t)cur] ^= 1;
    c.page.repaint = true;
    return kHandled | event(c, n, "RowSel");
  }
  const int32_t first = std::max(floorDiv(v.offset, h), 0); // a move from no row starts in view
  int32_t to = 0;
  switch (code) {
    case kKeyUp: to = cur < 0 ? first : cur - 1; break;
    case kKeyDown: to = cur < 0 ? first : cur + 1; break;
    case kKeyPageUp: to = (cur < 0 ? first : cur) - page; break;
    case kKeyPageDown: to = (cur < 0 ? first : cur) + page; break;
    case kKeyHome: to = 0; break;
    case kKeyEnd: to = rows - 1; break;
    default: return 0;
  }
  if (rows == 0) return kHandled;
  cur = std::clamp(to, 0, rows - 1);
  // The current row comes into view, the motion stops, and rows are read ahead of it.
  v.motion = ScrollMotion::kIdle;
  if (cur * h < v.offset) setOffset(o, cur * h);
  else if ((cur + 1) * h > v.offset + viewHeight(o)) setOffset(o, std::min((cur + 1) * h - viewHeight(o), maxOffset(o)));
  else setOffset(o, std::clamp(v.offset, 0, maxOffset(o)));
  readAhead(c, o);
  c.page.repaint = true;
  return kHandled;
}

// --- Motion -------------------------------------------------------------------------------------

namespace {

// One tick of a moving view: true when its motion ended with this tick.
bool step(FormObject& o) {
  ScrollViewState& v = viewOf(o);
  if (prop(o, "Frozen")) return !settle(o); // frozen while moving: this tick ends the motion
  const int32_t decel = std::clamp(prop(o, "DecelFactor"), kDecelMin, kDecelMax);
  switch (v.motion) {
  case ScrollMotion::kFling: {
    const int32_t before = v.offset;
    setOffset(o, v.offset + v.speed);
    if (++v.tick >= v.interval) {
      v.speed = v.speed * decel / 100;
      v.tick = 0;
      v.interval = std::min(v.interval + 1, v.maxInterval);
    }
    if (v.speed == 0 || v.offset == before) return !settle(o); // stopped, or held at a stretch limit
    return false;
  }
  case ScrollMotion::kReturn: {
    const int32_t target = std::clamp(v.offset, 0, maxOffset(o));
    const int32_t away = v.offset - target;
    const int32_t left = away * (decel + 5) / 100;
    const int32_t next = std::abs(left) < std::abs(away) || away == 0 ? left : away - (away > 0 ? 1 : -1); // a pixel at least
    setOffset(o, target + next);
    return next == 0 && !settle(o);
  }
  case ScrollMotion::kSnap: {
    const int32_t h = rowHeight(o);
    const int32_t target = std::min((v.offset + h / 2) / h * h, maxOffset(o));
    const int32_t stepBy = std::min(std::abs(target - v.offset), prop(o, "Snap"));
    setOffset(o, v.offset + (target > v.offset ? stepBy : -stepBy));
    if (v.offset != target) return false;
    v.motion = ScrollMotion::kIdle;
    return true;
  }
  case ScrollMotion::kIdle:
  case ScrollMotion::kTracking: return false;
  }
  return false;
}

} // namespace

void StepScrollViews(AppContext& c) {
  for (size_t k = 0; k < c.page.objects.size(); ++k) {
    FormObject& o = *c.page.objects[k];
    if (o.type != kTypeScrollView) continue;
    const ScrollMotion m = viewOf(o).motion;
    if (m == ScrollMotion::kIdle || m == ScrollMotion::kTracking) continue;
    c.page.repaint = true;
    const uint32_t epoch = c.events.pageEpoch;
    const bool ended = step(o);
    readAhead(c, o);
    if (ended && Ends(c, event(c, (int)k, "ScrollComplete"))) return;
    if (epoch != c.events.pageEpoch) return; // the handler replaced the page
  }
}

// --- Script rows --------------------------------------------------------------------------------

namespace {

int failIndex(AppContext& c) { return script::RaiseError(c.interp, script::kErrIndexRange), 0; }

// setimage(sprites): the row backgrounds from images 1 to 4 (element 0 is the background buffer),
// copied so that the script may change or drop the array.
int setImage(AppContext& c, FormObject& o) {
  script::Variable* array = nullptr;
  if (!ReadMethodArguments(c, "b", {&array})) return 0;
  const script::Value& a = script::Val(array);
  if (!a.elems || a.elems->strings.size() <= kScrollRowImages)
    return RaiseFormError(c, {kErrArraySize, "Need 4 Sprites"}), 0;
  std::vector<script::Text>& images = viewOf(o).images;
  images.clear();
  for (size_t k = 1; k <= kScrollRowImages; ++k) images.push_back(gfx::CopyElement(a.elems->strings[k]));
  c.page.repaint = true;
  return 1;
}

// The selected rows in order: the marked ones of a MultiSelect view, else CurSel when set.
std::vector<int32_t> selectedRows(const FormObject& o) {
  std::vector<int32_t> rows;
  if (!prop(o, "MultiSelect")) {
    if (prop(o, "CurSel") >= 0) rows.push_back(prop(o, "CurSel"));
    return rows;
  }
  const std::vector<uint8_t>& marks = viewOf(o).marks;
  for (size_t r = 0; r < marks.size(); ++r)
    if (marks[r]) rows.push_back((int32_t)r);
  return rows;
}

// The rows listed become the selection: the marks of a MultiSelect view; of another view, the
// first of them becomes CurSel (-1 when none is a row).
int32_t selectRows(AppContext& c, FormObject& o, std::span<const int32_t> rows) {
  const bool multi = prop(o, "MultiSelect");
  if (multi) markRows(o, 0);
  else prop(o, "CurSel") = -1;
  int32_t selected = 0;
  for (const int32_t r : rows) {
    if (r < 0 || r >= rowCount(o)) continue;
    if (!multi) {
      prop(o, "CurSel") = r;
      return 1;
    }
    selected += !viewOf(o).marks[(size_t)r];
    viewOf(o).marks[(size_t)r] = 1;
  }
  return selected;
}

constexpr SelectionOps kSelection{selectedRows, selectRows};

int redraw(AppContext& c, FormObject& o) {
  int32_t row = 0;
  if (!ReadMethodArguments(c, "i", {&row})) return 0;
  c.page.repaint = true;
  return 1;
}

int stopScrolling(AppContext& c, FormObject& o) {
  if (!ReadMethodArguments(c, "", {})) return 0;
  ScrollViewState& v = viewOf(o);
  if (v.motion == ScrollMotion::kTracking) return 1;
  v.motion = ScrollMotion::kIdle;
  setOffset(o, std::clamp(v.offset, 0, maxOffset(o)));
  c.page.repaint = true;
  return 1;
}

int setAttr(AppContext& c, FormObject& o) {
  int32_t col = 0;
  ScrollColumnLook a;
  if (!ReadMethodArguments(c, "iiiiiiiiii", {&col, &a.x, &a.y, &a.width, &a.extra, &a.colour, &a.pressedColour,
                                             &a.font, &a.style, &a.flags}))
    return 0;
  std::vector<ScrollColumnLook>& looks = viewOf(o).looks;
  if (col < 0 || (size_t)col >= looks.size()) return failIndex(c);
  looks[(size_t)col] = a;
  c.page.repaint = true;
  return 1;
}

int selectAll(AppContext& c, FormObject& o) {
  if (!ReadMethodArguments(c, "", {})) return 0;
  markRows(o, 1);
  c.page.repaint = true;
  return 1;
}

int selectNone(AppContext& c, FormObject& o) {
  if (!ReadMethodArguments(c, "", {})) return 0;
  markRows(o, 0);
  prop(o, "CurSel") = -1;
  c.page.repaint = true;
  return 1;
}

// select(i): row i becomes the current row; a MultiSelect view marks it too.
int selectRow(AppContext& c, FormObject& o) {
  int32_t row = 0;
  if (!ReadMethodArguments(c, "i", {&row})) return 0;
  if (row < 0 || row >= rowCount(o)) return failIndex(c);
  prop(o, "CurSel") = row;
  if (prop(o, "MultiSelect")) viewOf(o).marks[(size_t)row] = 1;
  c.page.repaint = true;
  return 1;
}

// rowdata$(column, row): a loaded cell.
int readRowData(AppContext& c, FormObject& o, bool text, bool withArgs, script::Value& out) {
  if (!withArgs) return RaiseFormError(c, {kErrMethodNotFound, "rowdata"}), 0;
  int32_t col = 0, row = 0;
  if (!ReadArguments(c, "ii", {&col, &row}, true)) return 0;
  const std::vector<std::vector<std::string>>& rows = viewOf(o).rows;
  if (row < 0 || (size_t)row >= rows.size() || col < 0 || (size_t)col >= rows[(size_t)row].size()) return failIndex(c);
  const std::string& cell = rows[(size_t)row][(size_t)col];
  if (!text) return SetNumberResult(out, ReadNumber(cell)), 1;
  return script::AssignText(c.interp, out.text, cell) ? 1 : 0;
}

constexpr uint64_t kView = ClassBit(kTypeScrollView);
constexpr MethodRow kMethods[] = {
    {"redraw", kView, redraw},       {"StopScrolling", kView, stopScrolling}, {"setattr", kView, setAttr},
    {"selectall", kView, selectAll}, {"selectnone", kView, selectNone},      {"select", kView, selectRow},
    {"setimage", kView, setImage},   {"getselected", kView, SelectionMethod<kSelection, false>},
    {"setselected", kView, SelectionMethod<kSelection, true>},
};
constexpr ReadRow kReads[] = {
    {"rowdata", kView, readRowData},
    {"getselected", kView, SelectionRead<kSelection, false>},
    {"setselected", kView, SelectionRead<kSelection, true>},
};

} // namespace

std::span<const MethodRow> ScrollViewMethods() { return kMethods; }
std::span<const ReadRow> ScrollViewReads() { return kReads; }

} // namespace yorv::forms
