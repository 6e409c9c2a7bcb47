// Reading BDF bitmap fonts (the X11 text format) into glyph cells: each glyph's bits placed in a
// box of the font's ascent + descent rows, with its bearings and advance. Only what yorvfont
// needs: ENCODING, DWIDTH, BBX, BITMAP and the font's ascent, descent and bounding box.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace yorvfont {

struct BdfGlyph {
  int code = -1;                  // ENCODING; -1 when the font gives none
  int advance = 0;                // DWIDTH x
  int left = 0;                   // BBX x offset: left bearing
  int width = 0;                  // BBX width
  int top = 0;                    // row of the glyph's first bitmap row in the font's cell
  int height = 0;                 // BBX height
  std::vector<std::vector<bool>> bits; // height rows of width pixels
  bool at(int x, int row) const { // row of the font cell (0 = top), x from the bitmap's left edge
    int r = row - top;
    return r >= 0 && r < height && x >= 0 && x < width && bits[(size_t)r][(size_t)x];
  }
};

struct BdfFont {
  int ascent = 0, descent = 0;
  int boxWidth = 0;               // FONTBOUNDINGBOX width
  std::vector<BdfGlyph> glyphs;
  int rows() const { return ascent + descent; }
};

// Reads the file; false with a message in err on anything it cannot use.
bool ReadBdf(const std::string& path, BdfFont& font, std::string& err);

} // namespace yorvfont
