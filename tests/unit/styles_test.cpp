// The style table: defaults in both pixel formats, the sheet syntax, page sheets with the reload
// rule, setstyle, and the class entries objects copy.
#include <gtest/gtest.h>

#include "bundle/bundle_file.h"
#include "bundle/container.h"
#include "forms/style_table.h"
#include "forms/styles.h"
#include "gfx/surface.h"
#include "test_support.h"

namespace yorv::forms {
namespace {

class Styles : public test::ContextTest {
 protected:
  // Packs with the packing chosen by the context's current bits per pixel, so expected colours
  // follow whatever depth a test has set before resetting the styles.
  int rgb(int r, int g, int b) { return gfx::PackRgb(gfx::Packing(c->display.bitsPerPixel), r, g, b); }
  int grey(int v) { return rgb(v, v, v); }
  // Fails the check, naming the class, when CopyClassStyles does not return 1, and still returns
  // the filled copy so a test can go on comparing fields.
  ClassStyle copy(const char* cls) {
    ClassStyle s;
    EXPECT_EQ(CopyClassStyles(*c, cls, s), 1) << cls;
    return s;
  }
  // global.css sets entry 0 between a comment and CRLF line ends, page1.css sets entry 1 inside a
  // TEXT block, and empty.css has no text at all for LoadCssBuiltin.
  void openBundle() {
    ASSERT_EQ(bundle::BundleOpen(c->bundle, root + "/app.bdb", 1, 20, 0), 1);
    const std::pair<const char*, const char*> kFiles[] = {
        {"global.css", "/* global */\n0=#00FF00\r\n"}, {"page1.css", "TEXT {\n1=#0000FF\n}\n"}, {"empty.css", ""}};
    for (auto [name, text] : kFiles) ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, name, text, 0), 1);
  }
};

TEST_F(Styles, DefaultsInBothFormats) {
  // ResetStyles runs after each depth change so the defaults are rebuilt with that depth's packing
  // rather than kept from the previous pass.
  for (int bits : {16, 15}) {
    c->display.bitsPerPixel = bits;
    ResetStyles(*c);
    struct Row {
      const char* cls;
      // A pointer to member lets one table row name whichever ClassStyle field it checks.
      int ClassStyle::*field;
      int want;
    };
    const Row kRows[] = {
        {"TEXT", &ClassStyle::FG, grey(0)},         {"TEXT", &ClassStyle::BG, grey(255)},
        {"TEXT", &ClassStyle::SelBG, grey(221)},    {"PASSWORD", &ClassStyle::Brdr, grey(170)},
        {"DATE", &ClassStyle::SelBrdr, grey(170)},  {"LUT", &ClassStyle::BG, grey(245)},
        {"READONLY", &ClassStyle::BG, grey(238)},   {"CHECK", &ClassStyle::Brdr, grey(255)},
        {"RADIO", &ClassStyle::BG, grey(255)},      {"LINK", &ClassStyle::SelBrdr, grey(255)},
        {"LABEL", &ClassStyle::Brdr, grey(255)},    {"BUTTON", &ClassStyle::BG, grey(221)},
        {"SLIDER", &ClassStyle::BG, grey(221)},     {"FRAME", &ClassStyle::Brdr, grey(153)},
        {"FRAME", &ClassStyle::SelFG, grey(255)},   {"HR", &ClassStyle::Brdr, grey(0)},
        {"CHART", &ClassStyle::Brdr, grey(128)},    {"SCROLLVIEW", &ClassStyle::SelFG, grey(255)},
        {"EGRID", &ClassStyle::SelBrdr, grey(0)},   {"TEXT", &ClassStyle::Font, 0},
    };
    for (const Row& r : kRows) EXPECT_EQ(copy(r.cls).*r.field, r.want) << r.cls << " at depth " << bits;
    // Both the title background entry and the out-of-range index 500 read back as 0.
    EXPECT_EQ(StyleValue(*c, kStyleTitleBackground), 0);
    EXPECT_EQ(StyleValue(*c, 500), 0);
  }
}

