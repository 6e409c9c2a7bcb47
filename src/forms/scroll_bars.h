// The page's scroll bar and page scrolling: the bar's geometry (shared by the painter and the pen),
// taps on its arrows, track and thumb, the thumb drag, and the line and page steps of the keys.
// Only the vertical bar is shown; the page scrolls sideways through setscrlval and the keys' line
// steps do not.
#pragma once
#include <cstdint>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr int kPageStepLines = 10; // a tap on the track scrolls this many lines
constexpr int kMinThumb = 8;       // thumb length at least

// The vertical bar at the right edge of a client area of clientW x clientH pixels: arrows of
// kScrollBarWidth at both ends, the track between them, the thumb on it.
struct ScrollBar {
  bool shown = false;
  int x = 0;                     // left edge; the bar is kScrollBarWidth wide and clientH high
  int trackTop = 0, trackLen = 0;
  int thumbTop = 0, thumbLen = 0; // thumbLen 0: no room for a thumb
  int64_t range = 0;             // largest scroll position
};
ScrollBar VerticalBar(const AppContext& c, int clientW, int clientH);

// The client area the page is painted into (the page surface's clip).
void ClientSize(AppContext& c, int& w, int& h);

// One line: the height of the page's font plus the line gap.
int ScrollLine(const AppContext& c);

// Scrolls the page by dy pixels, kept within 0..range. True when the position changed.
bool ScrollPageBy(AppContext& c, int64_t dy);

// A pen down at (x, y): an arrow scrolls a line, the track ten lines (both repeat while the pen
// is held), the thumb starts a drag. Returns kHandled when the tap was on the bar, else 0.
int ScrollBarDown(AppContext& c, int x, int y);
// While a thumb drag runs, the page follows the pen. True when the drag took the move.
bool ScrollBarDrag(AppContext& c, int x, int y);
// The pen is lifted: the drag and the repeat end.
void ScrollBarUp(AppContext& c);
// The pen is held on an arrow or the track: true, and RepeatScroll takes that step again.
bool ScrollRepeating(const AppContext& c);
void RepeatScroll(AppContext& c);

} // namespace yorv::forms
