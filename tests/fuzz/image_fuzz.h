// What every image fuzz target does with a decoded picture: draw it across the edges of a small
// surface, plain, keyed, blended, faded and scaled.
#pragma once
#include <cstdint>
#include <vector>

#include "gfx/image.h"

namespace yorv::fuzz {

inline void ExerciseImage(const gfx::Image& img) {
  static std::vector<uint16_t> pixels(32 * 24);
  const int kPlaces[][2] = {{0, 0}, {-3, 5}, {30, 20}, {-img.width + 1, -img.height + 1}};
  for (int bits : {16, 15}) {
    gfx::Surface s{pixels.data(), 32, 24, 32, 24, bits};
    for (auto& p : kPlaces) {
      gfx::DrawImage(s, img, p[0], p[1]);
      gfx::DrawImage(s, img, p[0], p[1], 0xF800);
    }
  }
  if ((size_t)img.width * (size_t)img.height <= 1 << 16) {
    gfx::Surface s{pixels.data(), 32, 24, 32, 24, 16};
    gfx::DrawImage(s, gfx::ScaleImage(img, 7, 40), -2, -3);
  }
  gfx::Surface s{pixels.data(), 32, 24, 32, 24, 16};
  gfx::DrawImageScaled(s, img, -2, -3, 7, 40, 0x001F, 100);
  gfx::DrawImageScaled(s, img, 5, 5, 1 << 30, 3);
}

} // namespace yorv::fuzz