TEST_F(Styles, SheetLines) {
  struct Case {
    const char* line;
    int entry, want;
  };
  // Values are truncated to signed 16 bits, so 63488 reads as (int16_t)0xF800 and 70000 as 4464.
  // "3=4=5" keeps 4. "600=5" and an overflowing index change nothing. "a5=5", "12" with no '=' and
  // " 13=5" with a leading space leave their entries at the defaults, grey(0) or grey(221).
  const Case kCases[] = {
      {"0=#FF0000", 0, 0xF800},     {"1=#ffffff\r", 1, 0xFFFF}, {"240=2", 240, 2},   {"7=-1", 7, -1},
      {"8=63488", 8, (int16_t)0xF800}, {"9 = 12", 9, 12},        {"10=#0000FF", 10, 0x001F},
      {"3=4=5", 3, 4},              {"11=70000", 11, (int16_t)(70000 & 0xFFFF)},
      {"600=5", 600, 0},            {"a5=5", 5, grey(0)},     {"12", 12, grey(221)}, {" 13=5", 13, grey(0)},
      {"99999999999999999999=7", 0, 0}, {"525=#", 525, 0},
  };
  for (const Case& k : kCases) {
    ResetStyles(*c);
    // Each line is preceded by a comment and followed by a TEXT block, so the parser must step
    // over both to reach and leave the case's line.
    ApplyStyleSheet(*c, std::string("/* x */\n") + k.line + "\nTEXT { }\n");
    EXPECT_EQ(StyleValue(*c, k.entry), (int16_t)k.want) << k.line; // entries are signed 16-bit
  }
  ResetStyles(*c);
  // The last line has no newline and is still applied, and the second assignment to entry 0
  // replaces the first.
  ApplyStyleSheet(*c, "0=#FF0000\n0=#00FF00"); // later lines win
  EXPECT_EQ(StyleValue(*c, 0), 0x07E0);
}

TEST_F(Styles, SetStyleAffectsObjectsCreatedAfterwards) {
  // Taken before the change, this copy shows that objects keep the values they copied.
  ClassStyle before = copy("TEXT");
  EXPECT_EQ(SetStyleBuiltin(*c, 0, 0xF800), 1);
  EXPECT_EQ(SetStyleBuiltin(*c, 526, 1), 1); // ignored
  // A negative index also returns 1 without changing any entry.
  EXPECT_EQ(SetStyleBuiltin(*c, -1, 1), 1);
  // Class names are matched regardless of case, as "text" and "Hidden" show.
  EXPECT_EQ(copy("text").FG, 0xF800);
  EXPECT_EQ(before.FG, 0);

  // Entries 240 and 324 feed the Hidden class's Font and Grad fields.
  SetStyleValue(*c, 240, -3);
  SetStyleValue(*c, 324, 0xFFFF);
  ClassStyle hidden = copy("Hidden");
  EXPECT_EQ(hidden.Font, -3);    // signed entries stay signed ...
  EXPECT_EQ(hidden.Grad, 0xFFFF); // ... colours are 16-bit values
  EXPECT_EQ(copy("COMBO").BG, copy("LIST").BG);
  ClassStyle hr = copy("HR");
  EXPECT_EQ(hr.Font, 0);
  EXPECT_EQ(hr.thickness, 1);
  SetStyleValue(*c, kStylePolyForeground, 0x1234);
  ClassStyle poly = copy("POLY");
  EXPECT_EQ(poly.FG, 0x1234);
  EXPECT_EQ(poly.Brdr, 0);
  ClassStyle title = copy("TITLE");
  EXPECT_EQ(title.BG, 0);
  // An unknown class returns 0 and leaves every field of the passed struct as it was.
  ClassStyle keep;
  keep.FG = 77;
  EXPECT_EQ(CopyClassStyles(*c, "MARQUEE", keep), 0);
  EXPECT_EQ(keep.FG, 77);
}

TEST_F(Styles, PageSheetsAndTheReloadFlag) {
  openBundle();
  EXPECT_EQ(PageStyles(*c, "page1.css"), 1); // flag set at start: defaults, global, page
  EXPECT_EQ(StyleValue(*c, 0), 0x07E0);
  EXPECT_EQ(StyleValue(*c, 1), 0x001F);
  SetStyleValue(*c, 0, 0xF800);
  EXPECT_EQ(PageStyles(*c, "none.css"), 0); // previous page had a sheet: global read again
  EXPECT_EQ(StyleValue(*c, 0), 0x07E0);
  // Entry 1 is back to its default 0xFFFF, read as -1, because page1's value went when the
  // defaults and global sheet were reloaded.
  EXPECT_EQ(StyleValue(*c, 1), (int16_t)0xFFFF);
  SetStyleValue(*c, 0, 0xF800);
  EXPECT_EQ(PageStyles(*c, "none.css"), 0); // and now the styles are kept
  EXPECT_EQ(StyleValue(*c, 0), (int16_t)0xF800);
  EXPECT_EQ(PageStyles(*c, "!page1.css"), 1); // '!' dropped when not found with it
  // Loading a page sheet sets the flag again, so the next page without a sheet reloads the global
  // one.
  EXPECT_EQ(c->styles.reloadGlobal, true);
  SetReloadGlobalCss(*c, 0);
  EXPECT_EQ(c->styles.reloadGlobal, false);
  // LoadCssBuiltin returns 1 for a file that exists even when it is empty, and 0 for one that is
  // absent.
  EXPECT_EQ(LoadCssBuiltin(*c, "empty.css"), 1);
  EXPECT_EQ(LoadCssBuiltin(*c, "missing.css"), 0);
  // The bundle is closed here because the fixture's TearDown only destroys the context.
  bundle::BundleClose(c->bundle);
}

} // namespace
} // namespace yorv::forms
