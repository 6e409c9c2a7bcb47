// The three fonts compiled into the program (kind 1): slot 3 is 8 x 14, slot 4 is 8 x 12, slot 5
// is 6 x 10. The bitmaps come from the public-domain misc-fixed X11 fonts (8x13 and 6x10), turned
// into tables by "yorvfont inc". To regenerate (Debian packages xfonts-base and pcf2bdf):
//   zcat /usr/share/fonts/X11/misc/8x13.pcf.gz > 8x13.pcf && pcf2bdf -o 8x13.bdf 8x13.pcf
//   yorvfont inc 8x13.bdf 14 0 > font_8x14.inc; yorvfont inc 8x13.bdf 12 1 > font_8x12.inc
//   (6x10 likewise) yorvfont inc 6x10.bdf 10 0 > font_6x10.inc
#pragma once
#include "gfx/fonts.h"

namespace yorv::gfx {

constexpr int kBuiltinGlyphs = 256;

// Installs the compiled-in font of a slot into f; false when the slot has none.
bool InstallBuiltinFont(FontSlot& f, int slot);

} // namespace yorv::gfx
