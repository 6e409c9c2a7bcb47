// The compiled-in font tables and their installation into slots.
#include "gfx/font_builtin.h"

#include <span>

namespace yorv::gfx {

namespace {

struct BuiltinFont {
  int slot;
  int nominalWidth;
  int rows;
  std::span<const BuiltinGlyph, kBuiltinGlyphs> glyphs;
};

// misc-fixed 8x13 in a 14-row cell: the 13 rows, then one row of leading.
constexpr BuiltinGlyph kFont8x14[kBuiltinGlyphs] = {
#include "gfx/font_8x14.inc"
};
// misc-fixed 8x13 without its top row, which no glyph of codes 0..255 uses.
constexpr BuiltinGlyph kFont8x12[kBuiltinGlyphs] = {
#include "gfx/font_8x12.inc"
};
// misc-fixed 6x10 as it is.
constexpr BuiltinGlyph kFont6x10[kBuiltinGlyphs] = {
#include "gfx/font_6x10.inc"
};

constexpr BuiltinFont kFonts[] = {
    {3, 8, 14, kFont8x14},
    {4, 8, 12, kFont8x12},
    {5, 6, 10, kFont6x10},
};

} // namespace

bool InstallBuiltinFont(FontSlot& f, int slot) {
  for (const BuiltinFont& b : kFonts) {
    if (b.slot != slot) continue;
    f = FontSlot{};
    f.kind = kFontBuiltin;
    f.nominalWidth = b.nominalWidth;
    f.rows = b.rows;
    f.flat = b.glyphs.data();
    return true;
  }
  return false;
}

std::array<FontSlot, kFontSlots> BuiltinSlots() {
  std::array<FontSlot, kFontSlots> slots;
  for (const BuiltinFont& b : kFonts) InstallBuiltinFont(slots[(size_t)b.slot], b.slot);
  return slots;
}

} // namespace yorv::gfx
