// The image array built-ins from scripts: tiles cut into elements, sprites that save and restore
// their background (also when moved after their first drawing), collisions, tile maps, pixel
// access, copies, saved files and their bytes, and the errors of misuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gfx/image.h"
#include "gfx/image_element.h"
#include "gfx_draw_script.h"

namespace yorv::gfx {
namespace {

constexpr uint16_t kWhite = 0xFFFF, kRed = 0xF800, kBlue = 0x001F, kGreen = 0x07E0;

class Sprites : public test::DrawScript {
 protected:
  uint16_t at(int x, int y) { return c->display.frame[(size_t)y * c->display.width + x]; }
  const script::Value& array(std::string_view name) { return script::FindVariable(c->interp, name, -1)->value; }
  ElementHeader header(std::string_view name, int i) {
    ElementHeader h;
    EXPECT_TRUE(ReadElement(array(name).elems->strings[(size_t)i], h));
    return h;
  }
};

TEST_F(Sprites, GetImageCutsTilesAfterTheBackgroundBuffer) {
  ASSERT_EQ(run("fillrect(4, 0, 4, 4, 0xF800)\n"
                "r = getimage(a$, 0, 0, 4, 4, 3, 2)\n"
                "n = ubound(a$)\n"), 0);
  EXPECT_EQ(intVar("r"), 1);
  const script::Value& a = array("a$");
  ASSERT_EQ(a.count, 7);
  ElementHeader bg = header("a$", 0);
  EXPECT_EQ(bg.w, 4);
  EXPECT_EQ(bg.prevX, -1);
  for (int k = 1; k <= 6; ++k) {
    ElementHeader h = header("a$", k);
    EXPECT_EQ(h.x, (k - 1) % 3 * 4) << k;
    EXPECT_EQ(h.y, (k - 1) / 3 * 4) << k;
  }
  EXPECT_EQ(ElementValue(a.elems->strings[2], kElementHeader), kRed); // the second tile is the red square
  // Too few elements for the grid asked for.
  EXPECT_EQ(run("dims b$(3)\nr = getimage(b$, 0, 0, 2, 2, 3, 1, \"\", 0, 1)\n"), 20);
}

TEST_F(Sprites, MovingASpriteRestoresTheBackgroundWhereItWas) {
  // A blue background with a green mark, a red 3 x 3 sprite drawn with mode 1 and moved with mode 2.
  ASSERT_EQ(run("fillrect(0, 0, 32, 24, 0x001F)\n"
                "setpixel(3, 3, 0x07E0)\n"
                "dims s$(2)\n"
                "fillrect(20, 20, 3, 3, 0xF800)\n"
                "r = getscreen(s$, 20, 20, 1, 3, 3)\n"
                "fillrect(20, 20, 3, 3, 0x001F)\n"
                "putimage(s$, 2, 2, 1, 0)\n"
                "putimage(s$, 10, 12, 2, 0)\n"), 0);
  EXPECT_EQ(at(2, 2), kBlue);
  EXPECT_EQ(at(3, 3), kGreen); // the mark under the first place is back
  EXPECT_EQ(at(4, 4), kBlue);
  EXPECT_EQ(at(10, 12), kRed);
  EXPECT_EQ(at(12, 14), kRed);
  ElementHeader bg = header("s$", 0);
  EXPECT_EQ(bg.x, 10);
  EXPECT_EQ(bg.prevX, 10);
}

TEST_F(Sprites, RestoreOnlyAndUnknownModes) {
  // Mode 3 takes the sprite away again; mode 9 draws like mode 5 and records the place.
  ASSERT_EQ(run("fillrect(0, 0, 32, 24, 0x001F)\ndims s$(2)\nfillrect(20, 20, 3, 3, 0xF800)\n"
                "r = getscreen(s$, 20, 20, 1, 3, 3)\nfillrect(20, 20, 3, 3, 0x001F)\n"
                "putimage(s$, 10, 12, 1, 0)\n"
                "putimage(s$, 0, 0, 3, 0)\nputimage(s$, 25, 1, 9, 0)\n"), 0);
  EXPECT_EQ(at(10, 12), kBlue);
  EXPECT_EQ(at(25, 1), kRed);
  ElementHeader drawn = header("s$", 1);
  EXPECT_EQ(drawn.x, 25);
  EXPECT_EQ(drawn.prevX, -1);
}

TEST_F(Sprites, TransparentColourAndErrors) {
  ASSERT_EQ(run("fillrect(0, 0, 2, 1, 0xF800)\nsetpixel(1, 0, 0x07E0)\n"
                "r = getscreen(t$, 0, 0, 1, 2, 1)\n"), 82); // an unknown array has no element 1
  ASSERT_EQ(run("dims t$(2)\nr = getscreen(t$, 0, 0, 1, 2, 1)\nputimage(t$, 5, 5, 5, 0, 1, 0x07E0)\n"), 0);
  EXPECT_EQ(at(5, 5), kRed);
  EXPECT_EQ(at(6, 5), kWhite); // green skipped
  EXPECT_EQ(run("dims t$(2)\nputimage(t$, 0, 0, 5, 0, 2)\n"), 82);
  EXPECT_EQ(run("x$ = \"\"\nr = getscreen(x$, 0, 0)\n"), 61);
}

TEST_F(Sprites, CrashingCountsTouchingEdges) {
  struct Case {
    int x2, y2, want;
  };
  const Case cases[] = {{4, 0, 1}, {5, 0, 0}, {0, 4, 1}, {0, 5, 0}, {-4, -4, 1}, {-5, 0, 0}, {2, 2, 1}};
  for (const Case& k : cases) {
    std::string script = "dims a$(2)\ndims b$(2)\nr = getscreen(a$, 0, 0, 1, 4, 4)\n"
                         "r = getscreen(b$, " + std::to_string(k.x2) + ", " + std::to_string(k.y2) + ", 1, 4, 4)\n"
                         "hit = crashing(a$, b$, 1, 1)\n";
    ASSERT_EQ(run(script), 0);
    EXPECT_EQ(intVar("hit"), k.want) << k.x2 << "," << k.y2;
  }
  EXPECT_EQ(run("dims a$(2)\ndims b$(2)\nhit = crashing(a$, b$, 1, 2)\n"), 20);
}

TEST_F(Sprites, PutTilesDrawsTheMapFromTheScrollPosition) {
  ASSERT_EQ(run("fillrect(0, 0, 2, 2, 0xF800)\nfillrect(2, 0, 2, 2, 0x001F)\n"
                "r = getimage(t$, 0, 0, 2, 2, 2, 1)\n"
                "cls\n"
                "dim m(2, 3) = (1, 2, 1, 2, 9, 2)\n"
                "r = puttiles(t$, m, 2, 0, 10, 10)\n"), 0);
  // Scrolled one tile right: row 0 shows 2 1, row 1 shows (9: skipped) 2.
  EXPECT_EQ(at(10, 10), kBlue);
  EXPECT_EQ(at(12, 10), kRed);
  EXPECT_EQ(at(10, 12), kWhite);
  EXPECT_EQ(at(12, 12), kBlue);
  EXPECT_EQ(at(14, 10), kWhite); // the map has no fourth column
  EXPECT_EQ(run("dims t$(2)\ndim v(3)\nr = puttiles(t$, v)\n"), 81);
}

TEST_F(Sprites, PixelsCopiesAndTheirRanges) {
  ASSERT_EQ(run("dims a$(2)\ndims b$(3)\nfillrect(1, 0, 1, 1, 0xF800)\n"
                "r = getscreen(a$, 0, 0, 1, 2, 2)\n"
                "p1 = getpiximage(a$, 1, 1, 0)\n"    // row 0, second pixel
                "p2 = getpiximage(a$, 1, 0)\n"       // value 0 of the element: the width
                "p3 = getpiximage(a$, 1, 4, 0)\n"    // beyond w * h
                "p4 = getpiximage(a$, 7, 0)\n"       // element 7 means element 0: empty
                "s1 = setpiximage(a$, 1, 0x07E0, 0, 1)\n"
                "s2 = setpiximage(a$, 1, 5, 2, 1)\n"
                "c1 = copyimage(a$, b$, 1, 2)\n"
                "q = getpiximage(b$, 2, 0, 1)\n"
                "c2 = copyimage(a$, b$, 1, 3)\n"
                "c3 = copyimage(a$, b$)\n"), 0);
  EXPECT_EQ(intVar("p1"), kRed);
  EXPECT_EQ(intVar("p2"), 2);
  EXPECT_EQ(intVar("p3"), 0);
  EXPECT_EQ(intVar("p4"), 0);
  EXPECT_EQ(intVar("s1"), 1);
  EXPECT_EQ(intVar("s2"), 0);
  EXPECT_EQ(intVar("c1"), 1);
  EXPECT_EQ(intVar("q"), kGreen);
  EXPECT_EQ(intVar("c2"), -1);
  EXPECT_EQ(intVar("c3"), 1); // elements 0 and 1 into b$'s, which are large enough
}

TEST_F(Sprites, SaveImageWritesBitmapsAndJpegs) {
  ASSERT_EQ(run("dims a$(2)\nfillrect(0, 0, 4, 3, 0xF800)\nsetpixel(3, 2, 0)\n"
                "r = getscreen(a$, 0, 0, 1, 4, 3)\n"
                "b = saveimage(a$, \"\\\\temp\\\\Shot.BMP\", 1)\n"
                "m = saveimage(a$, \"\\\\temp\\\\mono.bmp\", 1, 3)\n"
                "j = saveimage(a$, \"\\\\temp\\\\shot.jpg\", 1)\n"
                "x = saveimage(a$, \"\\\\temp\\\\x.raw\", 1, 7)\n"), 0);
  EXPECT_EQ(intVar("b"), 1);
  EXPECT_EQ(intVar("m"), 1);
  EXPECT_EQ(intVar("j"), 1);
  EXPECT_EQ(intVar("x"), 0);
  std::string bmp = readHost("\\temp\\Shot.BMP");
  ASSERT_EQ(bmp.size(), 54u + 12 * 3); // 4 pixels: rows of 12 bytes, no padding
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ((uint8_t)bmp[54], 0);    // bottom row first: its last pixel is black ...
  EXPECT_EQ((uint8_t)bmp[54 + 9 + 2], 0);
  EXPECT_EQ((uint8_t)bmp[54 + 2], 0xFF); // ... its first red (blue, green, red)
  Image img;
  std::string error;
  for (const char* name : {"\\temp\\Shot.BMP", "\\temp\\mono.bmp", "\\temp\\shot.jpg"}) {
    std::string data = readHost(name);
    ASSERT_TRUE(DecodeImage(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()), img, error))
        << name << ": " << error;
    EXPECT_EQ(img.width, 4);
    EXPECT_EQ(img.height, 3);
  }
  EXPECT_EQ(run("dims e$(2)\nr = saveimage(e$, \"x.bmp\", 1, 0, 2)\n"), 82);
}

TEST_F(Sprites, ImageFilesFromTheDevice) {
  std::string bin = {2, 0, 1, 0, 0x1F, 0, 0, (char)0xF8};
  writeHost("\\temp\\two.bin", bin);
  ASSERT_EQ(run("ok = getimagesize(\"\\\\temp\\\\two.bin\", w, h)\n"
                "bad = getimagesize(\"\\\\temp\\\\none.png\", w2, h2)\n"
                "r = getimagefile(f$, \"\\\\temp\\\\two.bin\")\n"
                "putimage(f$, 3, 3, 5, 0, 0)\n"
                "r2 = getimage(g$, 1, 0, 0, 0, 1, 1, \"\\\\temp\\\\two.bin\")\n"), 0);
  EXPECT_EQ(intVar("ok"), 1);
  EXPECT_EQ(intVar("w"), 2);
  EXPECT_EQ(intVar("h"), 1);
  EXPECT_EQ(intVar("bad"), 0);
  EXPECT_EQ(at(3, 3), kBlue);
  EXPECT_EQ(at(4, 3), kRed);
  ElementHeader cut = header("g$", 1); // width 0: the image's width less x
  EXPECT_EQ(cut.w, 1);
  EXPECT_EQ(ElementValue(array("g$").elems->strings[1], kElementHeader), kRed);
}

// A 3 x 2 element (red green blue / blue blue blue) transformed, drawn and animated.
constexpr const char* kSource = "dims a$(3)\n"
                                "setpixel(0, 0, 0xF800)\nsetpixel(1, 0, 0x07E0)\nsetpixel(2, 0, 0x001F)\n"
                                "fillrect(0, 1, 3, 1, 0x001F)\n"
                                "r = getscreen(a$, 0, 0, 1, 3, 2)\ncls\n";

TEST_F(Sprites, TransformsAndExtendedDrawing) {
  struct Case {
    const char* line;
    int x, y;       // a pixel to look at
    int want;       // its colour; kGrey: any grey but white
  };
  constexpr int kGrey = -1;
  const Case cases[] = {
      {"r = transimage(a$, 1)\nputimage(a$, 0, 0, 5, 0)\n", 0, 0, kBlue},            // mirrored
      {"r = transimage(a$, 2)\nputimage(a$, 0, 0, 5, 0)\n", 0, 1, kRed},             // upside down
      {"r = transimage(a$, 3)\nputimage(a$, 0, 0, 5, 0)\n", 1, 0, kRed},             // turned right: 2 x 3
      {"r = transimage(a$, 6)\nputimage(a$, 0, 0, 5, 0)\n", 0, 0, (uint16_t)~kRed},  // negative
      {"r = transimage(a$, 8, -1, a$, 0, 6, 4, 2)\nputimage(a$, 0, 0, 5, 0, 2)\n", 5, 3, kBlue}, // scaled into 2
      {"putimage2(a$, 0, 0, 5, 0, 1, 0, 0, 1)\n", 2, 0, kRed},                        // drawn mirrored
      {"putimage2(a$, 0, 0, 5, 0, 1, 0, 0, 0, 1)\n", 1, 0, kRed},                     // drawn turned
      {"putimage2(a$, 0, 0, 5, 0, 1, 0, 0, 0, 0, 0, 0, 6, 4)\n", 1, 1, kRed},          // drawn at 6 x 4
      {"putimage2(a$, 0, 0, 5, 0, 1, 0, 0xF800)\n", 0, 0, kWhite},                    // red is clear
      {"putimage2(a$, 0, 0, 5, 0, 1, 0, 0, 0, 0, 1, 0)\n", 0, 0, kGreen},              // from its second column
      {"r = copyimage(a$, a$, 1, 2)\nr = transimage(a$, 5, 2)\nr = animimage(a$, 0, 0, 1, 2, 0, 2, 0, 1, 0, 4, 0)\n",
       4, 1, kGrey},                                                                     // ends on the grey copy, 4 right
  };
  for (const Case& k : cases) {
    ASSERT_EQ(run(std::string(kSource) + k.line), 0) << k.line;
    if (k.want == kGrey) {
      uint16_t p = at(k.x, k.y);
      EXPECT_EQ(p >> 11, p & 31) << k.line; // grey: as much red as blue
      EXPECT_NE(p, kWhite) << k.line;
    } else {
      EXPECT_EQ(at(k.x, k.y), k.want) << k.line;
    }
  }
}

TEST_F(Sprites, HostileArgumentsDrawNothingOutside) {
  const std::string setup = std::string(kSource) + "dim m(2, 2) = (1, 1, 1, 1)\n";
  const char* kLines[] = {
      "putimage(a$, 2147483647, -2147483648, 2, 1)",
      "putimage2(a$, -2147483648, 5, 5, 1, 1, 300, 0, 7, -5, 2147483647, -2147483648, 2147483647, 2147483647)",
      "putimage2(a$, 0, 0, 5, 0, 1, 0, 0, 0, 0, 0, 0, 100000, 1)",
      "r = animimage(a$, 2147483647, 5, 1, 1, 0, 100000, 1, 0, 0, 2147483647, -2147483648)",
      "r = puttiles(a$, m, -2147483648, 2147483647, 2147483647, -5, 0, 2147483647, -2147483648)",
      "r = puttiles(a$, m, 0, 0, 0, 0, 0, -3, -2)",
      "r = getscreen(a$, -2147483648, 2147483647, 1, 60000, 60000)",
      "r = getimage(b$, 2147483647, 0, 0, 0, 1, 1, \"\")",
      "r = getimage(b$, 0, 0, 4, 4, -5, 2147483647)",
      "r = transimage(a$, 7, 1, a$, 2147483647)\nr = transimage(a$, 8, 1, a$, 0, 100000, 100000)",
      "r = getpiximage(a$, 1, 2147483647, 2147483647) + setpiximage(a$, -5, 1, -2147483648, -1)",
      "setscrlval(-2147483648, 2147483647)\nputimage(a$, 2147483647, 0, 1, 1)\nr = getscreen(a$, 5, 5)",
  };
  for (const char* line : kLines) {
    int error = run(setup + line + "\n");
    // 20: more tiles than elements; 69: a size beyond the limit.
    EXPECT_TRUE(error == 0 || error == 20 || error == 69) << line << ": error " << error;
    EXPECT_EQ(c->display.frame.size(), 32u * 24u) << line;
  }
}

TEST_F(Sprites, TilesAndWholeFilesScaled) {
  std::ifstream in(std::filesystem::path(YORV_TEST_DATA).parent_path() / "fixtures/images/blocks.jpg", std::ios::binary);
  writeHost("\\temp\\blocks.jpg", std::string(std::istreambuf_iterator<char>(in), {})); // red blue / green white
  ASSERT_EQ(run("f$ = \"\\\\temp\\\\blocks.jpg\"\n"
                "r = getimage2(g$, f$, 0, 0, 2, 2, -1, 8, 8, 4, 4)\n"   // four 8 x 8 quarters as 4 x 4 tiles
                "r2 = getimagefile(h$, f$, 6, 0, -255, 0, -1, e$, 1)\n" // 6 wide keeps the aspect; all dark
                "r3 = getimagefile(k$, \"nothing.png\", 0, 0, 0, 0, -1, e2$)\n"), 0);
  const uint16_t want[4] = {kRed, kBlue, kGreen, kWhite};
  for (int k = 1; k <= 4; ++k) {
    ElementHeader h = header("g$", k);
    EXPECT_EQ(h.w, 4) << k;
    uint16_t p = ElementValue(array("g$").elems->strings[(size_t)k], kElementHeader + 5);
    EXPECT_LE(std::abs((p >> 11) - (want[k - 1] >> 11)) + std::abs((p & 31) - (want[k - 1] & 31)), 4) << k;
  }
  ElementHeader whole = header("h$", 1);
  EXPECT_EQ(whole.w, 6);
  EXPECT_EQ(whole.h, 6);
  EXPECT_EQ(ElementValue(array("h$").elems->strings[1], kElementHeader), 0); // brightness -255: black
  EXPECT_EQ(intVar("r3"), 0);
  EXPECT_NE(script::FindVariable(c->interp, "e2$", -1)->value.view().find("nothing.png"), std::string::npos);
}

} // namespace
} // namespace yorv::gfx
