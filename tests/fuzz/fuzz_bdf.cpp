// Any bytes as a BDF font for yorvfont: the reader either refuses them or gives glyphs that every
// writer turns into a file the runtime's font reader takes whole (or a compiled-in table).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bdf.h"
#include "gfx/font_file.h"
#include "gfx/fonts.h"
#include "writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  yorvfont::BdfFont font;
  std::string err;
  if (!yorvfont::ParseBdf(text, font, err)) return 0;
  yorvfont::WriteOptions opt;
  opt.controlGlyphs = size % 2 == 1;
  opt.scale = (int)(size % 4) + 1;
  for (const auto& file : {yorvfont::MakeYfnt(font, opt), yorvfont::MakeYfns(font, opt)}) {
    yorv::gfx::FontSlot slot;
    if (yorv::gfx::ReadFontFile(slot, std::span(file.data(), file.size())) != 1) __builtin_trap();
  }
  yorvfont::MakeBuiltinTable(font, 16, (int)(size % 7) - 3, "fuzz.bdf");
  return 0;
}
