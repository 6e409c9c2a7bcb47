// The bitmap reader and writers. The reader takes every field from the span with a bounds check,
// refuses a size beyond kMaxImagePixels before allocating, and checks that the rows and the
// palette lie inside the file, so damaged files fail with a message instead of reading past it.
#include "gfx/bmp.h"

#include <bit>
#include <cstring>

namespace yorv::gfx {

namespace {

constexpr size_t kFileHeader = 14;
constexpr uint32_t kCoreHeader = 12;  // BITMAPCOREHEADER: 16-bit sizes, 3-byte palette entries
constexpr uint32_t kInfoHeader = 40;  // BITMAPINFOHEADER
constexpr uint32_t kMaskedHeader = 56; // from here the header holds the red..alpha masks itself
constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6; // compression codes

uint32_t u16(std::span<const uint8_t> b, size_t at) { return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8; }
uint32_t u32(std::span<const uint8_t> b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

void put16(std::string& s, uint32_t v) {
  s.push_back((char)(v & 0xFF));
  s.push_back((char)(v >> 8 & 0xFF));
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

uint16_t pack(unsigned r, unsigned g, unsigned b) { return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | b >> 3); }

// One channel of a bit-field pixel scaled to 8 bits; an empty mask reads 0.
struct Channel {
  uint32_t mask = 0;
  int shift = 0, bits = 0;
  explicit Channel(uint32_t m = 0) : mask(m) {
    if (!m) return;
    shift = std::countr_zero(m);
    bits = std::popcount(m >> shift);
    if (bits > 8) shift += bits - 8, bits = 8; // keep the top 8 bits of a wide field
  }
  unsigned get(uint32_t v) const {
    if (!mask) return 0;
    unsigned x = (v >> shift) & ((1u << bits) - 1);
    return bits == 8 ? x : x * 255u / ((1u << bits) - 1);
  }
};

struct Layout {
  int64_t width = 0, height = 0; // height > 0
  bool topDown = false;
  int bpp = 0;
  bool rle = false;              // run-length coded (RLE8 or RLE4): rows bottom-up, no stride
  size_t dataOffset = 0, stride = 0;
  std::vector<uint16_t> palette; // packed colours of the indexed formats
  Channel r, g, b, a;
};

bool fail(std::string& error, const char* what) {
  error = std::string("bad BMP: ") + what;
  return false;
}

bool readLayout(std::span<const uint8_t> in, Layout& l, std::string& error) {
  if (in.size() < kFileHeader + 4) return fail(error, "truncated header");
  l.dataOffset = u32(in, 10);
  const uint32_t hsize = u32(in, kFileHeader);
  if (hsize != kCoreHeader && hsize < kInfoHeader) return fail(error, "unknown header size");
  if (hsize > in.size() - kFileHeader) return fail(error, "truncated header");
  const size_t h0 = kFileHeader;
  uint32_t compression = kRgb, coloursUsed = 0;
  size_t paletteAt = h0 + hsize, entry = 4;
  if (hsize == kCoreHeader) {
    l.width = u16(in, h0 + 4);
    l.height = u16(in, h0 + 6);
    l.bpp = (int)u16(in, h0 + 10);
    entry = 3;
  } else {
    l.width = (int32_t)u32(in, h0 + 4);
    l.height = (int32_t)u32(in, h0 + 8);
    l.bpp = (int)u16(in, h0 + 14);
    compression = u32(in, h0 + 16);
    coloursUsed = u32(in, h0 + 32);
  }
  if (l.height < 0) l.height = -l.height, l.topDown = true;
  if (l.width <= 0 || l.height <= 0) return fail(error, "empty image");
  if ((size_t)l.width > kMaxImagePixels / (size_t)l.height) return fail(error, "image too large");
  switch (l.bpp) {
  case 1: case 4: case 8: case 16: case 24: case 32: break;
  default: return fail(error, "unsupported bits per pixel");
  }
  if (compression == kBitFields || compression == kAlphaBitFields) {
    if (l.bpp != 16 && l.bpp != 32) return fail(error, "bit fields need 16 or 32 bits per pixel");
    size_t masks = hsize >= kMaskedHeader ? h0 + kInfoHeader : h0 + hsize; // after a 40-byte header
    size_t count = compression == kAlphaBitFields || hsize >= kMaskedHeader ? 4 : 3;
    if (masks + 4 * count > in.size()) return fail(error, "truncated masks");
    l.r = Channel(u32(in, masks));
    l.g = Channel(u32(in, masks + 4));
    l.b = Channel(u32(in, masks + 8));
    if (count == 4) l.a = Channel(u32(in, masks + 12));
    if (hsize < kMaskedHeader) paletteAt = masks + 4 * count;
  } else if (compression == kRle8 || compression == kRle4) {
    if (l.bpp != (compression == kRle8 ? 8 : 4) || l.topDown) return fail(error, "bad run-length coding");
    l.rle = true;
  } else if (compression != kRgb) {
    return fail(error, "unsupported compression");
  } else if (l.bpp == 16) {
    l.r = Channel(0x7C00), l.g = Channel(0x03E0), l.b = Channel(0x001F);
  } else if (l.bpp == 32) {
    l.r = Channel(0xFF0000), l.g = Channel(0xFF00), l.b = Channel(0xFF);
  }
  if (l.bpp <= 8) {
    const size_t most = size_t{1} << l.bpp;
    size_t n = coloursUsed ? coloursUsed : most;
    if (n > most) return fail(error, "palette larger than the pixel depth allows");
    if (paletteAt > in.size() || n > (in.size() - paletteAt) / entry) return fail(error, "truncated palette");
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* e = &in[paletteAt + i * entry];
      l.palette.push_back(pack(e[2], e[1], e[0]));
    }
  }
  l.stride = ((size_t)l.width * (size_t)l.bpp + 31) / 32 * 4;
  if (l.rle) return l.dataOffset <= in.size() || fail(error, "truncated pixel data");
  if (l.dataOffset > in.size() || (size_t)l.height > (in.size() - l.dataOffset) / l.stride)
    return fail(error, "truncated pixel data");
  return true;
}

// Decodes one row; false when an index passes the palette.
bool readRow(const Layout& l, const uint8_t* row, uint16_t* px, uint8_t* alpha, bool& translucent) {
  const size_t w = (size_t)l.width;
  if (l.bpp <= 8) {
    const unsigned perByte = 8 / (unsigned)l.bpp, mask = (1u << l.bpp) - 1;
    for (size_t x = 0; x < w; ++x) {
      unsigned shift = 8 - (unsigned)l.bpp * (unsigned)(x % perByte + 1);
      unsigned idx = row[x / perByte] >> shift & mask;
      if (idx >= l.palette.size()) return false;
      px[x] = l.palette[idx];
    }
    return true;
  }
  for (size_t x = 0; x < w; ++x) {
    uint32_t v;
    switch (l.bpp) {
    case 16: v = (uint32_t)row[2 * x] | (uint32_t)row[2 * x + 1] << 8; break;
    case 24: px[x] = pack(row[3 * x + 2], row[3 * x + 1], row[3 * x]); continue;
    default: v = (uint32_t)row[4 * x] | (uint32_t)row[4 * x + 1] << 8 | (uint32_t)row[4 * x + 2] << 16 | (uint32_t)row[4 * x + 3] << 24;
    }
    px[x] = pack(l.r.get(v), l.g.get(v), l.b.get(v));
    if (l.a.mask) {
      alpha[x] = (uint8_t)l.a.get(v);
      translucent = translucent || alpha[x] != 255;
    }
  }
  return true;
}

// Run-length coded rows, bottom row first. A pair (n > 0, v) repeats v (RLE4: its two nibbles
// in turn) n times; (0, 0) ends the row, (0, 1) the picture, (0, 2, dx, dy) moves, and (0, n > 2)
// is followed by n literal indexes, padded to an even byte count. Pixels never written take
// palette colour 0; runs past the right edge are cut. False for an index beyond the palette or
// a code that runs past the data.
bool readRle(const Layout& l, std::span<const uint8_t> data, Image& img) {
  const bool four = l.bpp == 4;
  std::fill(img.pixels.begin(), img.pixels.end(), l.palette.empty() ? 0 : l.palette[0]);
  int64_t x = 0, y = 0; // y counts rows from the bottom
  auto put = [&](unsigned idx) {
    if (idx >= l.palette.size()) return false;
    if (x < l.width && y < l.height) img.pixels[(size_t)(l.height - 1 - y) * (size_t)l.width + (size_t)x] = l.palette[idx];
    ++x;
    return true;
  };
  size_t at = 0;
  while (at + 2 <= data.size() && y < l.height) {
    const unsigned n = data[at], v = data[at + 1];
    at += 2;
    if (n > 0) {
      for (unsigned i = 0; i < n && x < l.width; ++i)
        if (!put(four ? (i % 2 ? v & 15 : v >> 4) : v)) return false;
      continue;
    }
    if (v == 0) {
      x = 0, ++y;
    } else if (v == 1) {
      return true;
    } else if (v == 2) {
      if (at + 2 > data.size()) return false;
      x += data[at], y += data[at + 1];
      at += 2;
    } else {
      const size_t bytes = four ? (v + 1) / 2 : v;
      if (bytes > data.size() - at) return false;
      for (unsigned i = 0; i < v; ++i) {
        const unsigned idx = four ? (i % 2 ? data[at + i / 2] & 15 : data[at + i / 2] >> 4) : data[at + i];
        if (x < l.width && !put(idx)) return false;
      }
      at += bytes + (bytes & 1);
    }
  }
  return true; // a picture that ends without its end code keeps what it drew
}

} // namespace

bool IsBmp(std::span<const uint8_t> bytes) { return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M'; }

bool DecodeBmp(std::span<const uint8_t> in, Image& out, std::string& error) {
  Layout l;
  if (!IsBmp(in)) return fail(error, "no BM signature");
  if (!readLayout(in, l, error)) return false;
  const size_t w = (size_t)l.width, h = (size_t)l.height;
  Image img;
  img.width = (int)w;
  img.height = (int)h;
  img.pixels.resize(w * h);
  if (l.a.mask) img.alpha.resize(w * h);
  bool translucent = false;
  if (l.rle) {
    if (!readRle(l, in.subspan(l.dataOffset), img)) return fail(error, "bad run-length data");
    out = std::move(img);
    return true;
  }
  for (size_t y = 0; y < h; ++y) {
    const uint8_t* row = &in[l.dataOffset + y * l.stride];
    size_t dest = l.topDown ? y : h - 1 - y;
    if (!readRow(l, row, &img.pixels[dest * w], l.a.mask ? &img.alpha[dest * w] : nullptr, translucent))
      return fail(error, "colour index beyond the palette");
  }
  if (!translucent) img.alpha.clear();
  out = std::move(img);
  return true;
}

namespace {

constexpr uint32_t kHeaders = kFileHeader + kInfoHeader; // 54

std::string headers(int width, int height, int bpp, uint32_t dataOffset, uint32_t imageSize) {
  std::string s = "BM";
  put32(s, dataOffset + imageSize);
  put32(s, 0); // two reserved words
  put32(s, dataOffset);
  put32(s, kInfoHeader);
  put32(s, (uint32_t)width);
  put32(s, (uint32_t)height);
  put16(s, 1);
  put16(s, (uint32_t)bpp);
  for (uint32_t v : {kRgb, imageSize, 0u, 0u, 0u, 0u}) put32(s, v);
  return s;
}

void rgb8(uint16_t p, unsigned& r, unsigned& g, unsigned& b) {
  r = (p >> 11 & 31) << 3 | (p >> 13 & 7);
  g = (p >> 5 & 63) << 2 | (p >> 9 & 3);
  b = (p & 31) << 3 | (p >> 2 & 7);
}

} // namespace

std::string EncodeBmp24(const uint16_t* px, int width, int height) {
  const uint32_t stride = ((uint32_t)width * 3 + 3) & ~3u;
  std::string s = headers(width, height, 24, kHeaders, stride * (uint32_t)height);
  for (int y = height - 1; y >= 0; --y) {
    const uint16_t* row = px + (size_t)y * width;
    for (int x = 0; x < width; ++x) {
      unsigned r, g, b;
      rgb8(row[x], r, g, b);
      s.push_back((char)b), s.push_back((char)g), s.push_back((char)r);
    }
    s.append(stride - (uint32_t)width * 3, '\0');
  }
  return s;
}

std::string EncodeBmp1(const uint16_t* px, int width, int height) {
  const uint32_t bytes = ((uint32_t)width + 7) / 8, stride = (bytes + 3) & ~3u;
  constexpr uint32_t kPalette = 8; // two BGRx entries
  std::string s = headers(width, height, 1, kHeaders + kPalette, stride * (uint32_t)height);
  put32(s, 0x000000);
  put32(s, 0xFFFFFF);
  for (int y = height - 1; y >= 0; --y) {
    const uint16_t* row = px + (size_t)y * width;
    for (uint32_t i = 0; i < bytes; ++i) {
      unsigned byte = 0;
      for (unsigned bit = 0; bit < 8; ++bit) {
        size_t x = i * 8 + bit;
        unsigned one = 1;
        if (x < (size_t)width) {
          unsigned r, g, b;
          rgb8(row[x], r, g, b);
          one = (r + g + b) / 3 > 0;
        }
        byte |= one << (7 - bit);
      }
      s.push_back((char)byte);
    }
    s.append(stride - bytes, '\0');
  }
  return s;
}

} // namespace yorv::gfx
