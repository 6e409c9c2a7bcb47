// The page painter, read back at chosen pixels of the frame buffer: one page with one of each
// painted class, check boxes and radio buttons checked against unchecked, the caret and selection
// of a focused field, the password mask and the date format, free text in its format, scrolling
// and the scroll bar, and the tag-error screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "forms/events.h"
#include "forms/markup.h"
#include "forms/name_index.h"
#include "forms/page.h"
#include "gfx/fonts.h"
#include "gfx/surface.h"
#include "test_support.h"

namespace yorv::forms {
namespace {

constexpr int kW = 240, kH = 268; // the client area of a 240 x 320 device
constexpr int kLine = 14;         // line height of the default font

class Paint : public test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    ASSERT_TRUE(gfx::CreateSurface(*c, kW, kH));
  }
  void parse(const std::string& markup) {
    ClearPage(*c);
    ASSERT_EQ(ParsePage(*c, markup, "!p.frm", false), kParseBuilt) << markup;
    c->page.focus = -1; // a fresh page focuses its first control; these looks start unfocused
  }
  void paint(const std::string& markup) {
    parse(markup);
    PaintPage(*c);
  }
  int index(std::string_view name) {
    const FormObject* o = FindObject(c->page.names, c->page.objects, name, 0);
    for (size_t i = 0; i < c->page.objects.size(); ++i)
      if (c->page.objects[i].get() == o) return (int)i;
    ADD_FAILURE() << "no object " << name;
    return -1;
  }
  FormObject& object(std::string_view name) { return *c->page.objects[(size_t)index(name)]; }
  uint16_t at(int x, int y) const { return c->display.frame[(size_t)y * kW + x]; }
  // Pixels of `colour` in the rectangle.
  int count(int x, int y, int w, int h, uint16_t colour) const {
    return test::CountColour(c->display.frame, kW, x, y, w, h, colour);
  }
  std::vector<uint16_t> grab(int x, int y, int w, int h) const {
    std::vector<uint16_t> out;
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) out.push_back(at(i, j));
    return out;
  }
  static uint16_t grey(int v) { return gfx::PackRgb(gfx::Packing(16), v, v, v); }
};

constexpr uint16_t kBlack = 0x0000, kWhite = 0xFFFF, kRed = 0xF800;

