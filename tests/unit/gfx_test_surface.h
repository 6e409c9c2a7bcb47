// A surface for the drawing tests: its pixels sit between two guard zones that must stay intact,
// and a clip box smaller than the buffer can be set.
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "gfx/surface.h"

namespace yorv::gfx::test {

constexpr uint16_t kGuard = 0x5A5A;
constexpr uint16_t kBack = 0xFFFF;
constexpr size_t kGuardPixels = 4096;

struct TestSurface {
  std::vector<uint16_t> buf;
  Surface s;
  TestSurface(int w, int h, int bits = 16, uint16_t back = kBack) {
    buf.assign((size_t)w * h + 2 * kGuardPixels, kGuard);
    std::fill(buf.begin() + kGuardPixels, buf.end() - kGuardPixels, back);
    s = {buf.data() + kGuardPixels, w, h, w, h, bits};
  }
  uint16_t at(int x, int y) const { return s.pixels[(size_t)y * s.width + x]; }
  bool guardsIntact() const {
    for (size_t i = 0; i < kGuardPixels; ++i)
      if (buf[i] != kGuard || buf[buf.size() - 1 - i] != kGuard) return false;
    return true;
  }
  // Pixels that differ from `back`.
  std::set<std::pair<int, int>> changed(uint16_t back = kBack) const {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (at(x, y) != back) out.insert({x, y});
    return out;
  }
};

} // namespace yorv::gfx::test
