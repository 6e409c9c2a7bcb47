// Any bytes as a font file and as an icon file, then every stored glyph and the bytes as text
// drawn near each edge of a small surface: no read past the file, no write past the surface.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "gfx/font_file.h"
#include "gfx/fonts.h"
#include "gfx/icons.h"
#include "gfx/surface.h"
#include "gfx/text.h"
#include "host/context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yorv;
  static AppContext* c = [] {
    AppContext* ctx = CreateContext();
    gfx::CreateSurface(*ctx, 40, 30);
    return ctx;
  }();
  std::span<const uint8_t> bytes(data, size);
  constexpr int kSlot = 7;
  gfx::FreeSlot(*c, kSlot);
  gfx::LoadFontBytes(*c, bytes, kSlot);
  gfx::LoadIconBytes(*c, bytes, kSlot, 9);
  c->fonts.slots[kSlot].verticalOffset = size % 7 - 3;
  const int kPlaces[][2] = {{0, 0}, {-5, 3}, {35, 25}, {20, -4}, {38, 29}};
  const gfx::FontSlot& f = c->fonts.slots[kSlot];
  if (f.table)
    for (int page = 0; page < gfx::kGlyphPages; ++page) {
      if (!(*f.table)[(size_t)page]) continue;
      for (int i = 0; i < 256; ++i)
        if ((*(*f.table)[(size_t)page])[(size_t)i])
          for (auto& p : kPlaces)
            for (int style : {0, gfx::kTextInverse | gfx::kTextBold, (int)gfx::kTextUnderline})
              gfx::DrawChar(*c, p[0], p[1], page << 8 | i, style, kSlot, 0, 40);
    }
  std::string_view text(reinterpret_cast<const char*>(data), size);
  gfx::TextOutBuiltin(*c, 3, 3, text, 0, 0, kSlot, 30, 20, 1, 1, 0);
  std::string rest;
  gfx::TextOutClipBuiltin(*c, -2, 2, text, gfx::kTextBold, 0x1234, kSlot, 2, 30, rest);
  gfx::GetTextHeightBuiltin(*c, text, kSlot, 17, 1, 0);
  return 0;
}
