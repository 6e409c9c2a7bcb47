// The image codecs of the Debian libraries: PNG through libpng and JPEG through libjpeg-turbo,
// decoded straight into 16-bit RGB565 pixels (plus 8-bit opacity for PNG) and JPEG encoded from
// them. Decoders check the image's size against a caller's pixel limit before they allocate, and
// answer damaged or hostile input with false and a message. Our own formats (BMP, the runtime's
// raw bitmaps) and drawing are in gfx/image.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace yorv::platform {

// Pixels as the decoders deliver them: RGB565 row-major; opacity 0..255 per pixel (255 opaque),
// left empty when every pixel is opaque.
struct DecodedPixels {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> rgb565;
  std::vector<uint8_t> opacity;
};

bool IsPng(std::span<const uint8_t> bytes);  // the 8-byte PNG signature
bool IsJpeg(std::span<const uint8_t> bytes); // the SOI marker FF D8 FF

// Decoders: false with a message when the data is damaged, truncated, or width x height passes
// maxPixels (checked before any pixel memory is taken).
bool DecodePng(std::span<const uint8_t> bytes, size_t maxPixels, DecodedPixels& out, std::string& error);
bool DecodeJpeg(std::span<const uint8_t> bytes, size_t maxPixels, DecodedPixels& out, std::string& error);

// Baseline JPEG of width x height RGB565 pixels at quality 1..100 (others are clamped).
bool EncodeJpeg(const uint16_t* rgb565, int width, int height, int quality, std::string& out, std::string& error);

} // namespace yorv::platform
