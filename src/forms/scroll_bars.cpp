// The page's scroll bars: geometry, taps, the thumb drag and the held-pen repeat.
#include "forms/scroll_bars.h"

#include <algorithm>

#include "forms/events.h"
#include "forms/page.h"
#include "gfx/fonts.h"
#include "gfx/surface.h"
#include "gfx/text.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

// Each bar is wanted only when its extent overflows the client. The horizontal test uses
// PageWidth, so a scrollWidth above 0 replaces the laid-out width.
bool wantsVertical(const AppContext& c, int clientH) { return c.page.extentH > clientH; }
bool wantsHorizontal(const AppContext& c, int clientW) { return PageWidth(c) > clientW; }

// Both scroll functions report whether the position changed. The callers in this file ignore that
// result.
bool scrollBy(AppContext& c, const ScrollBar& b, int64_t d) {
  return b.vertical ? ScrollPageBy(c, d) : ScrollPageSideways(c, d);
}

// A pen down on bar b at `along` (its coordinate along the bar).
int barDown(AppContext& c, const ScrollBar& b, int along) {
  // A vertical unit is a text line and a horizontal unit is one character step.
  const int64_t unit = b.vertical ? ScrollLine(c) : ScrollStep(c);
  int64_t step = 0;
  // The cases are tested in order: the leading arrow, the trailing arrow, then the track before or
  // after the thumb. A track tap pages kPageStepLines units, so with a 14-pixel line it scrolls
  // 140 pixels.
  if (along < b.trackStart) step = -unit;
  else if (along >= b.length - kScrollBarWidth) step = unit;
  else if (b.thumbLen > 0 && along < b.thumbStart) step = -kPageStepLines * unit;
  else if (b.thumbLen > 0 && along >= b.thumbStart + b.thumbLen) step = kPageStepLines * unit;
  // A step of 0 means the tap fell on the thumb, or on a track with no thumb. Only a thumb starts
  // a drag, which records the pen position and the scroll position at its start.
  if (step == 0) {
    if (b.thumbLen > 0) c.events.drag = ScrollDrag{b.vertical, true, along, b.vertical ? c.draw.scrollY : c.draw.scrollX};
    return kHandled;
  }
  // The step is stored for RepeatScroll and is also taken at once.
  c.events.repeatStep = step;
  c.events.repeatSideways = !b.vertical;
  scrollBy(c, b, step);
  return kHandled;
}

} // namespace

void ClientSize(AppContext& c, int& w, int& h) {
  gfx::Surface s = gfx::PageSurface(c);
  // With page pixels, the surface's clip is the client area. Otherwise the draw clip, capped by
  // the display, is used, or the whole display when no clip is set.
  if (s.pixels) {
    w = s.clipW;
    h = s.clipH;
    return;
  }
  w = c.draw.clipWidth > 0 ? std::min(c.draw.clipWidth, c.display.width) : c.display.width;
  h = c.draw.clipHeight > 0 ? std::min(c.draw.clipHeight, c.display.height) : c.display.height;
}

int32_t PageWidth(const AppContext& c) { return c.events.scrollWidth > 0 ? c.events.scrollWidth : c.page.extentW; }

ScrollBar MakeScrollBar(bool vertical, int at, int start, int length, int64_t client, int64_t extent, int64_t pos) {
  ScrollBar b;
  b.shown = true;
  b.vertical = vertical;
  b.at = at;
  b.start = start;
  b.length = length;
  b.trackStart = kScrollBarWidth;
  b.trackLen = std::max(0, length - 2 * kScrollBarWidth);
  b.range = std::max<int64_t>(extent - client, 0);
  // A track of kMinThumb pixels or less leaves thumbLen 0, so no thumb can be tapped or dragged.
  if (b.trackLen <= kMinThumb) return b;
  if (b.range == 0) {
    b.thumbStart = b.trackStart, b.thumbLen = b.trackLen;
    return b;
  }
  // The thumb is the client's share of the track, between kMinThumb and the track length. For
  // example, track 200, client 300 and extent 1200 give a thumb of 50.
  b.thumbLen = (int)std::clamp<int64_t>(b.trackLen * client / extent, kMinThumb, b.trackLen);
  // With range 900, a thumb of 50 and pos 450, the thumb starts 150*450/900 = 75 pixels into the
  // track.
  b.thumbStart = b.trackStart + (int)((b.trackLen - b.thumbLen) * std::clamp<int64_t>(pos, 0, b.range) / b.range);
  return b;
}

