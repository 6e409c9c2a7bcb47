// The tree's geometry, pen and keys. Every event may load another page or change the tree: the
// object is looked up again after each one (Live) and the node ids checked again.
#include "forms/tree_view.h"

#include <algorithm>
#include <string_view>

#include "forms/events.h"
#include "forms/focus_change.h"
#include "forms/handlers.h"
#include "forms/page.h"
#include "forms/properties.h"
#include "host/context.h"
#include "host/window.h"
#include "script/program.h"
#include "script/state.h"

namespace yorv::forms {

namespace {

// The values of ControlDrag::part: which bar a held pen moves.
enum TreeDragPart { kDragVertical = 1, kDragHorizontal = 2 };

int32_t prop(const FormObject& o, std::string_view name, int32_t fallback) {
  const int32_t* v = IntProperty(o, name);
  // A property the object lacks gives the TreeProps default passed as fallback.
  return v ? *v : fallback;
}

TreeState& treeOf(FormObject& o) { return std::get<TreeState>(o.state); }

// Objects marked Scrollable move with the page's scroll, the others stay where they are.
int viewX(const AppContext& c, const FormObject& o) { return o.X - (o.Scrollable ? c.draw.scrollX : 0); }
int viewY(const AppContext& c, const FormObject& o) { return o.Y - (o.Scrollable ? c.draw.scrollY : 0); }

// An event of tree n; the result bits.
int event(AppContext& c, int n, std::string_view name) { return RunNamedEvent(c, n, name); }

// The tree after an event: null when the page or the object went.
FormObject* again(AppContext& c, const ObjRef& ref, int result) { return Ends(c, result) ? nullptr : Live(c, ref); }

// Makes id current; Change runs when it was not. Returns the result bits.
int makeCurrent(AppContext& c, int n, int32_t id) {
  // The object is found by index, not kept across calls, since an event may replace the page.
  TreeState& t = treeOf(*c.page.objects[(size_t)n]);
  // Picking the current node again keeps OldNode and runs no Change.
  if (t.cur == id) return 0;
  // OldNode takes the previous current node, 0 when there was none.
  t.old = t.cur;
  t.cur = id;
  c.page.repaint = true;
  return event(c, n, "Change");
}

// Scrolls so that the current node's row shows.
void revealCurrent(const FormObject& o, TreeState& t) {
  const TreeProps tp = PropsOf(o);
  // The geometry at 0,0: only sizes are used here.
  const TreeGeometry g = GeometryOf(o, tp, 0, 0);
  const std::vector<TreeRow> rows = VisibleRows(t);
  // contentH is refreshed from the rows, since keys may have expanded or removed nodes after the
  // last paint; contentW is left to the paint.
  t.contentH = (int32_t)std::min<int64_t>((int64_t)rows.size() * g.rowHeight, INT32_MAX);
  const int row = RowOf(rows, t.cur);
  if (row < 0) return;
  const int64_t top = (int64_t)row * g.rowHeight;
  // E.g. RowHeight 16, view height 100, scrollY 0, row 7: top 112, and 112 + 16 > 100, so scrollY
  // becomes 28 and the row ends at the view's bottom.
  if (top < t.scrollY) t.scrollY = (int32_t)top;
  else if (top + g.rowHeight > (int64_t)t.scrollY + g.h) t.scrollY = (int32_t)std::max<int64_t>(top + g.rowHeight - g.h, 0);
}

// A tap on one of the bars (along: the pen's coordinate along it). Returns true when it was one.
bool barTap(AppContext& c, int n, const TreeGeometry& g, const ScrollBar& b, int along) {
  TreeState& t = treeOf(*c.page.objects[(size_t)n]);
  int32_t& pos = b.vertical ? t.scrollY : t.scrollX;
  // An arrow moves one row down, or kTreeSideStep sideways; a tap on the track moves one view
  // height or width.
  const int arrow = b.vertical ? g.rowHeight : kTreeSideStep, page = b.vertical ? g.h : g.w;
  along -= b.start;
  int64_t step = 0;
  // A tap on the thumb, or on the track when there is no thumb, leaves step 0 and starts a drag
  // instead of a move.
  if (along < b.trackStart) step = -arrow;
  else if (along >= b.length - kScrollBarWidth) step = arrow;
  else if (b.thumbLen > 0 && along < b.thumbStart) step = -page;
  else if (b.thumbLen > 0 && along >= b.thumbStart + b.thumbLen) step = page;
  if (step == 0) {
    // The drag keeps the page epoch, the bar, the pen's offset and the scroll value at the start;
    // TreeDrag moves relative to these.
    c.events.held = ControlDrag{n, c.events.pageEpoch, b.vertical ? kDragVertical : kDragHorizontal, along, pos};
    return true;
  }
  // E.g. range 200, pos 190, step +16: clamped to 200.
  pos = (int32_t)std::clamp<int64_t>((int64_t)pos + step, 0, b.range);
  c.page.repaint = true;
  return true;
}

bool inBar(const ScrollBar& b, int x, int y) {
  if (!b.shown) return false;
  const int along = b.vertical ? y : x, across = b.vertical ? x : y;
  // across covers the bar's width from b.at; along covers length pixels from b.start, the end
  // excluded.
  return across >= b.at && across < b.at + kScrollBarWidth && along >= b.start && along < b.start + b.length;
}

// The next visible node after the current one, or the one before it; the current one at the ends.
int32_t stepVisible(const TreeState& t, int dir) {
  const std::vector<TreeRow> rows = VisibleRows(t);
  if (rows.empty()) return t.cur;
  const int at = RowOf(rows, t.cur);
  if (at < 0) return dir > 0 ? rows.front().id : t.cur; // from the root (no current node) down to the first row
  // At the first or last row the step clamps to the current node, so makeCurrent runs no Change.
  const int to = std::clamp(at + dir, 0, (int)rows.size() - 1);
  return rows[(size_t)to].id;
}

} // namespace

TreeProps PropsOf(const FormObject& o) {
  TreeProps tp;
  tp.showScroll = prop(o, "ShowScroll", tp.showScroll);
  tp.rowHeight = prop(o, "RowHeight", tp.rowHeight);
  tp.indent = prop(o, "Indent", tp.indent);
  tp.imageWidth = prop(o, "ImageWidth", tp.imageWidth);
  tp.lineColour = prop(o, "LineColor", tp.lineColour);
  tp.selRow = prop(o, "SelRowColor", tp.selRow);
  tp.selBrdr = prop(o, "SelBrdrColor", tp.selBrdr);
  tp.selGrad = prop(o, "SelRowGrad", tp.selGrad);
  tp.selGradDir = prop(o, "SelRowGradDir", tp.selGradDir);
  tp.textBg = prop(o, "TextBgColor", tp.textBg);
  tp.textBrdr = prop(o, "TextBrdrColor", tp.textBrdr);
  tp.textColour = prop(o, "TextColor", tp.textColour);
  tp.textGrad = prop(o, "TextGrad", tp.textGrad);
  tp.textGradDir = prop(o, "TextGradDir", tp.textGradDir);
  tp.showLines = prop(o, "ShowLines", tp.showLines);
  tp.showPlus = prop(o, "ShowPlus", tp.showPlus);
  tp.fullRowSel = prop(o, "FullRowSel", tp.fullRowSel);
  tp.expanded = prop(o, "Expanded", tp.expanded);
  return tp;
}

TreeGeometry GeometryOf(const FormObject& o, const TreeProps& tp, int x, int y) {
  TreeGeometry g;
  const TreeState& t = std::get<TreeState>(o.state);
  // ShowScroll bit 1 asks for the vertical bar, bit 2 for the sideways one; each takes
  // kScrollBarWidth from the view.
  const bool vertical = tp.showScroll & 1, sideways = tp.showScroll & 2;
  g.x = x, g.y = y;
  g.w = std::max(0, o.W - (vertical ? kScrollBarWidth : 0));
  g.h = std::max(0, o.H - (sideways ? kScrollBarWidth : 0));
  // RowHeight is at least 1, since rows are found by dividing by it; Indent and ImageWidth are
  // bounded so each level stays small.
  g.rowHeight = std::clamp(tp.rowHeight, 1, 1 << 16);
  const int imageWidth = std::clamp(tp.imageWidth, 0, 1 << 12);
  // E.g. Indent 10 and ImageWidth 16: each depth adds 10 + 4 + kTreeLevelBase pixels.
  g.level = std::clamp(tp.indent, 0, 1 << 12) + imageWidth / 4 + kTreeLevelBase;
  g.expandArea = imageWidth + kTreeLevelBase;
  // The bars use the content sizes the last paint or revealCurrent stored.
  if (vertical && o.W >= kScrollBarWidth)
    g.vbar = MakeScrollBar(true, x + g.w, y, g.h, g.h, t.contentH, t.scrollY);
  if (sideways && o.H >= kScrollBarWidth)
    g.hbar = MakeScrollBar(false, y + g.h, x, g.w, g.w, t.contentW, t.scrollX);
  return g;
}

void ClampTreeScroll(const FormObject& o, TreeState& t) {
  const TreeGeometry g = GeometryOf(o, PropsOf(o), 0, 0);
  // Content shorter than the view gives range 0, so the scroll goes to 0.
  t.scrollY = std::clamp<int32_t>(t.scrollY, 0, std::max(t.contentH - g.h, 0));
  t.scrollX = std::clamp<int32_t>(t.scrollX, 0, std::max(t.contentW - g.w, 0));
}

int TreeTap(AppContext& c, int n, int x, int y) {
  FormObject& o = *c.page.objects[(size_t)n];
  TreeState& t = treeOf(o);
  const TreeProps tp = PropsOf(o);
  const TreeGeometry g = GeometryOf(o, tp, viewX(c, o), viewY(c, o));
  // The bars are checked before the rows; a tap on a bar runs no event.
  if (inBar(g.vbar, x, y)) return barTap(c, n, g, g.vbar, y), kHandled;
  if (inBar(g.hbar, x, y)) return barTap(c, n, g, g.hbar, x), kHandled;
  // Taken before any event, so the tree can be found again afterwards.
  const ObjRef ref = RefOf(c, n);
  int result = kHandled;
  const std::vector<TreeRow> rows = VisibleRows(t);
  const int64_t inView = (int64_t)y - g.y;
  // E.g. RowHeight 16, scrollY 40, a tap 10 pixels below g.y: row (10 + 40) / 16 = 3.
  const int64_t row = inView >= 0 && inView < g.h && x >= g.x && x < g.x + g.w ? (inView + t.scrollY) / g.rowHeight : -1;
  if (row < 0 || row >= (int64_t)rows.size()) return result | event(c, n, "Click");
  const TreeRow r = rows[(size_t)row];
  const int64_t from = (int64_t)x - g.x - NodeLeft(g, t, r.depth);
  if (from < 0) return result | event(c, n, "Click"); // in the indentation
  // The expand area spans the plus box and the image column, so a tap on either toggles the node.
  const bool expander = from < g.expandArea;
  // The node becomes current first, so Change runs before Expanded or Collapsed and before Click.
  result |= makeCurrent(c, n, r.id);
  FormObject* live = again(c, ref, result);
  if (!live) return result;
  if (expander) {
    // Looked up again in the live tree, since Change may have removed the node.
    TreeNode* node = Node(treeOf(*live), r.id);
    if (node) {
      // Even a node without children toggles, and Expanded or Collapsed still runs.
      node->state ^= kNodeExpanded;
      c.page.repaint = true;
      result |= event(c, n, (node->state & kNodeExpanded) ? "Expanded" : "Collapsed");
      if (!again(c, ref, result)) return result;
    }
  }
  return result | event(c, n, "Click");
}

bool TreeDrag(AppContext& c, int n, int x, int y) {
  FormObject& o = *c.page.objects[(size_t)n];
  TreeState& t = treeOf(o);
  const ControlDrag& d = c.events.held;
  const TreeGeometry g = GeometryOf(o, PropsOf(o), viewX(c, o), viewY(c, o));
  const ScrollBar& b = d.part == kDragVertical ? g.vbar : g.hbar;
  // Returns false without moving when the bar is hidden or nothing can scroll; this also keeps the
  // divisor below positive.
  if (!b.shown || b.range <= 0 || b.trackLen <= b.thumbLen) return false;
  const int64_t along = (d.part == kDragVertical ? y : x) - b.start;
  // E.g. range 300, track 100, thumb 40: a pen moved 20 pixels scrolls 20 × 300 / 60 = 100 pixels.
  const int64_t moved = (along - d.from) * b.range / (b.trackLen - b.thumbLen);
  int32_t& pos = d.part == kDragVertical ? t.scrollY : t.scrollX;
  pos = (int32_t)std::clamp<int64_t>(d.valueFrom + moved, 0, b.range);
  c.page.repaint = true;
  return true;
}

int TreeKey(AppContext& c, int n, int code) {
  // Enter moves the focus on and touches no node.
  if (code == kKeyEnter) return kHandled | FocusNext(c);
  const ObjRef ref = RefOf(c, n);
  FormObject* o = &*c.page.objects[(size_t)n];
  TreeState* t = &treeOf(*o);
  int result = kHandled;
  // A current id whose node was removed falls back to 0, no current node.
  if (!Node(*t, t->cur) && t->cur != kRootNode) t->cur = kRootNode;
  switch (code) {
    case kKeyLeft: {
      TreeNode* node = Node(*t, t->cur);
      // Left first collapses an expanded node with children; only otherwise does it move to the
      // parent.
      if (node && t->cur != kRootNode && (node->state & kNodeExpanded) && !node->children.empty()) {
        node->state &= ~kNodeExpanded;
        result |= event(c, n, "Collapsed");
        break;
      }
      const int32_t parent = node && t->cur != kRootNode ? node->parent : -1;
      if (parent <= kRootNode) break; // a top-level node has no parent to move to
      result |= makeCurrent(c, n, parent);
      // After Change the tree is looked up again; the parent is then collapsed and Collapsed runs
      // even if it already was collapsed.
      if (!(o = again(c, ref, result))) return result;
      t = &treeOf(*o);
      if (TreeNode* p = Node(*t, parent)) {
        p->state &= ~kNodeExpanded;
        result |= event(c, n, "Collapsed");
      }
      break;
    }
    case kKeyRight: {
      TreeNode* node = Node(*t, t->cur);
      // Right with no current node does nothing; a leaf gets the bit set but no Expanded event.
      if (!node || t->cur == kRootNode) break;
      node->state |= kNodeExpanded;
      if (!node->children.empty()) result |= event(c, n, "Expanded");
      break;
    }
    case kKeyDelete: {
      if (t->cur == kRootNode) break;
      const int32_t gone = t->cur;
      std::string sub = o->Name + "_DeleteNode";
      // When the script defines <Name>_DeleteNode, that event alone handles the key and the node
      // stays; without a script or that routine the node and its subtree are removed.
      if (c.interp.script.text && script::FindRoutine(c.interp, sub) >= 0) {
        result |= event(c, n, "DeleteNode");
        break;
      }
      RemoveNode(*t, gone);
      break;
    }
    case kKeyUp:
    case kKeyDown:
      // Up and Down walk the laid-out rows, so nodes inside collapsed subtrees are skipped.
      result |= makeCurrent(c, n, stepVisible(*t, code == kKeyUp ? -1 : 1));
      break;
    // Other keys give 0: not handled, no repaint, no scroll.
    default: return 0;
  }
  // Each handled key ends with the tree found again and scrolled so its current node shows.
  if (!(o = again(c, ref, result))) return result;
  revealCurrent(*o, treeOf(*o));
  c.page.repaint = true;
  return result;
}

} // namespace yorv::forms
