// DecodePng: libpng's simplified reader turns every PNG colour type, depth and transparency
// chunk into 8-bit RGBA, which is then packed to RGB565 and an opacity plane. The header is read
// first, so a hostile size is refused before the pixel buffer is taken.
#include <png.h>

#include <cstring>

#include "platform/image_codec.h"

namespace yorv::platform {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Frees libpng's state on every way out.
struct PngImage {
  png_image img{};
  PngImage() { img.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&img); }
};

} // namespace

bool IsPng(std::span<const uint8_t> bytes) {
  return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

bool DecodePng(std::span<const uint8_t> bytes, size_t maxPixels, DecodedPixels& out, std::string& error) {
  PngImage p;
  if (!png_image_begin_read_from_memory(&p.img, bytes.data(), bytes.size())) {
    error = std::string("bad PNG: ") + p.img.message;
    return false;
  }
  const size_t w = p.img.width, h = p.img.height;
  if (w == 0 || h == 0 || w > maxPixels / h) {
    error = "PNG too large: " + std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  p.img.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(w * h * 4);
  if (!png_image_finish_read(&p.img, nullptr, rgba.data(), 0, nullptr)) {
    error = std::string("bad PNG: ") + p.img.message;
    return false;
  }
  out.width = (int)w;
  out.height = (int)h;
  out.rgb565.resize(w * h);
  out.opacity.resize(w * h);
  bool opaque = true;
  for (size_t i = 0; i < w * h; ++i) {
    const uint8_t* q = &rgba[i * 4];
    out.rgb565[i] = (uint16_t)((q[0] >> 3) << 11 | (q[1] >> 2) << 5 | q[2] >> 3);
    out.opacity[i] = q[3];
    opaque = opaque && q[3] == 255;
  }
  if (opaque) out.opacity.clear();
  return true;
}

} // namespace yorv::platform
