// DecodeJpeg and EncodeJpeg over libjpeg-turbo. Decoding asks the library for RGBX rows and packs
// them to RGB565 here: the library's own RGB565 output has no SIMD colour conversion and costs
// about 40 % more instructions than RGBX rows plus our packing (bench/image). The library
// reports errors by longjmp back into the frame that called it; nothing there that owns memory is
// created after the setjmp, and the library's state is destroyed on both ways out.
// jpeglib.h uses size_t and FILE without including their headers.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>

#include "platform/image_codec.h"

namespace yorv::platform {

namespace {

constexpr int kMaxScans = 256;           // progressive files with more scans are hostile (each is a pass)
constexpr long kMaxLibraryMemory = 64L << 20; // the library's own working memory

struct ErrorJump {
  jpeg_error_mgr mgr;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<ErrorJump*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  longjmp(e->jump, 1);
}
void quiet(j_common_ptr, int) {} // warnings (a corrupt byte here and there) do not stop the decode

// Stops a progressive file that keeps adding scans.
void limitScans(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (cinfo->is_decompressor && d->input_scan_number > kMaxScans) {
    auto* e = reinterpret_cast<ErrorJump*>(cinfo->err);
    std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxScans);
    longjmp(e->jump, 1);
  }
}

void initErrors(ErrorJump& e) {
  jpeg_std_error(&e.mgr);
  e.mgr.error_exit = onError;
  e.mgr.emit_message = quiet;
  e.message[0] = 0;
}

// One RGBX pixel is R | G << 8 | B << 16 read little-endian; the shifts move the top 5, 6 and 5
// bits of the three into place. The pointers do not alias, which lets the compiler vectorise.
void packRow(const uint32_t* __restrict rgbx, uint16_t* __restrict out, size_t w) {
  for (size_t x = 0; x < w; ++x) {
    const uint32_t v = rgbx[x];
    out[x] = (uint16_t)((v << 8 & 0xF800) | (v >> 5 & 0x07E0) | (v >> 19 & 0x001F));
  }
}

// The body of DecodeJpeg once the error jump is armed; returns false for a size beyond the limit.
// row is the caller's (it must outlive a jump out of here).
bool decodeArmed(jpeg_decompress_struct& d, std::span<const uint8_t> bytes, size_t maxPixels, DecodedPixels& out,
                 std::vector<uint32_t>& row, std::string& error) {
  jpeg_mem_src(&d, bytes.data(), (unsigned long)bytes.size());
  jpeg_read_header(&d, TRUE);
  const size_t w = d.image_width, h = d.image_height;
  if (w == 0 || h == 0 || w > maxPixels / h) {
    error = "JPEG too large: " + std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  d.out_color_space = JCS_EXT_RGBX;
  jpeg_start_decompress(&d);
  out.width = (int)w;
  out.height = (int)h;
  out.opacity.clear();
  out.rgb565.resize(w * h);
  row.resize(w);
  while (d.output_scanline < d.output_height) {
    uint16_t* dst = &out.rgb565[(size_t)d.output_scanline * w];
    JSAMPROW r = reinterpret_cast<JSAMPROW>(row.data());
    jpeg_read_scanlines(&d, &r, 1);
    packRow(row.data(), dst, w);
  }
  jpeg_finish_decompress(&d);
  return true;
}

} // namespace

bool IsJpeg(std::span<const uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool DecodeJpeg(std::span<const uint8_t> bytes, size_t maxPixels, DecodedPixels& out, std::string& error) {
  jpeg_decompress_struct d{};
  std::vector<uint32_t> row; // one RGBX pixel per value
  ErrorJump e;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = limitScans;
  d.err = &e.mgr;
  initErrors(e);
  if (setjmp(e.jump)) {
    jpeg_destroy_decompress(&d);
    error = std::string("bad JPEG: ") + e.message;
    out.rgb565.clear();
    return false;
  }
  jpeg_create_decompress(&d);
  d.mem->max_memory_to_use = kMaxLibraryMemory;
  d.progress = &progress;
  bool ok = decodeArmed(d, bytes, maxPixels, out, row, error);
  jpeg_destroy_decompress(&d);
  return ok;
}

bool EncodeJpeg(const uint16_t* rgb565, int width, int height, int quality, std::string& out, std::string& error) {
  if (!rgb565 || width < 1 || height < 1) {
    error = "no image to encode";
    return false;
  }
  std::vector<uint8_t> row((size_t)width * 3);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_compress_struct cinfo{};
  ErrorJump e;
  cinfo.err = &e.mgr;
  initErrors(e);
  if (setjmp(e.jump)) {
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    error = std::string("JPEG encoder: ") + e.message;
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = (JDIMENSION)width;
  cinfo.image_height = (JDIMENSION)height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  for (int y = 0; y < height; ++y) {
    const uint16_t* src = rgb565 + (size_t)y * width;
    for (int x = 0; x < width; ++x) {
      unsigned p = src[x];
      row[(size_t)x * 3] = (uint8_t)((p >> 11 & 31) << 3 | (p >> 13 & 7));
      row[(size_t)x * 3 + 1] = (uint8_t)((p >> 5 & 63) << 2 | (p >> 9 & 3));
      row[(size_t)x * 3 + 2] = (uint8_t)((p & 31) << 3 | (p >> 2 & 7));
    }
    JSAMPROW r = reinterpret_cast<JSAMPROW>(row.data());
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  out.assign(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return true;
}

} // namespace yorv::platform
