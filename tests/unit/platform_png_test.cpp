// WritePng: every pixel format read back through libpng with full-range bit expansion, and a
// failed write that leaves the old file alone and no temporary behind.
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/display.h"

namespace yorv::platform {
namespace {

namespace fs = std::filesystem;

struct Dir {
  // Named by the process id so concurrent test processes never share a directory; the destructor
  // removes it with everything written there.
  fs::path path = fs::temp_directory_path() / ("yorv_png_" + std::to_string(::getpid()));
  Dir() { fs::create_directories(path); }
  ~Dir() { fs::remove_all(path); }
};

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// Decodes a PNG into one Rgb per pixel; on any libpng failure it returns an empty vector and
// leaves width and height untouched, so the callers' size asserts fail before any pixel is
// indexed.
std::vector<Rgb> readPng(const std::string& file, int& width, int& height) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  std::vector<Rgb> out;
  if (!png_image_begin_read_from_file(&img, file.c_str())) return out;
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
  // A row stride of 0 lets libpng use the packed stride of width times three bytes.
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return out;
  width = (int)img.width;
  height = (int)img.height;
  for (size_t i = 0; i + 2 < buf.size(); i += 3) out.push_back({buf[i], buf[i + 1], buf[i + 2]});
  return out;
}

struct Case {
  PixelFormat fmt;
  uint16_t pixel;
  Rgb want;
};
// Expected values copy high bits into the low ones: Rgb565 0x8410 has red 16, green 32, blue 16,
// so red is 16<<3 | 16>>2 = 132 and green 32<<2 | 32>>4 = 130; Rgb444 channels are times 17, so
// 0x0180 gives 17 and 136; Argb1555 0x8000 and 0x7FFF show the top bit has no effect on colour.
const Case kCases[] = {
    {PixelFormat::Rgb565, 0x0000, {0, 0, 0}},       {PixelFormat::Rgb565, 0xFFFF, {255, 255, 255}},
    {PixelFormat::Rgb565, 0xF800, {255, 0, 0}},     {PixelFormat::Rgb565, 0x07E0, {0, 255, 0}},
    {PixelFormat::Rgb565, 0x8410, {132, 130, 132}}, {PixelFormat::Rgb565, 0x0821, {8, 4, 8}},
    {PixelFormat::Argb1555, 0x8000, {0, 0, 0}},     {PixelFormat::Argb1555, 0x7FFF, {255, 255, 255}},
    {PixelFormat::Argb1555, 0xFC00, {255, 0, 0}},   {PixelFormat::Argb1555, 0x03E0, {0, 255, 0}},
    {PixelFormat::Argb1555, 0x4210, {132, 132, 132}}, {PixelFormat::Argb1555, 0x001F, {0, 0, 255}},
    {PixelFormat::Rgb444, 0x0000, {0, 0, 0}},       {PixelFormat::Rgb444, 0x0FFF, {255, 255, 255}},
    {PixelFormat::Rgb444, 0x0F00, {255, 0, 0}},     {PixelFormat::Rgb444, 0x0180, {17, 136, 0}},
};

// Each format as one image: row 0 holds its cases, row 1 the same reversed, with two pixels of
// padding per row that must not appear in the file.
TEST(WritePng, EachFormatReadsBackExpandedToEightBits) {
  Dir dir;
  for (PixelFormat fmt : {PixelFormat::Rgb565, PixelFormat::Argb1555, PixelFormat::Rgb444}) {
    std::vector<Case> cases;
    for (const Case& c : kCases)
      if (c.fmt == fmt) cases.push_back(c);
    int w = (int)cases.size(), pitch = w + 2;
    // Padding holds 0xAAAA, so any of it leaking into the file would change the decoded pixels or
    // the width.
    std::vector<uint16_t> px((size_t)pitch * 2, 0xAAAA);
    for (int x = 0; x < w; ++x) px[x] = cases[x].pixel, px[pitch + x] = cases[w - 1 - x].pixel;
    std::string file = (dir.path / "shot.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(file, px.data(), w, 2, pitch, fmt, error)) << error;

    int rw = 0, rh = 0;
    std::vector<Rgb> got = readPng(file, rw, rh);
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, 2);
    for (int x = 0; x < w; ++x) {
      EXPECT_EQ(got[x], cases[x].want) << "pixel 0x" << std::hex << cases[x].pixel;
      EXPECT_EQ(got[w + x], cases[w - 1 - x].want);
    }
    std::ifstream in(file, std::ios::binary);
    // After the 8-byte signature come the IHDR length, type, width and height, four bytes each, so
    // bytes 24 and 25 are the bit depth and colour type.
    char ihdr[26] = {};
    in.read(ihdr, sizeof ihdr);
    EXPECT_EQ(ihdr[24], 8) << "bit depth";
    EXPECT_EQ(ihdr[25], 2) << "colour type RGB";
  }
  // One entry after three writes to the same name means each replacement left no temporary behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(WritePng, FailureKeepsOldFileAndLeavesNoTemporary) {
  Dir dir;
  std::string file = (dir.path / "shot.png").string();
  std::ofstream(file) << "old";
  // libpng refuses this width part way through the encoding.
  const int wide = 2000000;
  std::vector<uint16_t> px(wide, 0);
  std::string error;
  EXPECT_FALSE(WritePng(file, px.data(), wide, 1, wide, PixelFormat::Rgb565, error));
  EXPECT_FALSE(WritePng(file, px.data(), 4, 1, 3, PixelFormat::Rgb565, error)); // pitch below width
  std::string missing = (dir.path / "missing" / "x.png").string();
  EXPECT_FALSE(WritePng(missing, px.data(), 1, 1, 1, PixelFormat::Rgb565, error));
  // The parent directory does not exist, so the message joins the path with the system's text for
  // ENOENT.
  EXPECT_EQ(error, "cannot write " + missing + ": No such file or directory");

  // Only shot.png remains: no failed write left a temporary or created the missing directory.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
  std::ifstream in(file);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "old");
}

} // namespace
} // namespace yorv::platform
