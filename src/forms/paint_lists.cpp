// The data-bound controls' own drawing: a FULLLIST shows its items as rows (the selection and
// the marks highlighted), a LIST or COMBO one line and its drop button, an EGRID its header and
// cells (each cell in its own attributes when a script gave it some); scrolled so that the
// selection shows. Item and cell pictures come from the control's sprite set (setimage).
#include <algorithm>
#include <string>
#include <string_view>

#include "forms/grid.h"
#include "forms/grid_cells.h"
#include "forms/item_list.h"
#include "forms/object_value.h"
#include "forms/paint.h"
#include "forms/properties.h"
#include "gfx/fonts.h"
#include "gfx/image_element.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

void fill(const gfx::Surface& s, int x, int y, int w, int h, int32_t colour) {
  if (HasColour(colour) && w > 0 && h > 0) gfx::Fill(s, x, y, w, h, (uint16_t)colour, 0);
}

// A picture of the set inside [x, right) x [y, y + h), vertically centred and cut to the box; its
// width (0 when it has none).
int picture(const gfx::Surface& s, const gfx::SpriteSet& set, int32_t image, int x, int right, int y, int h) {
  gfx::ElementHeader eh;
  if (right <= x || h <= 0 || !gfx::SpriteOf(set, image, eh)) return 0;
  gfx::Surface cut;
  int dx = 0, dy = 0;
  if (gfx::CutSurface(s, x, y, right - x, h, cut, dx, dy)) gfx::DrawSprite(cut, set, image, dx, dy + (h - eh.h) / 2);
  return eh.w;
}

// One line of text from x, clipped to [x, right), placed in the row by valign.
void rowText(const Canvas& cv, int font, int32_t style, int x, int right, int y, int h, std::string_view text,
             int32_t colour, int32_t valign = kVAlignCentre) {
  if (text.empty() || !HasColour(colour) || right <= x) return;
  const int line = gfx::LineHeight(cv.c, font);
  const int ty = valign == kVAlignTop ? y : valign == kVAlignBottom ? y + h - line : y + (h - line) / 2;
  const std::vector<uint16_t> codes = gfx::DecodeText(cv.c, text, false);
  const int charStyle = style & kStyleCharMask;
  const int lo = x + kTextInset, hi = right - kTextInset;
  const int tx = AlignedX(style, lo, hi, gfx::TextWidth(cv.c, codes, charStyle, font));
  gfx::DrawTextOn(cv.c, cv.s, tx, ty, codes, charStyle, font, (uint16_t)colour, x, hi);
}

// Wrapped text: as many lines as the row holds, the block placed by valign.
void wrappedText(const Canvas& cv, int font, int32_t style, int x, int right, int y, int h, std::string_view text,
                 int32_t colour, int32_t valign) {
  if (text.empty() || !HasColour(colour) || right - x <= 2 * kTextInset) return;
  const std::vector<uint16_t> codes = gfx::DecodeText(cv.c, text, false);
  const int charStyle = style & kStyleCharMask;
  const int line = std::max(1, gfx::LineHeight(cv.c, font));
  const int lo = x + kTextInset, hi = right - kTextInset;
  std::vector<std::pair<size_t, size_t>> lines = gfx::BreakLines(cv.c, codes, charStyle, font, hi - lo);
  lines.resize(std::min(lines.size(), (size_t)std::max(1, h / line)));
  const int block = (int)lines.size() * line;
  int ty = valign == kVAlignTop ? y : valign == kVAlignBottom ? y + h - block : y + (h - block) / 2;
  for (const auto& [begin, end] : lines) {
    const std::vector<uint16_t> piece(codes.begin() + (ptrdiff_t)begin, codes.begin() + (ptrdiff_t)end);
    const int tx = AlignedX(style, lo, hi, gfx::TextWidth(cv.c, piece, charStyle, font));
    gfx::DrawTextOn(cv.c, cv.s, tx, ty, piece, charStyle, font, (uint16_t)colour, x, hi);
    ty += line;
  }
}

