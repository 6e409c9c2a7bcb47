// The font file reader: a bounds-checked cursor over the bytes, the header, the glyph records
// into the slot's two-level table, and the trailer.
#include "gfx/font_file.h"

#include <cstring>

namespace yorv::gfx {

namespace {

// Reads little-endian fields; every read fails instead of passing the end.
struct Cursor {
  // The whole input; take hands out pointers into it and moves pos, which never passes b.size().
  std::span<const uint8_t> b;
  size_t pos = 0;

  bool take(size_t n, const uint8_t*& p) {
    // Comparing n with what is left, rather than pos + n with the size, cannot overflow. A failed
    // take leaves both pos and p unchanged.
    if (n > b.size() - pos) return false;
    p = b.data() + pos;
    pos += n;
    return true;
  }
  bool u8(uint32_t& v) {
    const uint8_t* p;
    if (!take(1, p)) return false;
    v = p[0];
    return true;
  }
  bool u16(uint32_t& v) {
    const uint8_t* p;
    if (!take(2, p)) return false;
    // Low byte first: the bytes 0x34 0x12 read as 0x1234.
    v = (uint32_t)p[0] | (uint32_t)p[1] << 8;
    return true;
  }
  bool u32(uint32_t& v) {
    const uint8_t* p;
    if (!take(4, p)) return false;
    v = (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
    return true;
  }
};

// Pages are made on first use, so a font whose codes all lie below 256 allocates only page 0. Code
// 0x0141 lands in page 1, entry 0x41. Callers keep code within kMaxCode so the page index stays
// below 256.
void store(FontSlot& f, uint32_t code, std::unique_ptr<Glyph> g) {
  auto& page = (*f.table)[code >> 8];
  if (!page) page = std::make_unique<GlyphPage>();
  (*page)[code & 255] = std::move(g);
}

// One glyph record; false on a short read.
bool readGlyph(Cursor& in, FontSlot& f) {
  uint32_t code, left, width, right;
  if (!in.u32(code) || !in.u8(left) || !in.u8(width) || !in.u8(right)) return false;
  auto g = std::make_unique<Glyph>();
  // The bearing bytes are signed: 0xFF becomes -1.
  g->left = (int8_t)left;
  g->right = (int8_t)right;
  g->width = (int)width;
  if (width > 0) {
    const uint8_t* p;
    if (f.kind == kFontBits) {
      // Each row takes whole 32-bit words: width 40 with 14 rows needs 14 * 2 = 28 words, 112
      // bytes.
      size_t words = (size_t)f.rows * ((width + 31) / 32);
      if (!in.take(words * 4, p)) return false;
      g->bits.resize(words);
      for (size_t i = 0; i < words; ++i)
        g->bits[i] = (uint32_t)p[4 * i] | (uint32_t)p[4 * i + 1] << 8 | (uint32_t)p[4 * i + 2] << 16 |
                     (uint32_t)p[4 * i + 3] << 24;
    } else {
      uint32_t len;
      // The run block is copied as it stands; nothing here checks that its pairs cover rows x
      // width pixels.
      if (!in.u32(len) || !in.take(len, p)) return false;
      g->runs.assign(p, p + len);
    }
  }
  // A code above kMaxCode has already consumed its data, so the next record starts in the right
  // place. It counts as read but is dropped.
  if (code <= (uint32_t)kMaxCode) store(f, code, std::move(g));
  return true;
}

} // namespace

int ReadFontFile(FontSlot& f, std::span<const uint8_t> bytes, FontFileInfo* info) {
  FontFileInfo local;
  FontFileInfo& fi = info ? *info : local;
  fi = {};
  Cursor in{bytes};
  const uint8_t* magic;
  if (!in.take(4, magic)) return 0;
  int kind = std::memcmp(magic, kMagicBits, 4) == 0 ? kFontBits : std::memcmp(magic, kMagicSmooth, 4) == 0 ? kFontSmooth : 0;
  if (!kind) return 0; // YFNL and anything else: the slot stays as it was

  // Clearing before the header is read means a file cut inside the header leaves f with
  // nominalWidth 0, which SlotHasGlyphs treats as no font.
  f = FontSlot{};
  fi.kind = kind;
  uint32_t count, flags, nominal, rows;
  if (!in.u16(count) || !in.u16(flags) || !in.u8(nominal) || !in.u8(rows)) return 0;
  fi.count = (int)count;
  fi.flags = (int)flags;
  fi.nominalWidth = (int)nominal;
  fi.rows = (int)rows;
  f.kind = kind;
  f.nominalWidth = (int)nominal;
  f.rows = (int)rows;
  // The table exists even when count is 0.
  f.table = std::make_unique<GlyphTable>();
  for (uint32_t i = 0; i < count; ++i) {
    if (!readGlyph(in, f)) return 0;
    ++fi.glyphsRead;
  }
  if (flags & kTrailerFlags) {
    uint32_t trailer;
    // Only the trailer's presence matters. A file whose flags promise a trailer but which ends
    // after the glyphs returns 0, with fi.trailer false and ownControlGlyphs unset.
    if (!in.u16(trailer)) return 0;
    fi.trailer = true;
    f.ownControlGlyphs = true;
  }
  return 1;
}

} // namespace yorv::gfx