TEST_F(Paint, OneOfEachClass) {
  paint("<TEXT NAME=\"text\" X=\"0\" Y=\"0\" W=\"60\" VALUE=\"ab\">"
        "<READONLY X=\"80\" Y=\"0\" W=\"60\" VALUE=\"r\">"
        "<CALC X=\"160\" Y=\"0\" W=\"60\" VALUE=\"1.5\">"
        "<CHECK X=\"0\" Y=\"20\" LABEL=\"yes\" CHECKED=\"1\">"
        "<RADIO X=\"120\" Y=\"20\" LABEL=\"one\" CHECKED=\"1\">"
        "<LINK X=\"0\" Y=\"40\" VALUE=\"go\">"
        "<POPUP X=\"120\" Y=\"40\" W=\"60\">"
        "<BUTTON X=\"0\" Y=\"60\" W=\"60\" H=\"20\" VALUE=\"OK\">"
        "<SUBMIT X=\"80\" Y=\"60\" W=\"60\" H=\"20\" VALUE=\"Go\">"
        "<CANCEL X=\"160\" Y=\"60\" W=\"60\" H=\"20\" VALUE=\"No\">"
        "<LABEL X=\"0\" Y=\"90\" W=\"100\" H=\"32\" VALUE=\"one two three four\">"
        "<MULTILINE X=\"120\" Y=\"90\" W=\"100\" H=\"32\" VALUE=\"a%0Ab\">"
        "<HR X=\"0\" Y=\"130\" W=\"100\">"
        "<POLY X=\"120\" Y=\"130\" COORDS=\"0,0,20,0\">"
        "<SIGNATURE X=\"0\" Y=\"150\" W=\"100\" H=\"30\">"
        "<LIST X=\"120\" Y=\"150\" VALUE=\"2\" ITEMS=\"1,one,2,two\">"
        "<HIDDEN X=\"0\" Y=\"190\" BG=\"0xF800\">"
        "<TEXT X=\"120\" Y=\"190\" BG=\"0xF800\" HIDDEN=\"1\">"
        "<TITLE X=\"0\" Y=\"215\" VALUE=\"Head\">");
  struct Check {
    const char* what;
    int x, y, w, h;
    uint16_t colour;
    int atLeast, atMost; // pixels of colour in the rectangle
  };
  const int big = kW * kH;
  const Check kChecks[] = {
      {"text border", 0, 0, 60, 1, grey(170), 60, 60},
      {"text value", 2, 1, 16, 12, kBlack, 10, big},
      {"text background", 20, 1, 38, 12, kWhite, 38 * 12, big},
      {"readonly background", 82, 1, 56, 12, grey(238), 40, big},
      {"calc value", 162, 1, 30, 12, kBlack, 10, big},
      {"check label", 16, 21, 30, 12, kBlack, 10, big},
      {"radio ring", 120, 20, 16, 14, kBlack, 10, big},
      {"link underline", 2, 40 + kLine - 1, 16, 1, kBlack, 16, 16},
      {"popup dots", 120 + 60 - 9, 40 + 6, 8, 2, kBlack, 12, 12},
      {"button face", 10, 62, 40, 2, grey(221), 1, big},
      {"button light edge", 1, 61, 57, 1, kWhite, 57, 57},
      {"button dark edge", 1, 78, 58, 1, grey(128), 58, 58},
      {"button caption", 20, 63, 20, 14, kBlack, 10, big},
      {"submit caption", 100, 63, 20, 14, kBlack, 10, big},
      {"cancel caption", 180, 63, 20, 14, kBlack, 10, big},
      {"label first line", 2, 92, 96, kLine, kBlack, 10, big},
      {"label wrapped line", 2, 92 + kLine, 96, kLine, kBlack, 10, big},
      {"multiline second line", 122, 92 + kLine, 20, kLine, kBlack, 5, big},
      {"rule", 0, 130 + (kLine - 1) / 2, 100, 1, kBlack, 100, 100},
      {"poly", 120, 130, 21, 1, kBlack, 21, 21},
      {"signing line", 4, 150 + 30 - 4, 92, 1, kBlack, 92, 92},
      {"list selection", 122, 151, 40, 12, kBlack, 10, big},
      {"hidden class and hidden object", 0, 190, kW, 20, kRed, 0, 0},
      {"title bar", 60, 215, kW - 60, kLine, kBlack, (kW - 60) * kLine, big},
      {"title text", 2, 215, 40, kLine, kWhite, 10, big},
  };
  for (const Check& k : kChecks) {
    int n = count(k.x, k.y, k.w, k.h, k.colour);
    EXPECT_GE(n, k.atLeast) << k.what;
    EXPECT_LE(n, k.atMost) << k.what;
  }
  EXPECT_EQ(count(kW - 13, 0, 13, kH, grey(192)), 0); // a short page has no scroll bar
}

TEST_F(Paint, CheckedAgainstUnchecked) {
  for (const char* tag : {"CHECK", "RADIO"}) {
    paint(std::string("<") + tag + " X=\"0\" Y=\"0\" CHECKED=\"1\"><" + tag + " X=\"0\" Y=\"20\" CHECKED=\"0\">");
    // The mark is 12 x 12 at (2, 1) of each box; its inside is what checking changes.
    EXPECT_GT(count(5, 4, 6, 6, kBlack), 6) << tag;
    EXPECT_EQ(count(5, 24, 6, 6, kBlack), 0) << tag;
  }
  paint("<CHECK X=\"0\" Y=\"0\" W=\"100\" STYLE=\"32\" CHECKED=\"1\">"); // style 0x20: the box at the right
  EXPECT_EQ(count(0, 0, 80, kLine, kBlack), 0);
  EXPECT_GT(count(86, 1, 12, 12, kBlack), 20);
}