// The first row to show so that `sel` is in view, `rows` rows fitting at once.
int32_t firstInView(int32_t top, int32_t sel, int32_t rows, int32_t count) {
  if (sel >= 0 && sel < top) top = sel;
  if (sel >= 0 && rows > 0 && sel >= top + rows) top = sel - rows + 1;
  return std::clamp(top, 0, std::max(0, count - std::max(rows, 1)));
}

// The drop button right of a LIST or COMBO box: a framed square with a small down arrow.
void dropButton(const gfx::Surface& s, const Place& p, const Look& l) {
  const int x = p.x + p.w, w = kDropButtonWidth;
  if (p.h <= 0) return;
  fill(s, x, p.y, w, p.h, l.bg);
  if (HasColour(l.brdr)) gfx::Rect(s, x, p.y, w - 1, p.h - 1, 1, 0, (uint16_t)l.brdr, 0);
  if (!HasColour(l.fg)) return;
  const int half = std::min(w / 2 - 2, p.h / 3), cx = x + w / 2, top = p.y + (p.h - half) / 2;
  for (int k = 0; k < half; ++k) gfx::HLine(s, cx - (half - 1 - k), top + k, cx + (half - 1 - k), 1, (uint16_t)l.fg);
}

// One cell of a grid row: the background and border a script gave it, its row or its column, its
// picture, then its text in its font, style, colour and placement (FormatOf picks each).
struct CellPaint {
  int left, right, y, h; // the cell on the surface, cut to the grid
  int32_t ink;           // the row's text colour (or the selection's)
  bool chosen;           // the selected cell in ColSelCol: the selection's colours win over the cell's own
};

void paintCell(const Canvas& cv, const FormObject& o, const CellFormat& f, const CellPaint& cp, std::string_view text) {
  auto own = [&](CellAttr a, int32_t fallback) { return (f.set & (1u << a)) ? f.v[a] : fallback; };
  int32_t ink = cp.ink;
  if (f.set) {
    if (!cp.chosen) {
      const Look l{kNoColour, own(kCellBG, kNoColour), own(kCellBrdr, kNoColour), own(kCellGrad, kNoColour),
                   own(kCellGDir, 0)};
      PaintShape(cv.s, Place{cp.left, cp.y, cp.right - cp.left, cp.h}, l, own(kCellRadius, 0), own(kCellCorner, 0));
      ink = own(kCellFG, ink);
    }
  }
  int x = cp.left;
  if (const int32_t image = own(kCellImage, 0); image > 0) {
    if (const int w = picture(cv.s, Grid(o).sprites, image, x + kTextInset, cp.right, cp.y, cp.h)) x += kTextInset + w;
  }
  const int font = own(kCellFont, o.Font);
  const int32_t style = own(kCellStyle, o.Style);
  const int32_t valign = own(kCellValign, IntOr(o, "VAlign"));
  if (own(kCellWrap, IntOr(o, "Wrap"))) wrappedText(cv, font, style, x, cp.right, cp.y, cp.h, text, ink, valign);
  else rowText(cv, font, style, x, cp.right, cp.y, cp.h, text, ink, valign);
}

} // namespace

void PaintListItem(const Canvas& cv, const FormObject& o, const ListItem& it, int x, int right, int y, int h,
                   int32_t ink) {
  const ListState& list = std::get<ListState>(o.state);
  if (list.images)
    if (const int w = picture(cv.s, list.sprites, it.image, x + kTextInset, right, y, h)) x += kTextInset + w;
  rowText(cv, o.Font, o.Style, x, right, y, h, it.label, ink);
}

void PaintListBox(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, p.focused);
  PaintBox(cv.s, o, p, l);
  dropButton(cv.s, p, l);
  const ListState& list = std::get<ListState>(o.state);
  if (o.type == kTypeCombo) return PaintBoxText(cv, o, p, ValueText(cv.c.page, o), l.fg, o.Style); // its edit text
  const int32_t sel = IntOr(o, "SelIDX", -1);
  if (sel >= 0 && (size_t)sel < list.items.size()) PaintListItem(cv, o, list.items[(size_t)sel], p.x, p.x + p.w, p.y, p.h, l.fg);
}

