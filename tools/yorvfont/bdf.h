// Reading BDF bitmap fonts (the X11 text format) into glyph cells: each glyph's bits placed in a
// box of the font's ascent + descent rows, with its bearings and advance. Only what yorvfont
// needs: ENCODING, DWIDTH, BBX, BITMAP and the font's ascent, descent and bounding box. Every
// number is checked against the limits below, so the writers' sums cannot overflow.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yorvfont {

constexpr int kMaxGlyphSide = 256; // BBX width and height; larger boxes are not bitmap fonts we can use
constexpr int kMaxMetric = 4096;   // magnitude of offsets, advances, ascent, descent and the font box
constexpr int kMaxRows = 255;      // ascent + descent: the font files' row count is one byte

struct BdfGlyph {
  int code = -1;                  // ENCODING; -1 when the font gives none
  int advance = 0;                // DWIDTH x
  int left = 0;                   // BBX x offset: left bearing
  int width = 0;                  // BBX width, 0..kMaxGlyphSide
  int top = 0;                    // row of the glyph's first bitmap row in the font's cell
  int height = 0;                 // BBX height, 0..kMaxGlyphSide
  std::vector<std::vector<bool>> bits; // height rows of width pixels once the glyph is complete
  bool at(int x, int row) const { // row of the font cell (0 = top), x from the bitmap's left edge
    int r = row - top;
    return r >= 0 && (size_t)r < bits.size() && x >= 0 && (size_t)x < bits[(size_t)r].size() &&
           bits[(size_t)r][(size_t)x];
  }
};

struct BdfFont {
  int ascent = 0, descent = 0;    // |value| <= kMaxMetric; their sum 1..kMaxRows
  int boxWidth = 0;               // FONTBOUNDINGBOX width, 0..kMaxMetric
  std::vector<BdfGlyph> glyphs;   // complete glyphs with a code
  int rows() const { return ascent + descent; }
};

// A decimal integer that is the whole of text, within [lo, hi]; false for anything else.
bool ParseInt(std::string_view text, int lo, int hi, int& out);
// Parses BDF text; false with a message in err ("line N: ...") on anything it cannot use.
bool ParseBdf(std::string_view text, BdfFont& font, std::string& err);
// Reads the file and parses it; false with a message in err.
bool ReadBdf(const std::string& path, BdfFont& font, std::string& err);

} // namespace yorvfont