ScrollBar VerticalBar(const AppContext& c, int clientW, int clientH) {
  if (!c.events.scrollBars || !wantsVertical(c, clientH) || clientW < kScrollBarWidth || clientH <= 0) return {};
  // When both bars show, each stops kScrollBarWidth short, so neither covers the corner.
  const int length = clientH - (wantsHorizontal(c, clientW) ? kScrollBarWidth : 0);
  return MakeScrollBar(true, clientW - kScrollBarWidth, 0, std::max(length, 0), clientH, c.page.extentH, c.draw.scrollY);
}

ScrollBar HorizontalBar(const AppContext& c, int clientW, int clientH) {
  if (!c.events.scrollBars || !wantsHorizontal(c, clientW) || clientH < kScrollBarWidth || clientW <= 0) return {};
  const int length = clientW - (wantsVertical(c, clientH) ? kScrollBarWidth : 0);
  return MakeScrollBar(false, clientH - kScrollBarWidth, 0, std::max(length, 0), clientW, PageWidth(c), c.draw.scrollX);
}

int ScrollLine(const AppContext& c) { return gfx::LineHeight(c, c.fonts.selected) + c.page.lineGap; }

int ScrollStep(const AppContext& c) {
  // The step is at least 1, so sideways scrolling still moves when the character measures zero.
  return std::max(1, gfx::TextWidth(c, gfx::DecodeText(c, "0", false), 0, c.fonts.selected));
}

bool ScrollPageBy(AppContext& c, int64_t dy) {
  int w, h;
  ClientSize(c, w, h);
  const int64_t range = std::max<int64_t>(0, (int64_t)c.page.extentH - h);
  const int64_t to = std::clamp<int64_t>((int64_t)c.draw.scrollY + dy, 0, range);
  // After clamping to 0..range, an unchanged position returns false and does not mark a repaint.
  if (to == c.draw.scrollY) return false;
  c.draw.scrollY = (int)to;
  c.page.repaint = true;
  return true;
}

bool ScrollPageSideways(AppContext& c, int64_t dx) {
  int w, h;
  ClientSize(c, w, h);
  const int64_t range = std::max<int64_t>(0, (int64_t)PageWidth(c) - w);
  const int64_t to = std::clamp<int64_t>((int64_t)c.draw.scrollX + dx, 0, range);
  if (to == c.draw.scrollX) return false;
  c.draw.scrollX = (int)to;
  c.page.repaint = true;
  return true;
}

int ScrollBarDown(AppContext& c, int x, int y) {
  int w, h;
  ClientSize(c, w, h);
  const ScrollBar v = VerticalBar(c, w, h);
  // The corner between two bars lies outside both lengths, so a tap there returns 0.
  if (v.shown && x >= v.at && x < w && y >= 0 && y < v.length) return barDown(c, v, y);
  const ScrollBar b = HorizontalBar(c, w, h);
  if (b.shown && y >= b.at && y < h && x >= 0 && x < b.length) return barDown(c, b, x);
  return 0;
}

bool ScrollBarDrag(AppContext& c, int x, int y) {
  ScrollDrag& d = c.events.drag;
  if (!d.active) return false;
  int w, h;
  ClientSize(c, w, h);
  const ScrollBar b = d.vertical ? VerticalBar(c, w, h) : HorizontalBar(c, w, h);
  // A bar that no longer shows, or a thumb that fills the track, still takes the move but scrolls
  // nothing. This also keeps the divisor below positive.
  if (!b.shown || b.trackLen <= b.thumbLen) return true;
  const int64_t moved = (int64_t)(d.vertical ? y : x) - d.from;
  // Pen movement is scaled by range over the free track. With range 900 and a free track of 150, a
  // 30-pixel move scrolls 180 from the drag's start.
  const int64_t to = std::clamp<int64_t>((int64_t)d.scrollFrom + moved * b.range / (b.trackLen - b.thumbLen), 0, b.range);
  // Scrolling by the difference from the current position lands the page on that target.
  scrollBy(c, b, to - (d.vertical ? c.draw.scrollY : c.draw.scrollX));
  return true;
}

void ScrollBarUp(AppContext& c) {
  // Resetting the drag and zeroing the step makes ScrollRepeating false.
  c.events.drag = ScrollDrag{};
  c.events.repeatStep = 0;
}

bool ScrollRepeating(const AppContext& c) { return c.events.repeatStep != 0 && c.pen.down; }

void RepeatScroll(AppContext& c) {
  if (!ScrollRepeating(c)) return;
  if (c.events.repeatSideways) ScrollPageSideways(c, c.events.repeatStep);
  else ScrollPageBy(c, c.events.repeatStep);
}

} // namespace yorv::forms
