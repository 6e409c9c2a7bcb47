// The drawing built-ins reached from scripts: what ybasic --screenshot writes after a script drew
// (and failed), loadfont from a string buffer, and hostile sizes through every drawing built-in.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "gfx/fonts.h"
#include "gfx/surface.h"
#include "gfx_draw_script.h"
#include "gfx_font_builder.h"
#include "script/interp.h"
#include "script/source.h"
#include "script/state.h"
#include "script/variables.h"
#include "test_support.h"

namespace yorv {
namespace {

// The ybasic tool under YORV_BIN_DIR, run as a child process with its exit status and standard
// output checked.
const std::string kYbasic = std::string(YORV_BIN_DIR) + "/tools/ybasic";

// RGB bytes of a PNG file, row after row; empty when it cannot be read.
std::vector<uint8_t> pngPixels(const std::string& file, int& width, int& height) {
  // The libpng simplified API needs a zeroed image struct with its version set before reading
  // begins.
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  std::vector<uint8_t> rgb;
  if (!png_image_begin_read_from_file(&img, file.c_str())) return rgb;
  // Asking for RGB makes PNG_IMAGE_SIZE width * height * 3 bytes. A row stride of 0 in the finish
  // call means packed rows.
  img.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(img));
  // A failed decode clears the buffer, so callers see an empty result and the size assertion stops
  // the test.
  if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
  width = (int)img.width;
  height = (int)img.height;
  return rgb;
}

// Each test gets a fresh temporary directory for its files, removed again in TearDown.
class Screenshot : public ::testing::Test {
 protected:
  void TearDown() override { test::RemoveTree(dir); }
  std::string dir = test::MakeTempDir();
};

TEST_F(Screenshot, HoldsWhatTheScriptDrewBeforeItsError) {
  const std::string png = dir + "/shot.png";
  const char* script = "print getxres()\n"
                       "print getyres()\n"
                       "print textoutclip(4, 0, \"Hello\", 0, 0x001F, 3, 0, 16)\n"
                       "fillrect(0, 0, 4, 4, 0xF800)\n"
                       "setscrlval(-8, 0)\n"
                       "setpixel(0, 6, 0x07E0)\n"
                       "setpixel(1)\n";
  std::string out;
  // The screen is 16 x 8 and standard error is discarded. Only the printed lines and the exit
  // status are checked.
  int status = test::RunCommand(kYbasic + " --screen 16x8 --screenshot " + png + " -e '" + script + "' 2>/dev/null", &out);
  EXPECT_EQ(status, 1); // the last line lacks arguments: error 19, and the picture is still written
  EXPECT_EQ(out, "16\n8\nello\n"); // 'e' would end at 20, past the clip at 16

  int w = 0, h = 0;
  std::vector<uint8_t> rgb = pngPixels(png, w, h);
  // 16 x 8 pixels at 3 bytes each is 384 bytes.
  ASSERT_EQ(rgb.size(), 16u * 8u * 3u);
  auto at = [&](int x, int y) {
    // Rows are packed one after another, so pixel (x, y) starts at (y * w + x) * 3.
    const uint8_t* p = &rgb[(size_t)(y * w + x) * 3];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  const std::vector<int> red{255, 0, 0}, green{0, 255, 0}, white{255, 255, 255};
  EXPECT_EQ(at(0, 0), red);
  EXPECT_EQ(at(3, 3), red);
  // A pixel nothing drew on reads as white in the picture.
  EXPECT_EQ(at(4, 4), white);
  EXPECT_EQ(at(8, 6), green); // page x 0 is surface x 8 after setscrlval(-8, 0)
  // Column 0 stays white because the green pixel landed at x 8.
  EXPECT_EQ(at(0, 6), white);
}

TEST_F(Screenshot, RefusesBadSizesAndUnwritablePaths) {
  struct Case {
    std::string args;
    int status;
  };
  // A zero, missing or oversized dimension, a wrong separator, and a screenshot path in a missing
  // directory each exit with 2. A valid small screen with a writable path exits 0.
  const Case kCases[] = {
      {"--screen 0x5", 2}, {"--screen 16x", 2}, {"--screen 16*8", 2}, {"--screen 9000x10", 2},
      {"--screenshot " + dir + "/missing/x.png", 2}, {"--screen 2x2 --screenshot " + dir + "/ok.png", 0},
  };
  for (const Case& k : kCases)
    EXPECT_EQ(test::RunCommand(kYbasic + " " + k.args + " -e 'cls' 2>/dev/null"), k.status) << k.args;
}

using test::DrawScript;

TEST_F(DrawScript, LoadFontTakesTheBufferUpToItsLength) {
  gfx::test::FontImage font("YFNT", 1, 0, 8, 4);
  // The 20 given for 'A' is the width gettextwidth reports once the font is loaded.
  font.bits('A', 0, 20, 0, {"#", "#", "#", "#"});
  std::string bytes(font.bytes.begin(), font.bytes.end()); // NULs inside: the length decides
  // Passed to run so that f$ holds the font bytes, NULs included, when loadfont reads it as a
  // string buffer.
  auto fill = [&] {
    script::Variable* v = script::CreateVariable(c->interp, "f$", -1, script::kTypeString, false);
    ASSERT_TRUE(v);
    ASSERT_TRUE(script::AssignText(c->interp, v->value.text, bytes));
  };
  const int n = (int)bytes.size();
  // Loads into font 6 with a length of exactly n bytes.
  EXPECT_EQ(run("ok = loadfont(\"\", 6, \"\", 0, f$, " + std::to_string(n) + ")\nw = gettextwidth(\"A\", 6, 0)\n", fill), 0);
  EXPECT_EQ(intVar("ok"), 1);
  EXPECT_EQ(intVar("w"), 20);
  // One byte short is a short read; a length past the buffer is cut at its capacity.
  EXPECT_EQ(run("ok = loadfont(\"\", 7, \"\", 0, f$, " + std::to_string(n - 1) + ")\n", fill), 0);
  EXPECT_EQ(intVar("ok"), 0);
  // A length of 2147483647 is cut to the buffer's capacity, so the whole font loads.
  EXPECT_EQ(run("ok = loadfont(\"\", 7, \"\", 0, f$, 2147483647)\n", fill), 0);
  EXPECT_EQ(intVar("ok"), 1);
}

// Each line must finish with error 0 and leave the 32 x 24 display's width and frame size
// unchanged.
TEST_F(DrawScript, HostileSizesDrawNothingOutsideAndDoNotFail) {
  const char* kLines[] = {
      "setpixel(2147483647, -2147483648, 5)",
      "drawline(-2147483648, -5, 2147483647, 2147483647, 2, 5)",
      "drawline(0, 0, 100000, 3, -7, 5)",
      "drawrect(-5, -5, -100, -100, 4, 1, 5, 6)",
      "drawrect(0, 0, 2147483647, 2147483647, 4, 1, 5, 6)",
      "fillrect(0, 0, -10, -10, 5)",
      "fillrect(-2147483648, -2147483648, 2147483647, 2147483647, 5, 6, 1, 0, 0, 1)",
      "fillrect(10, 10, 2147483647, 2147483647, 5, 6, 4, -3)",
      "fillrect(0, 0, 5, 5, 5, 6, 99, 300, 7, 2)",
      "roundrect(0, 0, 2147483647, 2147483647, 5, 6, 2147483647, 0, 7, 1)",
      "roundrect(10, 10, -30, -30, 5, 6, -4, 99, 7, 2, 3, 0, -300)",
      "drawellipse(10, 10, -5, -5, 1, 2)",
      "drawellipse(10, 10, 2147483647, 2147483647, 1, 2, 0, 360, 99, 3)",
      "drawellipse(0, 0, 100000, 1, 1, 2, -720, 2147483647, -3, 3, 0, 300)",
      "textout(-2147483648, 2147483647, \"x\", 255, 1, 99, -5, -5, 7, 255, -2147483648)",
      "textout(20, 5, \"wrap every letter\", 0, 1, 5, 1, 2147483647, 2, 0, 2147483647)",
      "x$ = textoutclip(0, 0, \"abc\", 0, 1, -1, 2147483647, -2147483648)",
      "h = gettextheight(\"a b c\", 0, -1, 2147483647, 0)",
      "w = gettextwidth(\"abc\", -2147483648, 2147483647)",
      "setformres(-1, 2147483647)",
      "setscrlval(-2147483648, 2147483647)\nsetpixel(0, 0, 5)\nfillrect(0, 0, 2147483647, 2, 5)",
      "paint(-1, -1, 100000, -100000)",
      "ok = loadfont(\"\", 99) + unloadfont(-1) + unloadfont(2147483647) + loadicon(\"none\", -1, 99)",
  };
  for (const char* line : kLines) {
    EXPECT_EQ(run(line), 0) << line;
    EXPECT_EQ(c->display.width, 32) << line;
    EXPECT_EQ(c->display.frame.size(), 32u * 24u) << line;
    // The scroll offsets are reset so that one line's setscrlval does not shift the lines after
    // it.
    c->draw.scrollX = c->draw.scrollY = 0;
  }
}

} // namespace
} // namespace yorv
