// The list drop-down: layout, input and drawing.
#include "forms/list_popup.h"

#include <algorithm>

#include "forms/item_list.h"
#include "forms/page.h"
#include "forms/paint.h"
#include "forms/popup_look.h"
#include "forms/popup_state.h"
#include "forms/properties.h"
#include "forms/scroll_bars.h"
#include "gfx/primitives.h"
#include "host/context.h"
#include "host/window.h"

namespace yorv::forms {

namespace {

// Key code that ListPopupKey accepts alongside Enter to choose the highlighted item.
constexpr int kSpace = 32;
// Every row and the scroll bar sit kFrame pixels inside the box, and the box height adds 2 *
// kFrame to the rows.
constexpr int kFrame = 1; // the pop-up's border

// Precondition: o's state holds a ListState; otherwise std::get throws std::bad_variant_access.
int32_t countOf(const FormObject& o) { return (int32_t)std::get<ListState>(o.state).items.size(); }

// The first row in view keeps `current` shown.
void follow(ListPopState& lp, int32_t count) {
  // With rows 5, top 0 and current 7, the second test sets top to 3, so items 3..7 are shown; a
  // current of -1 leaves top to the clamp alone.
  if (lp.current >= 0 && lp.current < lp.top) lp.top = lp.current;
  if (lp.current >= lp.top + lp.rows) lp.top = lp.current - lp.rows + 1;
  // The clamp keeps the last page full; when count <= rows, max(0, ...) pins top to 0.
  lp.top = std::clamp(lp.top, 0, std::max(0, count - lp.rows));
}

// An empty list leaves lp unchanged; otherwise a target past either end stops at the first or last
// item (Up from -1 lands on 0); the pop-up always stays open.
PopupAnswer moveTo(ListPopState& lp, int32_t count, int32_t to) {
  if (count > 0) {
    lp.current = std::clamp(to, 0, count - 1);
    follow(lp, count);
  }
  return PopupAnswer::kOpen;
}

// The scroll bar along the rows' right edge.
ScrollBar barOf(const ListPopState& lp, const BoxRect& box, int32_t count) {
  // A vertical bar hugging the right frame edge, as tall as the rows, sized by rows in view of
  // count and placed by top.
  return MakeScrollBar(true, box.x + box.w - kFrame - kScrollBarWidth, box.y + kFrame, lp.rows * lp.rowH, lp.rows,
                       count, lp.top);
}

// The item under (x, y) inside the rows, or -1.
int32_t itemAt(const ListPopState& lp, const BoxRect& box, int32_t count, int x, int y) {
  // The bar's strip is not part of any row, so a tap there falls through to the bar handling.
  const int right = box.x + box.w - kFrame - (lp.bar ? kScrollBarWidth : 0);
  if (x < box.x + kFrame || x >= right || y < box.y + kFrame) return -1;
  // With box.y 100 and rowH 20, y = 145 gives k = (145 - 101) / 20 = 2, the item top + 2; the
  // bottom edge is enforced by k < rows and the item count.
  const int32_t k = (y - box.y - kFrame) / lp.rowH;
  return k < lp.rows && lp.top + k < count ? lp.top + k : -1;
}

} // namespace

BoxRect StartListPopup(AppContext& c, const FormObject& o, ListPopState& lp) {
  const ListState& list = std::get<ListState>(o.state);
  const int32_t count = (int32_t)list.items.size();
  int sw = 0, sh = 0;
  ScreenSize(c, sw, sh);
  // Starts from a fresh state so nothing from an earlier opening survives.
  lp = ListPopState{};
  lp.rowH = ListRowHeight(c, o);
  const int32_t pop = IntOr(o, "PopHeight");
  // PopHeight 0 with 30 items, screen height 320 and rowH 20 gives min(30, 30, 15) = 15 rows; an
  // empty list still gets one row.
  lp.rows = std::max(1, std::min({pop > 0 ? pop : count, count, (sh - 2 * kFrame) / lp.rowH}));
  lp.bar = count > lp.rows;
  const int32_t sel = IntOr(o, "SelIDX", -1);
  // A SelIDX outside 0..count-1 opens with nothing highlighted.
  lp.current = sel >= 0 && sel < count ? sel : -1;
  // Putting the selection first, then follow's clamp, keeps it in view: 30 items, 15 rows and
  // selection 20 give top 15.
  lp.top = std::max(0, lp.current);
  follow(lp, count);
  // As wide as the box with its drop button, wider for the widest label and a picture.
  int32_t picture = 0;
  gfx::ElementHeader eh;
  // Images are numbered from 1; the widest one plus an inset is reserved beside each label.
  if (list.images)
    for (int32_t image = 1; image <= (int32_t)list.sprites.elements.size(); ++image)
      if (gfx::SpriteOf(list.sprites, image, eh)) picture = std::max(picture, eh.w + kTextInset);
  // Sums are done in 64 bits so a very wide label cannot overflow int before the clamp to the
  // screen width.
  const int64_t inner = (int64_t)list.widest + picture + 2 * kTextInset + (lp.bar ? kScrollBarWidth : 0);
  const int w = (int)std::clamp<int64_t>(std::max<int64_t>((int64_t)o.W + kDropButtonWidth, inner + 2 * kFrame), 1, sw);
  const int h = lp.rows * lp.rowH + 2 * kFrame;
  // Scrollable objects are placed relative to the page's scroll offset, the way they appear on
  // screen.
  const int64_t x = (int64_t)o.X - (o.Scrollable ? c.draw.scrollX : 0);
  const int64_t y = (int64_t)o.Y - (o.Scrollable ? c.draw.scrollY : 0);
  // The box is shifted left as needed to fit the screen width; its y is chosen next.
  BoxRect box{(int)std::clamp<int64_t>(x, 0, std::max(0, sw - w)), 0, w, h};
  const int64_t below = y + o.H, above = y - h;
  // Below is preferred when it fits or when there is no room above; e.g. screen 320, control
  // bottom 300, h 102 gives above at 96, so the box opens above.
  box.y = (int)std::clamp<int64_t>(below + h <= sh || above < 0 ? below : above, 0, std::max(0, sh - h));
  return box;
}

PopupAnswer ListPopupKey(ListPopState& lp, const FormObject& o, int code) {
  const int32_t count = countOf(o);
  switch (code) {
    case kKeyUp: return moveTo(lp, count, lp.current - 1);
    case kKeyDown: return moveTo(lp, count, lp.current + 1);
    // Page Up and Page Down move the highlight by a whole page of rows.
    case kKeyPageUp: return moveTo(lp, count, lp.current - lp.rows);
    case kKeyPageDown: return moveTo(lp, count, lp.current + lp.rows);
    case kKeyHome: return moveTo(lp, count, 0);
    case kKeyEnd: return moveTo(lp, count, count - 1);
    // Choosing needs a real highlighted item; with none, Enter and space leave the pop-up open.
    case kKeyEnter: case kSpace: return lp.current >= 0 && lp.current < count ? PopupAnswer::kAccept : PopupAnswer::kOpen;
    case kKeyEscape: return PopupAnswer::kCancel;
    default: return PopupAnswer::kOpen;
  }
}

PopupAnswer ListPopupTap(ListPopState& lp, const FormObject& o, const BoxRect& box, int x, int y) {
  // Any tap outside the box closes the pop-up without a choice.
  if (!box.Contains(x, y)) return PopupAnswer::kCancel;
  const int32_t count = countOf(o);
  if (const int32_t i = itemAt(lp, box, count, x, y); i >= 0) {
    lp.current = i;
    return PopupAnswer::kAccept;
  }
  const ScrollBar bar = barOf(lp, box, count);
  if (!lp.bar || x < bar.at) return PopupAnswer::kOpen; // the frame, or below the last item
  // Taps above the track step up one item and taps below it step down one; inside the track, taps
  // above the thumb page up and the rest page down.
  int32_t step = y < bar.start + bar.trackStart ? -1 : y >= bar.start + bar.trackStart + bar.trackLen ? 1 : 0;
  if (step == 0) step = y < bar.start + bar.thumbStart ? -lp.rows : lp.rows;
  // Scrolling moves only top, never the highlight.
  lp.top = std::clamp(lp.top + step, 0, std::max(0, count - lp.rows));
  return PopupAnswer::kOpen;
}

bool ListPopupHover(ListPopState& lp, const FormObject& o, const BoxRect& box, int x, int y) {
  // Without RollOver the highlight ignores the pen.
  if (IntOr(o, "RollOver") == 0) return false;
  const int32_t i = itemAt(lp, box, countOf(o), x, y);
  // False when nothing changed, so the caller need only repaint on true.
  if (i < 0 || i == lp.current) return false;
  lp.current = i;
  return true;
}

void PaintListPopup(const AppContext& c, const gfx::Surface& s, const FormObject& o, const ListPopState& lp,
                    const BoxRect& box) {
  const ListState& list = std::get<ListState>(o.state);
  const int32_t count = (int32_t)list.items.size();
  const int32_t fg = HasColour(o.FG) ? o.FG : 0;
  // Colours fall back from the Pop* properties to the control's own colours, then to fixed
  // defaults.
  const Look frame{fg, ColourOr(o, "PopBG", HasColour(o.BG) ? o.BG : 0xFFFF), HasColour(o.Brdr) ? o.Brdr : 0,
                   ColourOr(o, "PopGrad", kNoColour), IntOr(o, "PopGradDir")};
  PaintShape(s, Place{box.x, box.y, box.w, box.h}, frame, 0, 0);
  // Without its own highlight colours, the highlight uses the foreground as its text and the
  // inverted foreground as its background.
  const Look lit{ColourOr(o, "PopSelFG", HasColour(o.SelFG) ? o.SelFG : fg),
                 ColourOr(o, "PopSelBG", HasColour(o.SelBG) ? o.SelBG : fg ^ 0xFFFF),
                 ColourOr(o, "PopSelBrdr", kNoColour), ColourOr(o, "PopSelGrad", kNoColour), IntOr(o, "PopSelGradDir")};
  const Canvas cv{c, s};
  const int left = box.x + kFrame, right = box.x + box.w - kFrame - (lp.bar ? kScrollBarWidth : 0);
  for (int32_t k = 0; k < lp.rows && lp.top + k < count; ++k) {
    const int32_t i = lp.top + k;
    const int y = box.y + kFrame + k * lp.rowH;
    if (i == lp.current) {
      PaintShape(s, Place{left, y, right - left, lp.rowH}, lit, 0, 0);
      // The PopSelImage picture is drawn at the left edge of the highlighted row, under its label.
      gfx::DrawSprite(s, list.sprites, IntOr(o, "PopSelImage"), left, y);
    }
    PaintListItem(cv, o, list.items[(size_t)i], left, right, y, lp.rowH, i == lp.current ? lit.fg : fg);
  }
  if (lp.bar) PaintScrollBarOf(s, barOf(lp, box, count));
}

} // namespace yorv::forms
