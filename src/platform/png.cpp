// WritePng: 16-bit surface pixels to an 8-bit RGB PNG file through libpng, for screenshots. The
// image is encoded in memory and written whole by WriteOutputFile, so a failure leaves neither a
// partial file nor a damaged old one.
#include <png.h>

#include <csetjmp>
#include <vector>

#include "platform/display.h"
#include "platform/file.h"

namespace yorv::platform {
namespace {

// n-bit channel to 8 bits by repeating its top bits, so 0 stays 0 and the maximum becomes 255.
uint8_t expand5(unsigned v) { return (uint8_t)((v << 3) | (v >> 2)); }
uint8_t expand6(unsigned v) { return (uint8_t)((v << 2) | (v >> 4)); }
uint8_t expand4(unsigned v) { return (uint8_t)((v << 4) | v); }

void toRgb(const uint16_t* src, int width, PixelFormat fmt, uint8_t* out) {
  for (int x = 0; x < width; ++x, out += 3) {
    unsigned p = src[x];
    switch (fmt) {
      case PixelFormat::Rgb565:
        out[0] = expand5(p >> 11 & 31), out[1] = expand6(p >> 5 & 63), out[2] = expand5(p & 31);
        break;
      case PixelFormat::Argb1555: // the top bit is a mode mark, not alpha
        out[0] = expand5(p >> 10 & 31), out[1] = expand5(p >> 5 & 31), out[2] = expand5(p & 31);
        break;
      case PixelFormat::Rgb444:
        out[0] = expand4(p >> 8 & 15), out[1] = expand4(p >> 4 & 15), out[2] = expand4(p & 15);
        break;
    }
  }
}

// Failures reach the caller as false; libpng's own messages would only repeat that on stderr.
void quietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quietWarning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, png_size_t n) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}
void noFlush(png_structp) {}

// libpng reports errors by longjmp back into this frame. Everything it owns is trivially
// destructible and nothing set after setjmp is read after the jump, so the jump is safe; row is
// the caller's buffer of width * 3 bytes.
bool encode(std::string& out, const uint16_t* pixels, int width, int height, int pitch, PixelFormat fmt, uint8_t* row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, append, noFlush);
  png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    toRgb(pixels + (size_t)y * pitch, width, fmt, row);
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

} // namespace

bool WritePng(const std::string& path, const uint16_t* pixels, int width, int height, int pitch, PixelFormat fmt,
              std::string& error) {
  if (path.empty() || !pixels || width < 1 || height < 1 || pitch < width) {
    error = "cannot write " + path + ": no image";
    return false;
  }
  std::vector<uint8_t> row((size_t)width * 3);
  std::string png;
  if (!encode(png, pixels, width, height, pitch, fmt, row.data())) {
    error = "cannot write " + path + ": the PNG encoder refused the image";
    return false;
  }
  return WriteOutputFile(path, png, error);
}

} // namespace yorv::platform
