// The font file format ("YFNT" one-bit fonts, "YFNS" anti-aliased fonts; "YFNL" font lists are
// recognised and refused) and its reader into a font slot. All integers little-endian.
//
//   file                                                      glyph record
//   0       4       6       8    9    10                 end   0      4    5     6     7
//   +-------+-------+-------+----+----+-----------+-------+    +------+----+-----+-----+------+
//   | magic | count | flags | nw |rows| N glyph   |trailer|    | code |left|width|right| data |
//   | 4 B   | u16 N | u16   | u8 | u8 | records   | u16 ? |    | u32  | s8 | u8  | s8  |      |
//   +-------+-------+-------+----+----+-----------+-------+    +------+----+-----+-----+------+
//   trailer: present when flags bit 0 or 1 is set; its value    code: UCS-2, 65536 and above are
//   is not used; its presence sets own-control-glyphs.          skipped (data still consumed)
//
//   data, YFNT: rows x ((width + 31) / 32) u32 words, row after row, bit 31 leftmost; absent when
//               width is 0. Only the first word of a row is drawn (glyphs up to 32 pixels).
//   data, YFNS: u32 L, then L bytes of (run length, level) pairs covering rows x width pixels row
//               after row (a run may cross rows; length 0 = 256). Level 0 = text colour,
//               255 = background untouched, between = blend. Absent when width is 0.
//
// A later record for a code replaces that code's glyph.
#pragma once
#include <cstdint>
#include <span>

#include "gfx/fonts.h"

namespace yorv::gfx {

constexpr char kMagicBits[4] = {'Y', 'F', 'N', 'T'};
constexpr char kMagicSmooth[4] = {'Y', 'F', 'N', 'S'};
constexpr char kMagicList[4] = {'Y', 'F', 'N', 'L'};
constexpr int kFontHeaderSize = 10;
constexpr int kGlyphHeaderSize = 7;
constexpr int kTrailerFlags = 3;   // flags bits 0 and 1: a 2-byte trailer follows the glyphs

// What a read found; for "yorvfont info" and the tests.
struct FontFileInfo {
  int kind = kFontEmpty;  // kFontBits or kFontSmooth once the magic was accepted
  int count = 0;          // glyph count of the header
  int flags = 0;
  int nominalWidth = 0;
  int rows = 0;
  int glyphsRead = 0;     // records read whole (skipped codes included)
  bool trailer = false;
};

// Reads a font image into f. A wrong magic (YFNL included) leaves f untouched and returns 0; once
// the magic is accepted f is cleared first, and a short read returns 0 keeping the glyphs read so
// far. 1 when the whole file (trailer included) was read.
int ReadFontFile(FontSlot& f, std::span<const uint8_t> bytes, FontFileInfo* info = nullptr);

} // namespace yorv::gfx
