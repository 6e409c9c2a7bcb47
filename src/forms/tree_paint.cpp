// Painting a TREE: its box, the visible rows inside the view (connecting lines, plus boxes, node
// images, the node's background and text, the current row), then its scroll bars. Rows are
// drawn into a window of the surface cut to the view, so nothing spills over the bars or the
// page; painting stops at the first row below the view. The widest row and the content height
// are kept for the scroll bars.
#include <algorithm>
#include <vector>

#include "forms/paint.h"
#include "forms/tree_view.h"
#include "gfx/fonts.h"
#include "gfx/image_element.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

constexpr int kSignInset = 2; // the plus and minus signs stop this far inside the box

// Every other pixel of a line, so that lines look dotted as on the device.
void dottedV(const gfx::Surface& s, int x, int y0, int y1, uint16_t colour) {
  for (int y = y0 + ((y0 ^ x) & 1); y <= y1; y += 2) gfx::SetPixel(s, x, y, colour);
}
void dottedH(const gfx::Surface& s, int x0, int x1, int y, uint16_t colour) {
  for (int x = x0 + ((x0 ^ y) & 1); x <= x1; x += 2) gfx::SetPixel(s, x, y, colour);
}

int32_t orTree(int32_t node, int32_t tree, int32_t unset) { return node == unset ? tree : node; }

struct RowPainter {
  const Canvas& cv;
  const FormObject& o;
  const TreeState& t;
  const TreeProps& tp;
  const TreeGeometry& g;
  gfx::Surface s; // the view's window
  int dx, dy;     // view-relative to window coordinates

  int colX(int depth) const { return dx + NodeLeft(g, t, depth) + kTreeBoxSide / 2; }

  void lines(const TreeRow& r, int top, int mid) const {
    const uint16_t ink = (uint16_t)tp.lineColour;
    const int x = colX(r.depth), bottom = top + g.rowHeight - 1;
    for (int d = 0; d < r.depth && d < 64; ++d)
      if (r.more >> d & 1) dottedV(s, colX(d), top, bottom, ink);
    dottedV(s, x, top, r.last ? mid : bottom, ink);
    dottedH(s, x, dx + NodeLeft(g, t, r.depth) + kTreeLevelBase - 1, mid, ink);
  }

  void plusBox(int left, int mid, bool expanded) const {
    const int y = mid - kTreeBoxSide / 2;
    const uint16_t ink = (uint16_t)tp.lineColour;
    const uint16_t paper = HasColour(o.BG) ? (uint16_t)o.BG : gfx::PackRgb(gfx::Packing(s.bits), 255, 255, 255);
    gfx::Rect(s, left, y, kTreeBoxSide, kTreeBoxSide, 1, 1, ink, paper);
    gfx::HLine(s, left + kSignInset, mid, left + kTreeBoxSide - kSignInset, 1, ink);
    if (!expanded) gfx::VLine(s, left + kTreeBoxSide / 2, y + kSignInset, y + kTreeBoxSide - kSignInset, 1, ink);
  }

  // The node's image, centred in the image column, or a plain box when the sprite array has no
  // such element.
  void image(const TreeNode& n, int left, int top) const {
    const int column = left + kTreeLevelBase;
    gfx::ElementHeader h;
    if (n.image >= 0 && (size_t)n.image < t.sprites.size() && gfx::ReadElement(t.sprites[(size_t)n.image], h) && h.w > 0) {
      gfx::DrawElement(s, t.sprites[(size_t)n.image], column + (tp.imageWidth - h.w) / 2, top + (g.rowHeight - h.h) / 2);
      return;
    }
    const int side = std::min(tp.imageWidth, g.rowHeight) - 2;
    if (side <= 0) return;
    gfx::Fill(s, column + (tp.imageWidth - side) / 2, top + (g.rowHeight - side) / 2, side, side, (uint16_t)tp.lineColour, 0);
  }