TEST_F(Paint, CaretAndSelectionOfAFocusedField) {
  struct Case {
    const char* tag;
    bool focused;
    int disabled;
    int caret;   // byte offset
    int caretX;  // where the caret column is, -1 = nowhere
  };
  const int text = 2, adv = 8; // the text starts at the inset; 8 x 14 characters
  const Case kCases[] = {
      {"TEXT", true, 0, 2, text + 2 * adv},  {"TEXT", true, 0, 0, text},
      {"PASSWORD", true, 0, 1, text + adv},  {"TEXT", false, 0, 2, -1},
      {"TEXT", true, 1, 2, -1},              {"READONLY", true, 0, 2, -1},
      {"MULTILINE", true, 0, 1, text + adv},
  };
  for (const Case& k : kCases) {
    parse(std::string("<") + k.tag + " NAME=\"f\" X=\"0\" Y=\"0\" W=\"100\" VALUE=\"ab\">");
    FormObject& f = object("f");
    f.H = kLine + 4;
    f.caret = k.caret;
    f.Disabled = k.disabled;
    c->page.focus = k.focused ? 0 : -1;
    PaintPage(*c);
    const int top = 2; // a line centred in 18 rows, or below a multi-line field's inset
    int columns = 0;
    for (int x = 0; x < 100; ++x) columns += count(x, top, 1, kLine, kBlack) == kLine;
    if (k.caretX < 0) {
      EXPECT_EQ(columns, 0) << k.tag << " caret " << k.caret;
    } else {
      EXPECT_EQ(columns, 1) << k.tag << " caret " << k.caret;
      EXPECT_EQ(count(k.caretX, top, 1, kLine, kBlack), kLine) << k.tag << " caret " << k.caret;
    }
  }
  // A selection is inverted: the first character's box is the foreground, its strokes the background.
  parse("<TEXT NAME=\"f\" X=\"0\" Y=\"0\" W=\"100\" VALUE=\"ab\">");
  object("f").StartSel = 0;
  object("f").EndSel = 1;
  PaintPage(*c);
  EXPECT_GT(count(text, 0, adv, kLine, kBlack), adv * kLine / 2);
  EXPECT_LT(count(text + adv, 0, adv, kLine, kBlack), adv * kLine / 2);
}

TEST_F(Paint, FocusedObjectShowsItsSelectedLook) {
  parse("<TEXT NAME=\"a\" X=\"0\" Y=\"0\" W=\"60\" SELBG=\"0xF800\" SELBRDR=\"0x001F\">");
  PaintPage(*c);
  EXPECT_EQ(at(30, 5), kWhite);
  c->page.focus = 0;
  PaintPage(*c);
  EXPECT_EQ(at(30, 5), kRed);
  EXPECT_EQ(at(0, 0), 0x001F);
}

TEST_F(Paint, PasswordShowsOneMaskCharacterPerCharacter) {
  // Two characters (one of them two bytes long) mask like the text "**".
  paint("<PASSWORD X=\"0\" Y=\"0\" W=\"60\" VALUE=\"\xC3\xA9z\"><TEXT X=\"80\" Y=\"0\" W=\"60\" VALUE=\"**\">");
  EXPECT_EQ(grab(0, 0, 60, kLine), grab(80, 0, 60, kLine));
  EXPECT_GT(count(0, 0, 60, kLine, kBlack), 10);
}

TEST_F(Paint, DateShownThroughItsFormat) {
  struct Case {
    const char* format;
    const char* shown;
  };
  const Case kCases[] = {
      {"", "01/31/2024"}, {"dd.mm.yyyy", "31.01.2024"}, {"MM-DD-YY", "01-31-24"}, {"short", "01/31/2024"},
  };
  for (const Case& k : kCases) {
    parse(std::string("<DATE NAME=\"d\" X=\"0\" Y=\"0\" FORMAT=\"") + k.format + "\" VALUE=\"20240131\">");
    PaintPage(*c);
    int w = object("d").W;
    std::vector<uint16_t> date = grab(0, 0, w, kLine);
    paint("<TEXT X=\"0\" Y=\"0\" W=\"" + std::to_string(w) + "\" VALUE=\"" + k.shown + "\">");
    EXPECT_EQ(date, grab(0, 0, w, kLine)) << k.format;
  }
}

TEST_F(Paint, PressedButtonSwapsItsEdges) {
  parse("<BUTTON NAME=\"b\" X=\"0\" Y=\"0\" W=\"60\" H=\"20\" VALUE=\"OK\">");
  PaintPage(*c);
  std::vector<uint16_t> up = grab(0, 0, 60, 20);
  c->page.pressed = 0;
  PaintPage(*c);
  EXPECT_EQ(at(1, 1), grey(128));
  EXPECT_EQ(at(58, 18), kWhite);
  EXPECT_NE(up, grab(0, 0, 60, 20));
}

TEST_F(Paint, RoundedBoxLeavesItsCornersAndFillsItsGradient) {
  paint("<TEXT X=\"0\" Y=\"0\" W=\"60\" H=\"20\" RADIUS=\"6\" BG=\"0xF800\" BRDR=\"0x001F\">"
        "<TEXT X=\"80\" Y=\"0\" W=\"60\" H=\"20\" BG=\"0x001F\" GRAD=\"0xF800\" GRADDIR=\"1\" BRDR=\"0xFFFF\">");
  EXPECT_EQ(at(0, 0), kWhite);
  EXPECT_EQ(at(0, 10), 0x001F);
  EXPECT_EQ(at(30, 10), kRed);
  auto red = [&](int y) { return at(110, y) >> 11; };
  auto blue = [&](int y) { return at(110, y) & 31; };
  EXPECT_LT(red(1), red(18)); // the gradient runs from blue at the top to red at the bottom
  EXPECT_GT(blue(1), blue(18));
}

