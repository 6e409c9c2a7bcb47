// The data-bound controls' own drawing: a FULLLIST shows its items as rows (the selection and
// the marks highlighted), an EGRID its header and cells; scrolled so that the selection shows.
// A LIST, COMBO and LUT draw as one boxed line (paint_plain.cpp).
#include <algorithm>
#include <string>
#include <string_view>

#include "forms/grid.h"
#include "forms/paint.h"
#include "forms/properties.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

constexpr int kRowInset = 1; // pixels between the box's border and its rows

int32_t intOf(const FormObject& o, std::string_view name, int32_t fallback = 0) {
  const int32_t* v = IntProperty(o, name);
  return v ? *v : fallback;
}

// The colour property when set, else the fallback.
int32_t colourOr(const FormObject& o, std::string_view name, int32_t fallback) {
  const int32_t v = intOf(o, name, kNoColour);
  return HasColour(v) ? v : fallback;
}

void fill(const gfx::Surface& s, int x, int y, int w, int h, int32_t colour) {
  if (HasColour(colour) && w > 0 && h > 0) gfx::Fill(s, x, y, w, h, (uint16_t)colour, 0);
}

// One line of text from x, clipped to [x, right), vertically centred in the row.
void rowText(const Canvas& cv, int font, int32_t style, int x, int right, int y, int h, std::string_view text,
             int32_t colour) {
  if (text.empty() || !HasColour(colour) || right <= x) return;
  const int ty = y + (h - gfx::LineHeight(cv.c, font)) / 2;
  gfx::DrawTextOn(cv.c, cv.s, x + kTextInset, ty, gfx::DecodeText(cv.c, text, false), style & kStyleCharMask, font,
                  (uint16_t)colour, x, right - kTextInset);
}

// The first row to show so that `sel` is in view, `rows` rows fitting at once.
int32_t firstInView(int32_t top, int32_t sel, int32_t rows, int32_t count) {
  if (sel >= 0 && sel < top) top = sel;
  if (sel >= 0 && rows > 0 && sel >= top + rows) top = sel - rows + 1;
  return std::clamp(top, 0, std::max(0, count - std::max(rows, 1)));
}

} // namespace

void PaintFullList(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, p.focused);
  PaintBox(cv.s, o, p, l);
  const ListState& list = std::get<ListState>(o.state);
  const int32_t rowH = std::max(1, intOf(o, "PopRowHeight") > 0 ? intOf(o, "PopRowHeight") : gfx::LineHeight(cv.c, o.Font));
  const int inner = p.h - 2 * kRowInset;
  const int32_t rows = std::max(0, inner / rowH);
  const int32_t count = (int32_t)list.items.size();
  const int32_t sel = intOf(o, "SelIDX", -1);
  const bool multi = intOf(o, "MultiSelect") != 0;
  const int32_t selBg = colourOr(o, "PopSelBG", HasColour(o.SelBG) ? o.SelBG : o.Brdr);
  const int32_t selFg = colourOr(o, "PopSelFG", HasColour(o.SelFG) ? o.SelFG : o.FG);
  const int32_t top = firstInView(list.top, sel, rows, count);
  const int left = p.x + kRowInset, right = p.x + p.w - kRowInset;
  for (int32_t k = 0; k < rows && top + k < count; ++k) {
    const int32_t i = top + k;
    const ListItem& it = list.items[(size_t)i];
    const int y = p.y + kRowInset + k * rowH;
    const bool lit = multi ? it.marked : i == sel;
    if (lit) fill(cv.s, left, y, right - left, rowH, selBg);
    if (lit && multi && i == sel && HasColour(o.SelBrdr)) gfx::Rect(cv.s, left, y, right - left - 1, rowH - 1, 1, 0, (uint16_t)o.SelBrdr, 0);
    rowText(cv, o.Font, o.Style, left, right, y, rowH, it.label, lit ? selFg : l.fg);
  }
}

