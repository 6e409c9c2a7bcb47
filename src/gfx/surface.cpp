// Frame-buffer creation, pixel packings, the page and target surfaces, and the copy to the window.
#include "gfx/surface.h"

#include "host/context.h"

namespace yorv::gfx {

namespace {

// One entry per supported depth; Packing looks them up by bits and falls back to the first entry,
// so the 16-bit RGB565 layout is the default for any unknown depth.
constexpr PixelPacking kPackings[] = {
    {16, 0xF800, 0x07E0, 0x001F, platform::PixelFormat::Rgb565},
    {15, 0x7C00, 0x03E0, 0x001F, platform::PixelFormat::Argb1555},
    {12, 0x0F00, 0x00F0, 0x000F, platform::PixelFormat::Rgb444},
};

// Largest surface side we accept; far above any handheld screen, small enough that the
// buffer size never overflows.
constexpr int kMaxSide = 8192;

// Only 16 or 15 are ever stored, because SetDepthSetting ignores every other value, so the 12-bit
// packing is never chosen by CreateSurface.
int gDepth = 16;

// Keeps the top bits of an 8-bit channel that fit the mask and moves them to the mask's position,
// e.g. v 200 with 0xF800: width 5, shift 11, 200 >> 3 = 25, 25 << 11 = 0xC800; the mask must be
// nonzero for the bit counts.
uint16_t scale(int v, uint16_t mask) {
  int shift = __builtin_ctz(mask);
  int width = __builtin_popcount(mask);
  return (uint16_t)(((v >> (8 - width)) << shift) & mask);
}

} // namespace

const PixelPacking& Packing(int bitsPerPixel) {
  for (const PixelPacking& p : kPackings)
    if (p.bits == bitsPerPixel) return p;
  return kPackings[0];
}

int DepthSetting() { return gDepth; }
void SetDepthSetting(int bits) {
  if (bits == 15 || bits == 16) gDepth = bits;
}

// Channels are cut to 0..255 first, so out-of-range inputs wrap rather than saturate.
uint16_t PackRgb(const PixelPacking& p, int r, int g, int b) {
  uint16_t v = (uint16_t)(scale(r & 255, p.red) | scale(g & 255, p.green) | scale(b & 255, p.blue));
  return p.bits == 15 ? (uint16_t)(v | 0x8000) : v; // 15-bit pixels carry the top bit set
}

Surface PageSurface(AppContext& c) {
  Surface s;
  const DisplayState& d = c.display;
  // A frame buffer shorter than width x height yields the default Surface with null pixels, which
  // primitives treat as nothing to draw into.
  if (d.frame.empty() || (size_t)d.width * (size_t)d.height > d.frame.size()) return s;
  s.pixels = c.display.frame.data();
  s.width = d.width;
  s.height = d.height;
  s.clipW = c.draw.clipWidth;
  s.clipH = c.draw.clipHeight;
  s.bits = d.bitsPerPixel;
  return ClipOf(s);
}

Surface DrawTarget(AppContext& c) {
  if (c.draw.target.pixels) return ClipOf(c.draw.target);
  return PageSurface(c);
}

void SetDrawTarget(AppContext& c, const Surface& target) { c.draw.target = target; }
void ClearDrawTarget(AppContext& c) { c.draw.target = Surface{}; }

// Rounding the width down to even means a width of 1 becomes 0 and is refused.
bool CreateSurface(AppContext& c, int width, int height) {
  width &= ~1;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  const PixelPacking& p = Packing(DepthSetting());
  c.display.bitsPerPixel = p.bits;
  c.display.width = width;
  c.display.height = height;
  c.display.frame.assign((size_t)width * (size_t)height, PackRgb(p, 255, 255, 255));
  c.draw.clipWidth = width;
  c.draw.clipHeight = height;
  c.draw.windowWidth = c.display.physWidth > 0 ? c.display.physWidth : width;
  c.draw.windowHeight = c.display.physHeight > 0 ? c.display.physHeight : height;
  FillGreyLevels(c);
  return true;
}

// Entry i is the packed grey (i, i, i); the text blender uses it as a shortcut for black ink on
// white.
void FillGreyLevels(AppContext& c) {
  const PixelPacking& p = Packing(c.display.bitsPerPixel);
  for (int i = 0; i < 256; ++i) c.display.greyLevels[i] = PackRgb(p, i, i, i);
}

void PresentSurface(AppContext& c) {
  if (c.display.frame.empty()) return;
  platform::Display().present(c.display.frame.data(), c.display.width, c.display.height, c.display.width,
                              Packing(c.display.bitsPerPixel).format);
}

} // namespace yorv::gfx