TEST_F(Paint, FreeTextInItsFormat) {
  paint("Hi <FONT FG=\"0xF800\" BG=\"0x001F\">red\nstill red");
  EXPECT_GT(count(0, 0, 16, kLine, kBlack), 10);     // "Hi" in the page's text colour
  EXPECT_GT(count(24, 0, 24, kLine, kRed), 10);      // "red" in its format's colour...
  EXPECT_GT(count(24, 0, 24, kLine, 0x001F), 100);   // ...over its background
  EXPECT_EQ(count(0, kLine, kW, kH - kLine, kBlack), 0); // the format holds for the next line
  EXPECT_GT(count(0, kLine + 4, 80, kLine, kRed), 10);
}

TEST_F(Paint, ControlsUnderTheFreeTextAndScrolledPages) {
  paint("<TEXT X=\"0\" Y=\"0\" W=\"60\" BG=\"0xF800\">");
  c->page.runs.push_back(TextRun{0, 0, 0, 0, kNoColour, kNoColour, kNoColour, "X"});
  PaintPage(*c);
  EXPECT_GT(count(0, 0, 8, kLine, kBlack), 10); // the text is drawn over the control
  // A page taller than the client area: the bar at the right edge, the controls moved by the
  // scroll position unless they are not Scrollable.
  paint("<TEXT X=\"0\" Y=\"400\" BG=\"0xF800\"><TEXT X=\"120\" Y=\"20\" SCROLLABLE=\"0\" BG=\"0x07E0\">");
  EXPECT_EQ(count(kW - 13, 0, 13, kH, grey(192)) > 0, true);
  EXPECT_EQ(count(0, 0, 100, kH, kRed), 0);
  c->draw.scrollY = 390;
  PaintPage(*c);
  EXPECT_EQ(at(50, 15), kRed);
  EXPECT_EQ(at(150, 25), 0x07E0);
  // The thumb has moved to the end of the track.
  EXPECT_EQ(at(kW - 7, kH - 14), grey(128));
}

// Sizes, offsets and scroll positions at the ends of their range paint without overflow (the
// sanitizer build is the check) and leave the pixels of the page that lie elsewhere alone.
TEST_F(Paint, ExtremeNumbersStayOnTheSurface) {
  const char* kPages[] = {
      "<LABEL W=\"2147483647\" H=\"2147483647\" LINESPACING=\"2147483647\" STARTLINE=\"-9\" VALUE=\"a b c\">",
      "<MULTILINE W=\"-7\" STARTLINE=\"2147483647\" LINESPACING=\"-2147483648\" VALUE=\"a\">",
      "<TEXT X=\"-2147483648\" Y=\"2147483647\" W=\"2147483647\" VALUE=\"x\">",
      "<BUTTON W=\"3\" H=\"2\" RADIUS=\"2147483647\" VALUE=\"OK\">",
      "<HR THICKNESS=\"-3\"><POLY COORDS=\"-32768,32767,32767,-32768\" THICKNESS=\"2147483647\" CLOSED=\"1\">",
      "<CHECK W=\"0\" H=\"0\" STYLE=\"-1\" CHECKED=\"1\"><RADIO H=\"-5\" CHECKED=\"1\">",
  };
  for (const char* page : kPages) {
    // Above the horizontal scroll bar, which the widest pages show.
    parse(std::string(page) + "<TEXT NAME=\"mark\" X=\"200\" Y=\"230\" W=\"10\" BG=\"0xF800\">");
    const int scrolls[][2] = {{0, 0}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}};
    for (const auto& s : scrolls) {
      c->draw.scrollX = s[0], c->draw.scrollY = s[1];
      object("mark").Scrollable = 0;
      PaintPage(*c);
      EXPECT_EQ(at(205, 235), kRed) << page;
    }
  }
}

TEST_F(Paint, TagErrorScreen) {
  ClearPage(*c);
  ASSERT_EQ(ParsePage(*c, "<TEXT NAME= \"x\">", "!bad.frm", false), kParseFailed);
  PaintPage(*c);
  EXPECT_GT(count(10, 10, 60, kLine, kBlack), 20);          // the URL
  EXPECT_GT(count(10, 10 + 2 * kLine, 100, kLine, kBlack), 20); // "Tag Error Near "
  EXPECT_EQ(count(10, 10 + 3 * kLine, kW - 20, 1, kBlack), kW - 20); // the excerpt's box
}

} // namespace
} // namespace yorv::forms