  // Background, border and text of the node; returns the right end of its text box.
  int text(const TreeNode& n, int32_t id, int textX, int top, int rowW) const {
    const AppContext& c = cv.c;
    const std::vector<uint16_t> codes = gfx::DecodeText(c, n.text, false);
    const int style = n.style & kStyleCharMask;
    const int width = gfx::TextWidth(c, codes, style, o.Font) + 2 * kTextInset;
    const bool current = id == t.cur;
    Look l;
    if (current) {
      l = {o.SelFG, tp.selRow, tp.selBrdr, tp.selGrad, tp.selGradDir};
    } else {
      l = {orTree(n.textColour, tp.textColour, -1), orTree(n.textBg, tp.textBg, -1), orTree(n.brdr, tp.textBrdr, 0),
           orTree(n.grad, tp.textGrad, 0), orTree(n.gradDir, tp.textGradDir, 0)};
    }
    Place box{textX, top, width, g.rowHeight};
    if (current && tp.fullRowSel) box = Place{dx, top, std::max(rowW, width), g.rowHeight};
    if (HasColour(l.bg) || HasColour(l.brdr)) PaintBox(s, o, box, l);
    if (HasColour(l.fg)) {
      const int y = top + (g.rowHeight - gfx::LineHeight(c, o.Font)) / 2;
      gfx::DrawTextOn(c, s, textX + kTextInset, y, codes, style, o.Font, (uint16_t)l.fg, 0, s.clipW);
    }
    return textX + width;
  }
};

} // namespace

void PaintTree(const Canvas& cv, const FormObject& o, const Place& p) {
  PaintBox(cv.s, o, p, LookOf(o, false)); // the tree keeps its look when focused: the row shows it
  const auto* tree = std::get_if<TreeState>(&o.state);
  if (!tree) return;
  const TreeState& t = *tree;
  const TreeProps tp = PropsOf(o);
  const std::vector<TreeRow> rows = VisibleRows(t);
  TreeGeometry g = GeometryOf(o, tp, p.x, p.y);
  t.contentH = (int32_t)std::min<int64_t>((int64_t)rows.size() * g.rowHeight, INT32_MAX);
  t.tall = t.contentH > g.h;

  gfx::Surface s;
  int dx = 0, dy = 0;
  int widest = 0;
  if (gfx::CutSurface(cv.s, g.x, g.y, g.w, g.h, s, dx, dy)) {
    const RowPainter rp{cv, o, t, tp, g, s, dx, dy};
    const int first = std::max(0, t.scrollY / g.rowHeight);
    for (size_t i = (size_t)first; i < rows.size(); ++i) {
      const int64_t top64 = dy + (int64_t)i * g.rowHeight - t.scrollY;
      if (top64 >= s.clipH) break; // the first row below the view
      const int top = (int)top64;
      const TreeRow& r = rows[i];
      const TreeNode& n = t.nodes[(size_t)r.id];
      const int left = dx + NodeLeft(g, t, r.depth), mid = top + g.rowHeight / 2;
      if (tp.showLines) rp.lines(r, top, mid);
      if (tp.showPlus && !n.children.empty()) rp.plusBox(left, mid, n.state & kNodeExpanded);
      if (tp.imageWidth > 2) rp.image(n, left, top);
      rp.text(n, r.id, left + g.expandArea, top, g.w);
    }
  }
  // The widest row over all rows, so the sideways range does not change as the rows scroll.
  for (const TreeRow& r : rows) {
    const TreeNode& n = t.nodes[(size_t)r.id];
    const int64_t w = kTreeMargin + (int64_t)r.depth * g.level + g.expandArea +
                      gfx::TextWidth(cv.c, gfx::DecodeText(cv.c, n.text, false), n.style & kStyleCharMask, o.Font) +
                      2 * kTextInset;
    widest = (int)std::min<int64_t>(std::max<int64_t>(widest, w), kTreeReach);
  }
  t.contentW = widest;
  t.wide = widest > g.w;
  g = GeometryOf(o, tp, p.x, p.y); // the bars for the content just measured
  PaintScrollBarOf(cv.s, g.vbar);
  PaintScrollBarOf(cv.s, g.hbar);
}

} // namespace yorv::forms