void PaintGrid(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, false); // the selection shows the focus; the box keeps its look
  PaintBox(cv.s, o, p, l);
  const GridState& g = Grid(o);
  const AppContext& c = cv.c;
  const int left = p.x + kRowInset, right = p.x + p.w - kRowInset, bottom = p.y + p.h - kRowInset;
  const int32_t hdrFont = intOf(o, "HdrFont") > 0 ? intOf(o, "HdrFont") : o.Font;
  const int hdrH = std::min(HeaderHeightOf(c, o), std::max(0, bottom - p.y - kRowInset));
  const int32_t scrollX = GridScrollX(o);
  const int32_t rowSep = colourOr(o, "RowSepCol", o.Brdr), colSep = colourOr(o, "ColSepCol", o.Brdr);
  const char delim = ColumnDelimiter(o);
  // Header: the column names on the header background, separated like the cells.
  const int hy = p.y + kRowInset;
  fill(cv.s, left, hy, right - left, hdrH, colourOr(o, "HdrBG", kNoColour));
  const int32_t hdrInk = colourOr(o, "HdrCol", l.fg);
  int x = left - scrollX;
  for (const GridColumn& col : g.columns) {
    const int cl = std::max(x, left), cr = std::min(x + col.width, right);
    rowText(cv, hdrFont, intOf(o, "HdrStyle"), cl, cr, hy, hdrH, col.name, hdrInk);
    x += col.width;
    if (HasColour(colSep) && x > left && x < right) gfx::VLine(cv.s, x - 1, hy, bottom - 1, 1, (uint16_t)colSep);
  }
  if (HasColour(rowSep)) gfx::HLine(cv.s, left, hy + hdrH - 1, right - 1, 1, (uint16_t)rowSep);
  // Rows from the first in view while they fit.
  const int32_t selRow = intOf(o, "SelRow", -1), selCol = intOf(o, "SelCol", -1);
  const int32_t rowSel = colourOr(o, "RowSelCol", o.SelBG), rowSelFg = colourOr(o, "RowSelFG", o.SelFG);
  const int32_t cellSel = colourOr(o, "ColSelCol", kNoColour), cellSelFg = colourOr(o, "ColSelFG", rowSelFg);
  int y = hy + hdrH;
  for (size_t r = (size_t)std::max(0, g.scrollY); r < g.rows.size(); ++r) {
    const int h = RowHeightOf(c, o, (int32_t)r);
    if (y + h > bottom) break;
    const bool odd = r % 2 == 1, chosen = (int32_t)r == selRow;
    int32_t bg = colourOr(o, odd ? "OddRowBG" : "EvenROWBG", kNoColour);
    int32_t fg = colourOr(o, odd ? "OddRowFG" : "EvenRowFG", l.fg);
    if (chosen && p.focused) bg = rowSel, fg = rowSelFg;
    fill(cv.s, left, y, right - left, h, bg);
    std::string_view rest = g.rows[r].text;
    x = left - scrollX;
    for (size_t k = 0; k < std::max<size_t>(g.columns.size(), 1); ++k) {
      const size_t d = rest.find(delim);
      const std::string_view cell = rest.substr(0, d);
      rest = d == std::string_view::npos ? std::string_view() : rest.substr(d + 1);
      const int w = g.columns.empty() ? right - left : g.columns[k].width;
      const int cl = std::max(x, left), cr = std::min(x + w, right);
      int32_t ink = fg;
      if (chosen && (int32_t)k == selCol && cr > cl) {
        fill(cv.s, cl, y, cr - cl, h, cellSel);
        if (HasColour(cellSel)) ink = cellSelFg;
        else if (HasColour(o.SelBrdr)) gfx::Rect(cv.s, cl, y, cr - cl - 1, h - 1, 1, 0, (uint16_t)o.SelBrdr, 0);
      }
      rowText(cv, o.Font, o.Style, cl, cr, y, h, cell, ink);
      x += w;
      if (x >= right) break;
    }
    y += h;
    if (HasColour(rowSep)) gfx::HLine(cv.s, left, y - 1, right - 1, 1, (uint16_t)rowSep);
  }
}

} // namespace yorv::forms
