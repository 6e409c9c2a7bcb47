// The off-screen frame buffer: 16-bit pixels in the packing chosen by the depth setting, and the
// grey-level table that anti-aliased text uses. Drawing primitives live beside it.
#pragma once
#include <cstdint>

#include "platform/display.h"

namespace yorv {
struct AppContext;
}

namespace yorv::gfx {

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

// (Re)builds the frame buffer for width x height (the width is rounded down to even) in the
// packing of the depth setting, cleared to white. False when the size is unusable.
bool CreateSurface(AppContext& c, int width, int height);
void FillGreyLevels(AppContext& c);
// Copies the frame buffer to the window.
void PresentSurface(AppContext& c);

} // namespace yorv::gfx
