// The image decoder's front (format sniffing and the runtime's raw bitmaps), scaling, and the
// clipped draw of a decoded image onto a surface. It stands on the platform layer alone, so the
// image fuzz targets build without the host; files by name: image_file.cpp.
#include "gfx/image.h"

#include <algorithm>
#include <cctype>

#include "gfx/bmp.h"
#include "platform/image_codec.h"

namespace yorv::gfx {

namespace {

// Width and height, two little-endian u16 values, before the pixels.
constexpr size_t kBinHeader = 4;

// Compares the tail character by character through tolower, so ".BIN" matches ".bin".
bool endsWithIgnoringCase(std::string_view s, std::string_view tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower((unsigned char)s[s.size() - tail.size() + i]) != std::tolower((unsigned char)tail[i])) return false;
  return true;
}

bool decodeBin(std::span<const uint8_t> in, Image& out, std::string& error) {
  if (in.size() < kBinHeader) {
    error = "bad runtime bitmap: truncated header";
    return false;
  }
  const int w = in[0] | in[1] << 8, h = in[2] | in[3] << 8;
  // Sides of 1..4000 keep w * h at most 16,000,000, which the size_t product below holds.
  if (w < 1 || h < 1 || w > kMaxBinSide || h > kMaxBinSide) {
    error = "bad runtime bitmap: size " + std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  const size_t n = (size_t)w * (size_t)h;
  // Compared by division, so the byte count needs no multiplication. For example, 16 x 8 needs 256
  // bytes after the header; extra bytes are ignored, and on failure out is left as it was.
  if ((in.size() - kBinHeader) / 2 < n) {
    error = "bad runtime bitmap: truncated pixels";
    return false;
  }
  out.width = w;
  out.height = h;
  // Runtime bitmaps carry no opacity, so alpha left from an earlier image is cleared to make this
  // one draw opaque.
  out.alpha.clear();
  out.pixels.resize(n);
  for (size_t i = 0; i < n; ++i) out.pixels[i] = (uint16_t)(in[kBinHeader + 2 * i] | in[kBinHeader + 2 * i + 1] << 8);
  return true;
}

bool fromCodec(bool ok, platform::DecodedPixels& d, Image& out) {
  // On failure out is left unchanged. On success the codec's buffers are moved in rather than
  // copied.
  if (!ok) return false;
  out.width = d.width;
  out.height = d.height;
  out.pixels = std::move(d.rgb565);
  out.alpha = std::move(d.opacity);
  return true;
}

// Blends an RGB565 pixel over another by opacity 0..255, at the surface's depth.
uint16_t over(int bits, uint16_t colour, uint16_t old, unsigned opacity) {
  // Opacity 255 gives weight 0, which keeps the new colour, and opacity 0 gives kAlphaMax, which
  // keeps the old pixel.
  return Blend(bits, colour, old, (int)((255 - opacity) * kAlphaMax / 255));
}

} // namespace

uint16_t FromRgb565(uint16_t p, int bits) {
  // For 15 bits, red moves down one bit, green keeps its top five bits, blue stays and bit 15 is
  // set; 0xFFFF maps to 0xFFFF.
  if (bits != 15) return p;
  return (uint16_t)(0x8000 | (p >> 1 & 0x7FE0) | (p & 0x1F));
}

uint16_t ToRgb565(uint16_t p, int bits) {
  // The reverse conversion. Red and green move up one bit, and green's top bit (bit 9) fills its
  // missing low bit, so 31 widens to 63 and 0 stays 0. Bit 15 is dropped.
  if (bits != 15) return p;
  return (uint16_t)((p & 0x7FE0) << 1 | (p & 0x200) >> 4 | (p & 0x1F));
}

bool DecodeImage(std::span<const uint8_t> bytes, Image& out, std::string& error) {
  platform::DecodedPixels d;
  // Formats are sniffed in the order BMP, PNG, JPEG. The PNG and JPEG decoders get kMaxImagePixels
  // as their limit.
  if (IsBmp(bytes)) return DecodeBmp(bytes, out, error);
  if (platform::IsPng(bytes)) return fromCodec(platform::DecodePng(bytes, kMaxImagePixels, d, error), d, out);
  if (platform::IsJpeg(bytes)) return fromCodec(platform::DecodeJpeg(bytes, kMaxImagePixels, d, error), d, out);
  error = "unknown image format";
  return false;
}

bool DecodeImageNamed(std::string_view name, std::span<const uint8_t> bytes, Image& out, std::string& error) {
  // Names ending in .bin bypass sniffing, since decodeBin checks no signature. Every other name is
  // decoded by content.
  if (endsWithIgnoringCase(name, ".bin")) return decodeBin(bytes, out, error);
  return DecodeImage(bytes, out, error);
}

Image ScaleImage(const Image& img, int w, int h) {
  Image out;
  out.width = w, out.height = h;
  out.pixels.resize((size_t)w * h);
  if (!img.alpha.empty()) out.alpha.resize((size_t)w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Picks source cell floor(y * srcH / h) by floor(x * srcW / w), computed in 64 bits. A
      // 4-wide image scaled to 2 wide reads columns 0 and 2.
      size_t from = (size_t)((int64_t)y * img.height / h) * (size_t)img.width + (size_t)((int64_t)x * img.width / w);
      out.pixels[(size_t)y * w + x] = img.pixels[from];
      if (!img.alpha.empty()) out.alpha[(size_t)y * w + x] = img.alpha[from];
    }
  return out;
}

void DrawImage(const Surface& s, const Image& img, int x, int y, int key) {
  int64_t x0 = x, y0 = y, x1 = (int64_t)x + img.width, y1 = (int64_t)y + img.height;
  // A pixel count that disagrees with width x height draws nothing.
  if (img.pixels.size() != (size_t)img.width * (size_t)img.height || !ClipBox(s, x0, y0, x1, y1)) return;
  const bool alpha = !img.alpha.empty();
  for (int64_t py = y0; py < y1; ++py) {
    // Offsets into the source by however far clipping moved the top and left edges.
    const size_t from = (size_t)(py - y) * (size_t)img.width + (size_t)(x0 - x);
    const uint16_t* src = &img.pixels[from];
    const uint8_t* op = alpha ? &img.alpha[from] : nullptr;
    uint16_t* dst = PixelAt(s, (int)x0, (int)py);
    const int n = (int)(x1 - x0);
    // A straight copy is used only when no per-pixel work is needed: no opacity, no key, and a
    // 16-bit surface that takes RGB565 as it is.
    if (!alpha && key == kNoKey && s.bits != 15) {
      std::copy(src, src + n, dst);
      continue;
    }
    for (int i = 0; i < n; ++i) {
      // The key is compared with the raw RGB565 value, before conversion to the surface packing.
      if (src[i] == key || (op && op[i] == 0)) continue;
      const uint16_t p = FromRgb565(src[i], s.bits);
      dst[i] = op && op[i] != 255 ? over(s.bits, p, dst[i], op[i]) : p;
    }
  }
}

void DrawImageScaled(const Surface& s, const Image& img, int x, int y, int w, int h, int key, int fade) {
  int64_t x0 = x, y0 = y, x1 = (int64_t)x + w, y1 = (int64_t)y + h;
  if (w <= 0 || h <= 0 || img.width <= 0 || img.height <= 0 ||
      img.pixels.size() != (size_t)img.width * (size_t)img.height || !ClipBox(s, x0, y0, x1, y1))
    return;
  fade = NormAlpha(fade);
  const bool alpha = !img.alpha.empty();
  for (int64_t py = y0; py < y1; ++py) {
    // The source row is taken from the distance to the unclipped top, so clipping does not shift
    // the picture.
    const size_t row = (size_t)((py - y) * img.height / h) * (size_t)img.width;
    uint16_t* dst = PixelAt(s, 0, (int)py);
    for (int64_t px = x0; px < x1; ++px) {
      const size_t i = row + (size_t)((px - x) * img.width / w);
      if (img.pixels[i] == key || (alpha && img.alpha[i] == 0)) continue;
      // The picture's own opacity, then the fade on top of it (both as weights of the old pixel).
      const int weight = alpha ? (int)((255 - img.alpha[i]) * kAlphaMax / 255) : 0;
      // This is the combined weight of the old pixel. Fade takes its share of what the opacity
      // leaves, so a fully opaque pixel gets fade itself.
      const int old = weight + (kAlphaMax - weight) * fade / kAlphaMax;
      const uint16_t p = FromRgb565(img.pixels[i], s.bits);
      // A weight of 0 writes the converted pixel without blending.
      dst[px] = old ? Blend(s.bits, p, dst[px], old) : p;
    }
  }
}

} // namespace yorv::gfx
