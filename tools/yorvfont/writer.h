// Turning a BDF font into our font files: YFNT (one bit per pixel), YFNS (anti-aliased levels
// from an n x n supersampled reading of the BDF bitmap), and the C table of a compiled-in font.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bdf.h"

namespace yorvfont {

struct WriteOptions {
  bool controlGlyphs = false; // write the trailer: codes 0..31 are drawn from the font
  int scale = 2;              // YFNS: BDF pixels per output pixel along each axis
};

// Glyphs with codes 0..65535 only; the header's glyph count is at most 65535.
std::vector<uint8_t> MakeYfnt(const BdfFont& font, const WriteOptions& opt);
std::vector<uint8_t> MakeYfns(const BdfFont& font, const WriteOptions& opt);
// Codes 0..255 as BuiltinGlyph initialisers in a cell of `rows` rows, the BDF cell moved up by
// `skip` rows (negative moves it down). Returns the text of the .inc file.
std::string MakeBuiltinTable(const BdfFont& font, int rows, int skip, const std::string& source);

} // namespace yorvfont
