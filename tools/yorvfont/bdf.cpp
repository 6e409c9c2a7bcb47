// BDF reading: a line scanner over the file, one glyph record per STARTCHAR ... ENDCHAR.
#include "bdf.h"

#include <sstream>

#include "platform/file.h"

namespace yorvfont {

namespace {

constexpr int kMaxGlyphSide = 256; // larger boxes are not bitmap fonts we can use

bool hexRow(const std::string& hex, int width, std::vector<bool>& row) {
  row.assign((size_t)width, false);
  for (int x = 0; x < width; ++x) {
    size_t digit = (size_t)x / 4;
    if (digit >= hex.size()) return false;
    char ch = hex[digit];
    int v = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
    if (v < 0) return false;
    row[(size_t)x] = (v >> (3 - x % 4)) & 1;
  }
  return true;
}

} // namespace

bool ReadBdf(const std::string& path, BdfFont& font, std::string& err) {
  std::string text;
  if (!yorv::platform::ReadFile(path, text, err)) return false;
  std::istringstream in(text);
  std::string line;
  BdfGlyph g;
  bool inChar = false;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream ls(line);
    std::string key;
    ls >> key;
    if (key == "FONT_ASCENT") {
      ls >> font.ascent;
    } else if (key == "FONT_DESCENT") {
      ls >> font.descent;
    } else if (key == "FONTBOUNDINGBOX") {
      ls >> font.boxWidth;
    } else if (key == "STARTCHAR") {
      g = BdfGlyph{};
      inChar = true;
    } else if (inChar && key == "ENCODING") {
      ls >> g.code;
    } else if (inChar && key == "DWIDTH") {
      ls >> g.advance;
    } else if (inChar && key == "BBX") {
      int yoff = 0;
      ls >> g.width >> g.height >> g.left >> yoff;
      if (g.width < 0 || g.height < 0 || g.width > kMaxGlyphSide || g.height > kMaxGlyphSide) {
        err = "line " + std::to_string(lineNo) + ": glyph box out of range";
        return false;
      }
      g.top = font.ascent - (yoff + g.height);
    } else if (inChar && key == "BITMAP") {
      for (int r = 0; r < g.height; ++r) {
        if (!std::getline(in, line)) {
          err = "bitmap cut short";
          return false;
        }
        ++lineNo;
        std::vector<bool> row;
        if (!hexRow(line, g.width, row)) {
          err = "line " + std::to_string(lineNo) + ": bitmap row too short";
          return false;
        }
        g.bits.push_back(row);
      }
    } else if (key == "ENDCHAR") {
      inChar = false;
      if (g.code >= 0) font.glyphs.push_back(g);
    }
  }
  if (font.rows() <= 0 || font.rows() > 255) {
    err = "font ascent + descent must be 1..255";
    return false;
  }
  return true;
}

} // namespace yorvfont