void PaintFullList(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, p.focused);
  PaintBox(cv.s, o, p, l);
  const ListState& list = std::get<ListState>(o.state);
  const int32_t rowH = ListRowHeight(cv.c, o);
  const int inner = p.h - 2 * kGridInset;
  const int32_t rows = std::max(0, inner / rowH);
  const int32_t count = (int32_t)list.items.size();
  const int32_t sel = IntOr(o, "SelIDX", -1);
  const bool multi = IntOr(o, "MultiSelect") != 0;
  const int32_t selBg = ColourOr(o, "PopSelBG", HasColour(o.SelBG) ? o.SelBG : o.Brdr);
  const int32_t selFg = ColourOr(o, "PopSelFG", HasColour(o.SelFG) ? o.SelFG : o.FG);
  const int32_t top = firstInView(list.top, sel, rows, count);
  const int left = p.x + kGridInset, right = p.x + p.w - kGridInset;
  for (int32_t k = 0; k < rows && top + k < count; ++k) {
    const int32_t i = top + k;
    const ListItem& it = list.items[(size_t)i];
    const int y = p.y + kGridInset + k * rowH;
    const bool lit = multi ? it.marked : i == sel;
    if (lit) fill(cv.s, left, y, right - left, rowH, selBg);
    if (lit && multi && i == sel && HasColour(o.SelBrdr)) gfx::Rect(cv.s, left, y, right - left - 1, rowH - 1, 1, 0, (uint16_t)o.SelBrdr, 0);
    PaintListItem(cv, o, it, left, right, y, rowH, lit ? selFg : l.fg);
  }
}

