// The TREE control on the page: its geometry (the view less the scroll bars, rows, indentation,
// the expand area), the pen on its rows and bars, its keys, and its events, which run through the
// named-event entry ("<tree>_Click", "_Change", "_Expanded", "_Collapsed", "_DeleteNode").
// Painting: tree_paint.cpp; the node table: tree_nodes.h.
#pragma once
#include <algorithm>
#include <cstdint>

#include "forms/form_object.h"
#include "forms/object_value.h"
#include "forms/scroll_bars.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr int kTreeMargin = 2;       // left of the top level, inside the view
constexpr int kTreeBoxSide = 8;      // the plus box
constexpr int kTreeLevelBase = 14;   // a level's indentation beyond Indent + ImageWidth / 4
constexpr int kTreeSideStep = 14;    // the horizontal bar's arrows scroll this far

// A tree's own fields (its property table), read once per operation.
struct TreeProps {
  int32_t showScroll = 1, rowHeight = 20, indent = 0, imageWidth = 2, lineColour = 0;
  int32_t selRow = kNoColour, selBrdr = kNoColour, selGrad = kNoColour, selGradDir = 0;
  int32_t textBg = -1, textBrdr = kNoColour, textColour = 0, textGrad = kNoColour, textGradDir = 0;
  int32_t showLines = 1, showPlus = 1, fullRowSel = 0, expanded = 0;
};
TreeProps PropsOf(const FormObject& o);

// Where the tree's parts lie, in client pixels (the page's scroll applied).
struct TreeGeometry {
  int x = 0, y = 0, w = 0, h = 0; // the view: the rows' area
  int rowHeight = 1;              // at least 1
  int level = 0;                  // indentation per level
  int expandArea = 0;             // ImageWidth + 14: the node's left edge to its text
  ScrollBar vbar, hbar;           // shown as ShowScroll asks
};
TreeGeometry GeometryOf(const FormObject& o, const TreeProps& tp, int x, int y);
constexpr int64_t kTreeReach = 1 << 28; // positions are kept within +-this, so sums of them cannot overflow

// The left edge of a node at `depth`, relative to the view's left edge.
inline int NodeLeft(const TreeGeometry& g, const TreeState& t, int depth) {
  const int64_t x = (int64_t)kTreeMargin - t.scrollX + (int64_t)depth * g.level;
  return (int)std::clamp<int64_t>(x, -kTreeReach, kTreeReach);
}

// A tap at (x, y) on tree n (after the focus change): its bars, else its rows. HandlerResult bits.
int TreeTap(AppContext& c, int n, int x, int y);
// The held pen moves a thumb of the tree's bars (ControlDrag part 1 vertical, 2 horizontal).
bool TreeDrag(AppContext& c, int n, int x, int y);
// A key on the focused tree n. HandlerResult bits; 0 when the tree does not use the key.
int TreeKey(AppContext& c, int n, int code);

// A script assigned property `name` of tree o: CurNode makes that node current (no event) and
// scrolls to it; other special names are no properties. Returns Due bits or kPropFailed.
int TreeAssigned(AppContext& c, FormObject& o, std::string_view name, const Assigned& a, FormError& err);

// Scroll limits of the content after the last paint; clamps the tree's scroll position.
void ClampTreeScroll(const FormObject& o, TreeState& t);

} // namespace yorv::forms
