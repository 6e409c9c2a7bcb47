// The page's vertical scroll bar: geometry, taps, the thumb drag and the held-pen repeat.
#include "forms/scroll_bars.h"

#include <algorithm>

#include "forms/events.h"
#include "forms/page.h"
#include "gfx/fonts.h"
#include "gfx/surface.h"
#include "host/context.h"

namespace yorv::forms {

void ClientSize(AppContext& c, int& w, int& h) {
  gfx::Surface s = gfx::PageSurface(c);
  if (s.pixels) {
    w = s.clipW;
    h = s.clipH;
    return;
  }
  w = c.draw.clipWidth > 0 ? std::min(c.draw.clipWidth, c.display.width) : c.display.width;
  h = c.draw.clipHeight > 0 ? std::min(c.draw.clipHeight, c.display.height) : c.display.height;
}

ScrollBar VerticalBar(const AppContext& c, int clientW, int clientH) {
  ScrollBar b;
  const int64_t extent = c.page.extentH, client = clientH;
  if (!c.events.scrollBars || extent <= client || clientW < kScrollBarWidth || clientH <= 0) return b;
  b.shown = true;
  b.x = clientW - kScrollBarWidth;
  b.trackTop = kScrollBarWidth;
  b.trackLen = std::max(0, clientH - 2 * kScrollBarWidth);
  b.range = extent - client;
  if (b.trackLen <= kMinThumb) return b;
  b.thumbLen = (int)std::clamp<int64_t>(b.trackLen * client / extent, kMinThumb, b.trackLen);
  const int64_t pos = std::clamp<int64_t>(c.draw.scrollY, 0, b.range);
  b.thumbTop = b.trackTop + (int)((b.trackLen - b.thumbLen) * pos / b.range);
  return b;
}

int ScrollLine(const AppContext& c) { return gfx::LineHeight(c, c.fonts.selected) + c.page.lineGap; }

bool ScrollPageBy(AppContext& c, int64_t dy) {
  int w, h;
  ClientSize(c, w, h);
  const int64_t range = std::max<int64_t>(0, (int64_t)c.page.extentH - h);
  const int64_t to = std::clamp<int64_t>((int64_t)c.draw.scrollY + dy, 0, range);
  if (to == c.draw.scrollY) return false;
  c.draw.scrollY = (int)to;
  c.page.repaint = true;
  return true;
}

int ScrollBarDown(AppContext& c, int x, int y) {
  int w, h;
  ClientSize(c, w, h);
  const ScrollBar b = VerticalBar(c, w, h);
  if (!b.shown || x < b.x || x >= w || y < 0 || y >= h) return 0;
  const int64_t line = ScrollLine(c);
  int64_t step = 0;
  if (y < b.trackTop) step = -line;
  else if (y >= h - kScrollBarWidth) step = line;
  else if (b.thumbLen > 0 && y < b.thumbTop) step = -kPageStepLines * line;
  else if (b.thumbLen > 0 && y >= b.thumbTop + b.thumbLen) step = kPageStepLines * line;
  if (step == 0) {
    if (b.thumbLen > 0) c.events.drag = ScrollDrag{true, true, y, c.draw.scrollY};
    return kHandled;
  }
  c.events.repeatStep = step;
  ScrollPageBy(c, step);
  return kHandled;
}

bool ScrollBarDrag(AppContext& c, int x, int y) {
  ScrollDrag& d = c.events.drag;
  if (!d.active) return false;
  int w, h;
  ClientSize(c, w, h);
  const ScrollBar b = VerticalBar(c, w, h);
  if (!b.shown || b.trackLen <= b.thumbLen) return true;
  const int64_t moved = (int64_t)y - d.from;
  const int64_t to = (int64_t)d.scrollFrom + moved * b.range / (b.trackLen - b.thumbLen);
  ScrollPageBy(c, std::clamp<int64_t>(to, 0, b.range) - c.draw.scrollY);
  return true;
}

void ScrollBarUp(AppContext& c) {
  c.events.drag = ScrollDrag{};
  c.events.repeatStep = 0;
}

bool ScrollRepeating(const AppContext& c) { return c.events.repeatStep != 0 && c.pen.down; }

void RepeatScroll(AppContext& c) {
  if (ScrollRepeating(c)) ScrollPageBy(c, c.events.repeatStep);
}

} // namespace yorv::forms
