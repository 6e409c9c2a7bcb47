// The page's scroll bars and page scrolling: the bars' geometry (shared by the painter and the
// pen), taps on their arrows, tracks and thumbs, the thumb drag, and the line steps of the keys.
// The vertical bar shows when the page is taller than the client area, the horizontal one when it
// is wider (its laid-out extent, or the width setscrlwidth gave).
#pragma once
#include <cstdint>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr int kPageStepLines = 10; // a tap on the track scrolls this many lines (or characters)
constexpr int kMinThumb = 8;       // thumb length at least

// One bar: arrows of kScrollBarWidth at both ends, the track between them, the thumb on it.
// Positions along the bar are y for the vertical bar (at the right edge), x for the horizontal one
// (at the bottom edge); when both show, each ends where the other begins.
struct ScrollBar {
  bool shown = false;
  bool vertical = true;
  int at = 0;                     // left edge of the vertical bar, top edge of the horizontal one
  int start = 0;                  // where the bar begins along its direction (0 for the page's)
  int length = 0;                 // along the bar, arrows included; positions below count from start
  int trackStart = 0, trackLen = 0;
  int thumbStart = 0, thumbLen = 0; // thumbLen 0: no room for a thumb
  int64_t range = 0;              // largest scroll position
};
ScrollBar VerticalBar(const AppContext& c, int clientW, int clientH);
// A bar of `length` pixels from `start` showing `client` of `extent` pixels, scrolled to pos;
// when everything shows (extent <= client) the thumb fills the track and range is 0.
ScrollBar MakeScrollBar(bool vertical, int at, int start, int length, int64_t client, int64_t extent, int64_t pos);
ScrollBar HorizontalBar(const AppContext& c, int clientW, int clientH);

// The client area the page is painted into (the page surface's clip).
void ClientSize(AppContext& c, int& w, int& h);
// The page's width for sideways scrolling.
int32_t PageWidth(const AppContext& c);

// One line: the height of the page's font plus the line gap; one step sideways: the width of a
// character of the page's font.
int ScrollLine(const AppContext& c);
int ScrollStep(const AppContext& c);

// Scrolls the page by dy (dx) pixels, kept within 0..range. True when the position changed.
bool ScrollPageBy(AppContext& c, int64_t dy);
bool ScrollPageSideways(AppContext& c, int64_t dx);

// A pen down at (x, y): an arrow scrolls a line (a step), the track ten of them (both repeat while
// the pen is held), the thumb starts a drag. Returns kHandled when the tap was on a bar, else 0.
int ScrollBarDown(AppContext& c, int x, int y);
// While a thumb drag runs, the page follows the pen. True when the drag took the move.
bool ScrollBarDrag(AppContext& c, int x, int y);
// The pen is lifted: the drag and the repeat end.
void ScrollBarUp(AppContext& c);
// The pen is held on an arrow or a track: true, and RepeatScroll takes that step again.
bool ScrollRepeating(const AppContext& c);
void RepeatScroll(AppContext& c);

} // namespace yorv::forms
