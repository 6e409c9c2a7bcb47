// The off-screen frame buffer and the drawing state around it: pixel packings, the surface record
// every primitive draws through, the page origin (scroll), the off-screen target hook, the
// transparent colour, and the copy to the window. Primitives: primitives.h, gradient.h, ellipse.h.
#pragma once
#include <cstdint>

#include "platform/display.h"

namespace yorv {
struct AppContext;
}

namespace yorv::gfx {

constexpr int kMinFormRes = 10;   // setformres: sides outside kMinFormRes..kMaxFormRes are kept
constexpr int kMaxFormRes = 2048;

// Channel masks of one packing.
struct PixelPacking {
  int bits;          // 16, 15 or 12
  uint16_t red, green, blue;
  platform::PixelFormat format;
};
const PixelPacking& Packing(int bitsPerPixel); // unknown depths give the 16-bit packing

// The process-wide depth setting (16 at start; 15 after "*BPP" 15).
int DepthSetting();
void SetDepthSetting(int bits);

// Packs an 8-bit-per-channel colour.
uint16_t PackRgb(const PixelPacking& p, int r, int g, int b);

// A view of 16-bit pixels that primitives draw into. The owner keeps the pixels alive.
// Invariant kept by ClipOf: 0 <= clipW <= width, 0 <= clipH <= height.
struct Surface {
  uint16_t* pixels = nullptr; // row-major; null = nothing to draw into
  int width = 0;              // pixels per row, also the row stride
  int height = 0;             // rows
  int clipW = 0;              // drawing stays inside [0, clipW) x [0, clipH)
  int clipH = 0;
  int bits = 16;              // 15: ARGB1555 (top bit set in written colours); else RGB565 rules
};

// Drawing state of the page, part of AppContext (AppContext::draw).
struct DrawState {
  int clipWidth = 0;      // page surface clip; 0 or beyond the surface = whole surface
  int clipHeight = 0;
  int windowWidth = 0;    // window size the surface was made for
  int windowHeight = 0;
  int scrollX = 0;        // page origin: built-ins subtract it from page coordinates
  int scrollY = 0;
  uint16_t transparent = 0; // colour that marks an absent border or fill
  Surface target;         // off-screen target; pixels == nullptr means the page surface
  bool autoPaint = true;  // the page is repainted after events (setautopaint)
  bool paintBlocked = false; // set by the event layer while a pop-up mode or a message box is up
};

// The page surface (the frame buffer) and the surface drawing built-ins use (the off-screen
// target when one is set, else the page).
Surface PageSurface(AppContext& c);
Surface DrawTarget(AppContext& c);
// The off-screen target hook: while set, the drawing built-ins draw into `target` (its owner
// keeps the pixels alive until ClearDrawTarget).
void SetDrawTarget(AppContext& c, const Surface& target);
void ClearDrawTarget(AppContext& c);
// Clamps clipW/clipH into the surface; a surface without pixels gets an empty clip.
Surface ClipOf(Surface s);

// (Re)builds the frame buffer for width x height (the width is rounded down to even) in the
// packing of the depth setting, cleared to white; the clip becomes the whole surface. False when
// the size is unusable.
bool CreateSurface(AppContext& c, int width, int height);
void FillGreyLevels(AppContext& c);
// Copies the frame buffer to the window.
void PresentSurface(AppContext& c);

} // namespace yorv::gfx