void PaintGrid(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, false); // the selection shows the focus; the box keeps its look
  PaintBox(cv.s, o, p, l);
  const GridState& g = Grid(o);
  const AppContext& c = cv.c;
  const int left = p.x + kGridInset, right = p.x + p.w - kGridInset, bottom = p.y + p.h - kGridInset;
  const int32_t hdrFont = IntOr(o, "HdrFont") > 0 ? IntOr(o, "HdrFont") : o.Font;
  const int hdrH = std::min(HeaderHeightOf(c, o), std::max(0, bottom - p.y - kGridInset));
  const int32_t scrollX = GridScrollX(o);
  const int32_t rowSep = ColourOr(o, "RowSepCol", o.Brdr), colSep = ColourOr(o, "ColSepCol", o.Brdr);
  const char delim = ColumnDelimiter(o);
  // Header: a box of its own like a button's (HdrBG, a gradient to HdrGrad, rounded by HdrRadius
  // and HdrCorner) with its picture, then the column names, separated like the cells. HdrBrdr is
  // the thickness of the border: a rounded header is outlined in HdrBrdrCol, a square one gives
  // each column's name raised edges, HdrBrdrLtCol on top and left, HdrBrdrCol on bottom and right.
  const int hy = p.y + kGridInset;
  const int32_t hdrBrdr = IntOr(o, "HdrBrdr"), hdrRadius = IntOr(o, "HdrRadius");
  const int32_t hdrDark = ColourOr(o, "HdrBrdrCol", o.Brdr), hdrLight = ColourOr(o, "HdrBrdrLtCol", hdrDark);
  const bool bevel = hdrBrdr > 0 && hdrRadius <= 0 && HasColour(hdrDark);
  const Look hdrLook{kNoColour, ColourOr(o, "HdrBG", kNoColour), hdrBrdr > 0 && hdrRadius > 0 ? hdrDark : kNoColour,
                     IntOr(o, "HdrGrad", kNoColour), IntOr(o, "HdrGradDir")};
  PaintShape(cv.s, Place{left, hy, right - left, hdrH}, hdrLook, hdrRadius, IntOr(o, "HdrCorner"));
  picture(cv.s, g.sprites, IntOr(o, "HdrImage"), left, right, hy, hdrH);
  if (HasColour(rowSep) && !bevel) gfx::HLine(cv.s, left, hy + hdrH - 1, right - 1, 1, (uint16_t)rowSep);
  const int32_t hdrInk = ColourOr(o, "HdrCol", l.fg);
  gfx::Surface hdrCut; // the header's box: a column scrolled partly out keeps its edges inside
  int cutX = 0, cutY = 0;
  const bool edges = bevel && gfx::CutSurface(cv.s, left, hy, right - left, hdrH, hdrCut, cutX, cutY);
  const int sepTop = bevel ? hy + hdrH : hy; // raised names keep their own edges
  int x = left - scrollX;
  for (const GridColumn& col : g.columns) {
    const int cl = std::max(x, left), cr = std::min(x + col.width, right);
    rowText(cv, hdrFont, IntOr(o, "HdrStyle"), cl, cr, hy, hdrH, col.name, hdrInk);
    if (edges && cr > cl)
      PaintBevel(hdrCut, Place{x - left + cutX, cutY, col.width, hdrH}, (uint16_t)hdrLight, (uint16_t)hdrDark, hdrBrdr);
    x += col.width;
    if (HasColour(colSep) && x > left && x < right) gfx::VLine(cv.s, x - 1, sepTop, bottom - 1, 1, (uint16_t)colSep);
  }
  // Rows from the first in view while they fit.
  const int32_t selRow = IntOr(o, "SelRow", -1), selCol = IntOr(o, "SelCol", -1);
  const int32_t rowSel = ColourOr(o, "RowSelCol", o.SelBG), rowSelFg = ColourOr(o, "RowSelFG", o.SelFG);
  const int32_t cellSel = ColourOr(o, "ColSelCol", kNoColour), cellSelFg = ColourOr(o, "ColSelFG", rowSelFg);
  int y = hy + hdrH;
  for (size_t r = (size_t)std::max(0, g.scrollY); r < g.rows.size(); ++r) {
    const int h = RowHeightOf(c, o, (int32_t)r);
    if (y + h > bottom) break;
    const bool odd = r % 2 == 1, onSelRow = (int32_t)r == selRow, chosen = onSelRow && p.focused;
    int32_t bg = ColourOr(o, odd ? "OddRowBG" : "EvenROWBG", kNoColour);
    int32_t fg = ColourOr(o, odd ? "OddRowFG" : "EvenRowFG", l.fg);
    int32_t image = IntOr(o, odd ? "OddRowImage" : "EvenRowImage");
    if (chosen) bg = rowSel, fg = rowSelFg, image = IntOr(o, "RowSelImage");
    fill(cv.s, left, y, right - left, h, bg);
    picture(cv.s, g.sprites, image, left, right, y, h);
    std::string_view rest = g.rows[r].text;
    x = left - scrollX;
    for (size_t k = 0; k < std::max<size_t>(g.columns.size(), 1); ++k) {
      const size_t d = rest.find(delim);
      const std::string_view cell = rest.substr(0, d);
      rest = d == std::string_view::npos ? std::string_view() : rest.substr(d + 1);
      const int w = g.columns.empty() ? right - left : g.columns[k].width;
      const int cl = std::max(x, left), cr = std::min(x + w, right);
      // The selected cell: in ColSelCol over its own look when that is set, else framed in SelBrdr.
      const bool selected = onSelRow && (int32_t)k == selCol && cr > cl, selFill = selected && HasColour(cellSel);
      if (selFill) fill(cv.s, cl, y, cr - cl, h, cellSel);
      if (selected) picture(cv.s, g.sprites, IntOr(o, "ColSelImage"), cl, cr, y, h);
      if (cr > cl)
        paintCell(cv, o, FormatOf(o, (int32_t)r, (int32_t)k), CellPaint{cl, cr, y, h, selFill ? cellSelFg : fg, selFill},
                  cell);
      if (selected && !selFill && HasColour(o.SelBrdr))
        gfx::Rect(cv.s, cl, y, cr - cl - 1, h - 1, 1, 0, (uint16_t)o.SelBrdr, 0);
      x += w;
      if (x >= right) break;
    }
    y += h;
    if (HasColour(rowSep)) gfx::HLine(cv.s, left, y - 1, right - 1, 1, (uint16_t)rowSep);
  }
}

} // namespace yorv::forms
