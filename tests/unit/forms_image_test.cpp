// The IMAGE control: pictures from the bundle, the device and a URL's cache file, a URL that
// cannot be fetched, scaling on load and on drawing, the transparent colour, colour adjustments,
// a new SRC from a script, and the tap that runs its Click handler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "bundle/bundle_file.h"
#include "bundle/container.h"
#include "forms/events.h"
#include "forms/image_control.h"
#include "forms/markup.h"
#include "forms/name_index.h"
#include "forms/page.h"
#include "forms/page_load.h"
#include "forms/signature.h"
#include "gfx/surface.h"
#include "script/encode.h"
#include "script/callbacks.h"
#include "script/interp.h"
#include "forms_page_fixture.h"
#include "test_support.h"

namespace yorv::forms {
namespace {

constexpr uint16_t kWhite = 0xFFFF, kRed = 0xF800, kBlue = 0x001F, kGreen = 0x07E0;

std::string fixture(const std::string& name) {
  auto p = std::filesystem::path(YORV_TEST_DATA).parent_path() / "fixtures" / "images" / name;
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ImageControl : public test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    put("colours.png", fixture("rgba.png")); // 5 x 3, last column clear
    put("blocks.jpg", fixture("blocks.jpg")); // 16 x 16: red, blue / green, white
  }
  // Shows the page, painted.
  void show(const std::string& markup, const std::string& script = "") {
    PageTest::show(markup, script);
    paint();
  }
  const ImagePicture& state(std::string_view name) { return *PictureOf(obj(name)); }
};

TEST_F(ImageControl, PicturesFromTheBundleAndTheDevice) {
  writeHost("\\temp\\two.bin", std::string{2, 0, 1, 0, 0x1F, 0, 0, (char)0xF8});
  show("<IMAGE NAME=\"a\" X=\"10\" Y=\"10\" SRC=\"!colours.png\">"
       "<IMAGE NAME=\"b\" X=\"30\" Y=\"10\" SRC=\"@\\temp\\two.bin\">"
       "<IMAGE NAME=\"c\" X=\"50\" Y=\"10\" SRC=\"!missing.png\">");
  EXPECT_EQ(obj("a").W, 5);
  EXPECT_EQ(obj("a").H, 3);
  EXPECT_EQ(at(10, 10), kRed);
  EXPECT_EQ(at(14, 10), kWhite); // the clear column shows the page
  EXPECT_EQ(at(30, 10), kBlue);
  EXPECT_EQ(at(31, 10), kRed);
  EXPECT_TRUE(state("c").picture.pixels.empty());
  EXPECT_NE(state("c").error.find("missing.png"), std::string::npos);
}

TEST_F(ImageControl, StoredSignature) {
  writeHost("\\temp\\s.sig", "sig100x50;0,0 99,49");
  show("<IMAGE NAME=\"s\" X=\"0\" Y=\"0\" SRC=\"@\\temp\\s.sig\">");
  const BoxRect pad = SignaturePadSize(*c);
  EXPECT_EQ(obj("s").W, pad.w - 8);
  EXPECT_EQ(obj("s").H, pad.h - 40);
  EXPECT_EQ(at(0, 0), 0x0000); // the stroke from corner to corner
  EXPECT_EQ(at(obj("s").W - 1, 0), kWhite);
}

TEST_F(ImageControl, UrlsNeedTheHttpClientUnlessCached) {
  writeHost("\\temp\\cached.jpg", fixture("blocks.jpg"));
  show("<IMAGE NAME=\"u\" X=\"0\" Y=\"0\" SRC=\"http://example.com/a.jpg\">"
       "<IMAGE NAME=\"k\" X=\"0\" Y=\"40\" SRC=\"http://example.com/b.jpg\" CacheFile=\"\\temp\\cached.jpg\">");
  EXPECT_TRUE(state("u").picture.pixels.empty());
  EXPECT_NE(state("u").error.find("no HTTP client"), std::string::npos) << state("u").error;
  EXPECT_EQ(obj("k").W, 16);
  EXPECT_EQ(state("k").error, "");
}

TEST_F(ImageControl, ARelativeSourceOnAPageFromAUrlIsAUrl) {
  ClearPage(*c);
  ASSERT_EQ(ParsePage(*c, "<IMAGE NAME=\"r\" SRC=\"pics/logo.png\"><IMAGE NAME=\"b\" SRC=\"!colours.png\">",
                      "http://example.com/app/p.frm", false),
            kParseBuilt);
  EXPECT_NE(state("r").error.find("http://example.com/app/pics/logo.png"), std::string::npos) << state("r").error;
  EXPECT_EQ(obj("b").W, 5); // a bundle file stays one
}

TEST_F(ImageControl, ScalingAndTransparentColour) {
  show("<IMAGE NAME=\"half\" X=\"0\" Y=\"0\" SRC=\"!blocks.jpg\" ScaleDown=\"2\">"
       "<IMAGE NAME=\"big\" X=\"40\" Y=\"0\" SRC=\"!blocks.jpg\" DestW=\"32\" DestH=\"32\">"
       "<IMAGE NAME=\"key\" X=\"100\" Y=\"0\" SRC=\"!colours.png\" TransCol=\"0xF800\">"
       "<IMAGE NAME=\"faded\" X=\"100\" Y=\"10\" SRC=\"!colours.png\" ALPHA=\"128\">"
       "<IMAGE NAME=\"huge\" X=\"0\" Y=\"200\" SRC=\"!colours.png\" DestW=\"2147483647\" DestH=\"2147483647\">");
  EXPECT_EQ(obj("half").W, 8);
  EXPECT_EQ(obj("big").W, 16); // drawn at DestW x DestH, its size stays the picture's
  auto near = [](uint16_t p, uint16_t want) { return std::abs((p >> 11) - (want >> 11)) <= 2 && std::abs((p & 31) - (want & 31)) <= 2; };
  EXPECT_TRUE(near(at(5, 1), kBlue)) << at(5, 1);
  EXPECT_TRUE(near(at(40 + 20, 2), kBlue)) << at(60, 2); // the right half of the 32-pixel box
  EXPECT_TRUE(near(at(40 + 31, 31), kWhite));
  EXPECT_EQ(at(100, 0), kWhite); // red is the transparent colour
  EXPECT_EQ(at(101, 0), kGreen);
  EXPECT_EQ(at(100, 10) >> 11, 31);           // half red over white: red stays full,
  EXPECT_NEAR(at(100, 10) & 31, 15, 1);       // blue half way
  EXPECT_EQ(at(0, 200), kRed);                // a picture stretched far past the screen
  EXPECT_EQ(at(239, 267), kRed);
}

TEST_F(ImageControl, ColourAdjustments) {
  show("<IMAGE NAME=\"noRed\" X=\"0\" Y=\"0\" SRC=\"!colours.png\" ROFF=\"-255\">"
       "<IMAGE NAME=\"turned\" X=\"0\" Y=\"10\" SRC=\"!colours.png\" HUE=\"120\">"
       "<IMAGE NAME=\"grey\" X=\"0\" Y=\"20\" SRC=\"!colours.png\" SAT=\"-100\" RSCALE=\"100\">");
  EXPECT_EQ(at(0, 0), 0x0000);        // red less all its red is black
  EXPECT_EQ(at(1, 0), kGreen);        // green keeps
  EXPECT_EQ(at(0, 10) >> 11, 0);      // red turned a third of the way round is green
  EXPECT_GT(at(0, 10) >> 5 & 63, 56);
  uint16_t g = at(0, 20);             // no saturation: grey
  EXPECT_EQ(g >> 11, g & 31);
}

TEST_F(ImageControl, NewSourceFromAScriptAndTheTap) {
  show("<IMAGE NAME=\"logo\" X=\"20\" Y=\"20\" SRC=\"!colours.png\" focussable=\"1\">",
       "sub logo_Click\n print \"click \", #logo.W\nendsub\n"
       "sub swap\n #logo.SRC = \"!blocks.jpg\"\nendsub\n");
  int r = OnPenDown(*c, 22, 21) | OnPenUp(*c, 22, 21);
  EXPECT_NE(r & kImage, 0);
  EXPECT_EQ(output(), "click 5\n");
  script::RunRoutineCall(*c, "swap");
  EXPECT_EQ(obj("logo").W, 16);
  EXPECT_EQ(obj("logo").H, 16);
}

} // namespace
} // namespace yorv::forms
