// Image decoding and drawing: files made by ImageMagick in every format and depth decode to the
// pixels they hold, damaged and hostile files fail cleanly, and decoded images and array elements
// draw clipped, keyed and blended.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gfx/bmp.h"
#include "gfx/icons.h"
#include "gfx/image.h"
#include "gfx/image_element.h"
#include "gfx_test_surface.h"
#include "script/state.h"
#include "test_support.h"

namespace yorv::gfx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

Bytes fixture(const std::string& name) {
  fs::path p = fs::path(YORV_TEST_DATA).parent_path() / "fixtures" / "images" / name;
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

constexpr uint16_t rgb(int r, int g, int b) { return (uint16_t)((r >> 3) << 11 | (g >> 2) << 5 | b >> 3); }
constexpr uint16_t R = rgb(255, 0, 0), G = rgb(0, 255, 0), B = rgb(0, 0, 255), W = rgb(255, 255, 255),
                   K = 0, Y = rgb(255, 255, 0), C = rgb(0, 255, 255), M = rgb(255, 0, 255), Q = rgb(128, 128, 128);
// The 5 x 3 colour fixture, top row first, and the 5 x 3 black-and-white one.
const std::vector<uint16_t> kColours = {R, G, B, W, K, Y, C, M, Q, K, K, W, R, G, B};
const std::vector<uint16_t> kBw = {K, W, K, W, W, W, K, K, K, W, K, K, W, W, K};

// Channel distance of two RGB565 pixels, in 8-bit steps.
int distance(uint16_t a, uint16_t b) {
  int dr = std::abs((a >> 11) - (b >> 11)) * 8, dg = std::abs((a >> 5 & 63) - (b >> 5 & 63)) * 4,
      db = std::abs((a & 31) - (b & 31)) * 8;
  return std::max({dr, dg, db});
}

struct Case {
  const char* file;
  const std::vector<uint16_t>* want;
  int tolerance; // 8-bit steps per channel
  bool alpha;    // an opacity plane is expected
};

TEST(ImageDecode, FixturesOfEveryFormatAndDepth) {
  const Case cases[] = {
      {"rgb24.bmp", &kColours, 0, false},  {"rgb24_topdown.bmp", &kColours, 0, false},
      {"rgb16.bmp", &kColours, 8, false},  {"rgb555.bmp", &kColours, 8, false},
      {"rgb32.bmp", &kColours, 0, false},  {"pal8.bmp", &kColours, 0, false},
      {"pal4.bmp", &kColours, 0, false},   {"bw1.bmp", &kBw, 0, false},
      {"rle8.bmp", &kColours, 0, false},  {"rle4.bmp", &kColours, 0, false},
      {"rgb.png", &kColours, 0, false},    {"pal.png", &kColours, 0, false},
      {"grey.png", &kBw, 0, false},        {"rgb16bit.png", &kColours, 0, false},
      {"rgba.png", &kColours, 0, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.file);
    Bytes data = fixture(k.file);
    ASSERT_FALSE(data.empty());
    Image img;
    std::string error;
    ASSERT_TRUE(DecodeImage(data, img, error)) << error;
    ASSERT_EQ(img.width, 5);
    ASSERT_EQ(img.height, 3);
    for (size_t i = 0; i < 15; ++i) EXPECT_LE(distance(img.pixels[i], (*k.want)[i]), k.tolerance) << "pixel " << i;
    EXPECT_EQ(!img.alpha.empty(), k.alpha);
  }
}

TEST(ImageDecode, PngAlphaIsKept) {
  Image img;
  std::string error;
  ASSERT_TRUE(DecodeImage(fixture("rgba.png"), img, error)) << error;
  ASSERT_EQ(img.alpha.size(), 15u);
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(img.alpha[i], i % 5 == 4 ? 0 : 255) << i; // last column clear
}

TEST(ImageDecode, JpegOfFlatBlocks) {
  for (const char* file : {"blocks.jpg", "progressive.jpg"}) {
    SCOPED_TRACE(file);
    Image img;
    std::string error;
    ASSERT_TRUE(DecodeImage(fixture(file), img, error)) << error;
    ASSERT_EQ(img.width, 16);
    ASSERT_EQ(img.height, 16);
    const uint16_t quarters[4] = {R, B, G, W};
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        EXPECT_LE(distance(img.pixels[(size_t)y * 16 + x], quarters[(y / 8) * 2 + x / 8]), 16) << x << "," << y;
  }
}

TEST(ImageDecode, RuntimeBitmapByName) {
  Bytes bin = {2, 0, 1, 0, 0x1F, 0x00, 0x00, 0xF8};
  Image img;
  std::string error;
  ASSERT_TRUE(DecodeImageNamed("Sprite.BIN", bin, img, error)) << error;
  EXPECT_EQ(img.width, 2);
  EXPECT_EQ(img.height, 1);
  EXPECT_EQ(img.pixels, (std::vector<uint16_t>{0x001F, 0xF800}));
  EXPECT_FALSE(DecodeImage(bin, img, error)); // not sniffed without the name

  const Bytes bad[] = {
      {2, 0},                               // header cut
      {2, 0, 1, 0, 0x1F, 0x00, 0x00},       // pixels cut
      {0, 0, 1, 0},                         // no width
      {0xA1, 0x0F, 1, 0},                   // 4001 wide
  };
  for (const Bytes& b : bad) EXPECT_FALSE(DecodeImageNamed("x.bin", b, img, error));
}

// Damage done to the 24-bit fixture (5 x 3, 40-byte header, data at 54).
struct Damage {
  const char* what;
  size_t at;
  std::vector<uint8_t> bytes; // written at `at`; an empty list cuts the file there
};

TEST(ImageDecode, DamagedAndHostileBitmapsFail) {
  const Bytes good = fixture("rgb24.bmp");
  ASSERT_EQ(good.size(), 54u + 3 * 16);
  const Damage cases[] = {
      {"cut in the header", 30, {}},
      {"cut in the rows", 80, {}},
      {"huge width", 18, {0xFF, 0xFF, 0xFF, 0x7F}},
      {"huge height", 22, {0x00, 0x00, 0x00, 0x80}},
      {"zero width", 18, {0, 0, 0, 0}},
      {"7 bits per pixel", 28, {7, 0}},
      {"run-length coded 24 bits", 30, {1, 0, 0, 0}},
      {"data offset past the end", 10, {0xFF, 0xFF, 0, 0}},
      {"header size 2 GB", 14, {0, 0, 0, 0x80}},
      {"header size 13", 14, {13, 0, 0, 0}},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    Bytes b = good;
    if (d.bytes.empty()) b.resize(d.at);
    else std::copy(d.bytes.begin(), d.bytes.end(), b.begin() + (ptrdiff_t)d.at);
    Image img;
    std::string error;
    EXPECT_FALSE(DecodeImage(b, img, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(ImageDecode, DamagedRunLengthData) {
  const Bytes good = fixture("rle8.bmp");
  const size_t data = 1078; // after the 256-colour palette
  ASSERT_GT(good.size(), data + 4);
  Image img;
  std::string error;
  Bytes fewColours = good;
  fewColours[46] = 2; // two colours: the runs name others
  EXPECT_FALSE(DecodeImage(fewColours, img, error));
  Bytes literalPastTheEnd(good.begin(), good.begin() + (ptrdiff_t)data);
  literalPastTheEnd.insert(literalPastTheEnd.end(), {0, 200, 1, 2});
  EXPECT_FALSE(DecodeImage(literalPastTheEnd, img, error));
  Bytes wideRunsAndMoves(good.begin(), good.begin() + (ptrdiff_t)data);
  wideRunsAndMoves.insert(wideRunsAndMoves.end(), {255, 1, 0, 2, 250, 250, 9, 1}); // cut at the edge, moved away
  ASSERT_TRUE(DecodeImage(wideRunsAndMoves, img, error)) << error;
  Bytes topDown = good;
  topDown[25] = 0xFF, topDown[24] = 0xFF, topDown[23] = 0xFF, topDown[22] = 0xFD; // height -3
  EXPECT_FALSE(DecodeImage(topDown, img, error));
}

TEST(ImageDecode, PalettesOutOfRangeFail) {
  const Bytes good = fixture("bw1.bmp");
  Image img;
  std::string error;
  ASSERT_TRUE(DecodeImage(good, img, error)) << error;
  Bytes more = good;
  more[46] = 3; // three colours for one bit per pixel
  EXPECT_FALSE(DecodeImage(more, img, error));
  Bytes fewer = good;
  fewer[46] = 1; // one colour, and pixels that name the second
  EXPECT_FALSE(DecodeImage(fewer, img, error));
  EXPECT_NE(error.find("palette"), std::string::npos) << error;
}

TEST(ImageDecode, HostilePngAndJpegFail) {
  for (const char* file : {"rgb.png", "blocks.jpg"}) {
    SCOPED_TRACE(file);
    const Bytes good = fixture(file);
    Image img;
    std::string error;
    for (size_t cut : {good.size() / 2, (size_t)20, (size_t)4}) {
      Bytes b(good.begin(), good.begin() + (ptrdiff_t)cut);
      EXPECT_FALSE(DecodeImage(b, img, error)) << cut;
    }
  }
  // A PNG header announcing 60000 x 60000: refused before any pixel memory is taken.
  Bytes png = fixture("rgb.png");
  png[16] = 0, png[17] = 0, png[18] = 0xEA, png[19] = 0x60;
  png[20] = 0, png[21] = 0, png[22] = 0xEA, png[23] = 0x60;
  Image img;
  std::string error;
  EXPECT_FALSE(DecodeImage(png, img, error));
  // The same for a JPEG frame header (SOF0 height and width).
  Bytes jpg = fixture("blocks.jpg");
  for (size_t i = 2; i + 9 < jpg.size(); ++i)
    if (jpg[i] == 0xFF && (jpg[i + 1] == 0xC0 || jpg[i + 1] == 0xC2)) {
      jpg[i + 5] = 0xFF, jpg[i + 6] = 0xF0, jpg[i + 7] = 0xFF, jpg[i + 8] = 0xF0;
      break;
    }
  EXPECT_FALSE(DecodeImage(jpg, img, error));
  EXPECT_FALSE(DecodeImage(Bytes{'G', 'I', 'F', '8'}, img, error));
}

TEST(ImageBmp, WritersRoundTrip) {
  std::string bmp = EncodeBmp24(kColours.data(), 5, 3);
  EXPECT_EQ(bmp.size(), 54u + 3 * 16); // rows of 15 bytes padded to 16
  Image img;
  std::string error;
  ASSERT_TRUE(DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size()), img, error)) << error;
  EXPECT_EQ(img.pixels, kColours);

  std::vector<uint16_t> dark = kBw;
  dark[0] = rgb(0, 0, 8); // any light at all is white
  std::string one = EncodeBmp1(dark.data(), 5, 3);
  EXPECT_EQ(one.size(), 62u + 3 * 4);
  EXPECT_EQ((uint8_t)one[62 + 2 * 4], 0b11011111); // top row last: 1 1 0 1 1, unused bits 1
  ASSERT_TRUE(DecodeImage(std::span(reinterpret_cast<const uint8_t*>(one.data()), one.size()), img, error)) << error;
  EXPECT_EQ(img.pixels[0], W);
}

TEST(ImageDraw, ClipsKeysAndBlends) {
  test::TestSurface ts(8, 6);
  Image img;
  img.width = 3, img.height = 2;
  img.pixels = {R, G, B, R, G, B};
  DrawImage(ts.s, img, -1, 5, G); // one column cut left, one row cut below, green keyed out
  EXPECT_EQ(ts.changed(), (std::set<std::pair<int, int>>{{1, 5}}));
  EXPECT_EQ(ts.at(1, 5), B);
  DrawImage(ts.s, img, 7, -1);
  EXPECT_EQ(ts.at(7, 0), R);
  img.alpha = {255, 0, 128, 255, 255, 255};
  DrawImage(ts.s, img, 2, 0);
  EXPECT_EQ(ts.at(2, 0), R);
  EXPECT_EQ(ts.at(3, 0), W); // clear
  EXPECT_LE(distance(ts.at(4, 0), rgb(128, 128, 255)), 8); // half blue over white
  DrawImage(ts.s, img, INT32_MAX, INT32_MIN);
  EXPECT_TRUE(ts.guardsIntact());
}

TEST(ImageDraw, FifteenBitSurfaces) {
  for (uint16_t p : {R, G, B, W, K, Q}) {
    uint16_t packed = FromRgb565(p, 15);
    EXPECT_NE(packed & 0x8000, 0) << p;                   // 15-bit pixels carry the top bit
    EXPECT_LE(distance(ToRgb565(packed, 15), p), 4) << p; // green loses its lowest bit
  }
  test::TestSurface ts(4, 2, 15);
  Image img;
  img.width = 2, img.height = 1;
  img.pixels = {R, G};
  DrawImage(ts.s, img, 1, 1);
  EXPECT_EQ(ts.at(1, 1), FromRgb565(R, 15));
  EXPECT_EQ(ts.at(2, 1), FromRgb565(G, 15));
}

TEST(ImageDraw, ElementsOfAStringArray) {
  script::InterpState st;
  script::Value arr;
  int32_t dims[1] = {2};
  ASSERT_TRUE(script::AllocArray(st, arr, script::kTypeStringArray, dims, 1, 8));
  test::TestSurface ts(6, 4, 16, K);
  ts.s.pixels[0] = R, ts.s.pixels[1] = G, ts.s.pixels[6] = B;
  script::Text& e = arr.elems->strings[1];
  ASSERT_TRUE(SizeElement(st, e, 2, 2));
  EXPECT_EQ(e.cap, (2 * 2 + 16) * 2 + 32);
  GrabElement(ts.s, e, 0, 0, 2, 2);
  ElementHeader h;
  ASSERT_TRUE(ReadElement(e, h));
  EXPECT_EQ(h.w, 2);
  EXPECT_EQ(h.prevX, -1);
  EXPECT_TRUE(DrawElement(ts.s, arr, 1, 4, 2, K)); // black keyed out
  EXPECT_EQ(ts.at(4, 2), R);
  EXPECT_EQ(ts.at(5, 2), G);
  EXPECT_EQ(ts.at(4, 3), B);
  EXPECT_FALSE(DrawElement(ts.s, arr, 0, 0, 0)); // empty
  EXPECT_FALSE(DrawElement(ts.s, arr, 2, 0, 0)); // out of range
  // An element whose header announces more pixels than it holds draws nothing.
  SetElementValue(e, 0, 60000);
  EXPECT_FALSE(DrawElement(ts.s, arr, 1, 0, 0));
  EXPECT_TRUE(ts.guardsIntact());
}

using EncodedIcon = yorv::test::ContextTest;

TEST_F(EncodedIcon, DecodesToTheHeadersSize) {
  const Bytes png = fixture("rgba.png");
  auto iconFile = [&](uint8_t width) {
    Bytes b = {width, 0, 3, 0, 0x00, 0x01}; // flags bit 8: an encoded picture follows
    b.insert(b.end(), png.begin(), png.end());
    return b;
  };
  ASSERT_EQ(LoadIconBytes(*c, iconFile(5), 3, 9), 1);
  const Icon* icon = IconFor(*c, 3, 9, 16);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->pixels[0], R);
  EXPECT_EQ(icon->pixels[3], W & 0xFFFE); // white kept apart from the transparent value
  EXPECT_EQ(icon->pixels[4], kIconTransparent);
  EXPECT_EQ(LoadIconBytes(*c, iconFile(4), 3, 14), 0); // the picture is not 4 x 3
}

} // namespace
} // namespace yorv::gfx
