// Builds font file images for the font tests and the fuzz seeds: a header, then glyph records
// given as rows of '#'/'.' (YFNT) or as raw run-length bytes (YFNS).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace yorv::gfx::test {

struct FontImage {
  std::vector<uint8_t> bytes;
  int rows = 0;

  FontImage(const char* magic, int count, int flags, int nominal, int rowsIn) : rows(rowsIn) {
    bytes.assign(magic, magic + 4);
    u16(count);
    u16(flags);
    bytes.push_back((uint8_t)nominal);
    bytes.push_back((uint8_t)rows);
  }
  void u16(uint32_t v) {
    bytes.push_back((uint8_t)v);
    bytes.push_back((uint8_t)(v >> 8));
  }
  void u32(uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  void record(uint32_t code, int left, int width, int right) {
    u32(code);
    bytes.push_back((uint8_t)(int8_t)left);
    bytes.push_back((uint8_t)width);
    bytes.push_back((uint8_t)(int8_t)right);
  }
  // YFNT glyph: `rows` strings of '#' and '.', one word per row (width <= 32).
  void bits(uint32_t code, int left, int width, int right, const std::vector<std::string>& art) {
    record(code, left, width, right);
    if (width == 0) return;
    for (int r = 0; r < rows; ++r) {
      uint32_t v = 0;
      for (int x = 0; r < (int)art.size() && x < (int)art[(size_t)r].size() && x < 32; ++x)
        if (art[(size_t)r][(size_t)x] == '#') v |= 0x80000000u >> x;
      u32(v);
    }
  }
  // YFNS glyph from (length, level) pairs.
  void runs(uint32_t code, int left, int width, int right, const std::vector<uint8_t>& pairs) {
    record(code, left, width, right);
    if (width == 0) return;
    u32((uint32_t)pairs.size());
    bytes.insert(bytes.end(), pairs.begin(), pairs.end());
  }
};

} // namespace yorv::gfx::test
