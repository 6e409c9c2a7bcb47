// Drawing throughput at the two usual surface sizes: full-surface fills (solid and blended),
// gradients (plain both ways, dithered), text, and a solid fill against memset of the same bytes.
// One line per measurement; each runs for about a quarter of a second.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../rate.h"
#include "gfx/fonts.h"
#include "gfx/gradient.h"
#include "gfx/primitives.h"
#include "gfx/surface.h"
#include "gfx/text.h"
#include "host/context.h"

namespace {

constexpr double kRunSeconds = 0.25;

template <typename Fn>
double rate(Fn fn) {
  return yorv::bench::Rate(fn, kRunSeconds);
}

volatile uint16_t gSink;

void bench(yorv::AppContext& c, int w, int h) {
  using namespace yorv::gfx;
  CreateSurface(c, w, h);
  Surface s = PageSurface(c);
  size_t bytes = (size_t)w * h * sizeof(uint16_t);
  char size[32];
  std::snprintf(size, sizeof size, "%dx%d", w, h);
  uint16_t colour = 0x1234;

  double fill = rate([&] {
    Fill(s, 0, 0, w, h, colour, 0);
    colour ^= 0x0101;
  });
  gSink = s.pixels[w * h - 1];
  double mem = rate([&] {
    std::memset(s.pixels, colour & 0xFF, bytes);
    colour ^= 0x0101;
  });
  gSink = s.pixels[w * h - 1];
  std::printf("fill %s: %.0f per s (%.2f GB/s)\n", size, fill, fill * bytes / 1e9);
  std::printf("memset %s: %.0f per s (%.2f GB/s)\n", size, mem, mem * bytes / 1e9);
  std::printf("fill/memset %s: %.2f\n", size, fill / mem);
  std::printf("blended fill %s: %.0f per s\n", size, rate([&] { Fill(s, 0, 0, w, h, 0xF800, 128); }));
  std::printf("gradient down %s: %.0f per s\n", size,
              rate([&] { GradientFill(s, 0, 0, w, h, 0x001F, 0xF800, kGradientDown, 0); }));
  std::printf("gradient right %s: %.0f per s\n", size,
              rate([&] { GradientFill(s, 0, 0, w, h, 0x001F, 0xF800, kGradientRight, 0); }));
  std::printf("dithered gradient %s: %.0f per s\n", size,
              rate([&] { DitheredGradientFill(s, 0, 0, w, h, 0x001F, 0xF800, kGradientDown); }));

  // Text: every row of the surface filled with 8 x 14 characters, counted per character.
  const std::string line = "The quick brown fox jumps over the lazy dog 0123456789";
  std::vector<uint16_t> codes = DecodeText(c, line, false);
  SelectFont(c, kDefaultFontSlot);
  int rows = h / 14;
  double screens = rate([&] {
    for (int r = 0; r < rows; ++r) DrawText(c, 0, r * 14, codes, 0, kDefaultFontSlot, 0, w);
  });
  int perLine = std::min((int)codes.size(), w / 8 + 1);
  std::printf("text %s: %.0f screens per s (%.1f M characters per s)\n", size, screens,
              screens * rows * perLine / 1e6);
}

} // namespace

int main() {
  yorv::AppContext* c = yorv::CreateContext();
  bench(*c, 240, 320);
  bench(*c, 480, 640);
  yorv::DestroyContext(c);
  return 0;
}
