// The markup pass: tag matching, attribute syntax, markup-only actions, text flow and wrapping,
// the 1020-byte flush, tag errors and append mode.
#include <gtest/gtest.h>

#include <string>

#include "forms/markup.h"
#include "forms/markup_tags.h"
#include "forms/name_index.h"
#include "forms/page.h"
#include "forms/properties.h"
#include "forms/tag_error.h"
#include "gfx/fonts.h"
#include "test_support.h"

namespace yorv::forms {
namespace {

// The display width set in SetUp, which the text flow wraps at when no format tag gives a width;
// LongLineFlushesInPiecesOf1020 divides it by one character's advance to get the bytes per line.
constexpr int kClientWidth = 240;

class Markup : public test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    c->display.width = kClientWidth;
  }
  // Every pass is named "!page.frm", which the tag error screen shows as its first text; append
  // false starts the page over, true continues it.
  int parse(const std::string& text, bool append = false) { return ParsePage(*c, text, "!page.frm", append); }
  // The index picks among objects that share a name: AppendContinuesThePage reads the second "a"
  // with index 1.
  const FormObject* object(std::string_view name, int index = 0) {
    return FindObject(c->page.names, c->page.objects, name, index);
  }
  // Joins the text of all runs, so a test can check that no byte was lost, added or split off.
  std::string allText() {
    std::string s;
    for (const TextRun& r : c->page.runs) s += r.text;
    return s;
  }
  // The advance of one byte in the page's current font, used to work out where runs and controls
  // are expected to start.
  int advance(char ch) { return gfx::CharAdvance(*c, ch, 0, c->page.format.font); }
};

// Matching is by prefix and ignores case, so "TEXTBOX>" and "textarea>" both give the text kind.
// The table's order decides between rows: "FULLLIST>" finds the full list but "FULL>" falls to the
// format row, as "font>" and "F>" do. Closing tags, comments and a blank after '<' find no row.
TEST(MarkupTags, PrefixMatchInTableOrder) {
  struct Case {
    const char* afterLt;
    int kind; // kKinds: no tag
  };
  const Case kCases[] = {
      {"TEXTBOX>", kKindText},      {"textarea>", kKindText},   {"PASSWORD>", kKindPassword},
      {"HIDDENFIELD", kKindHidden}, {"FULLLIST>", kKindFullList}, {"FULL>", kKindFormat},
      {"FRAMESET", kKindFrame},     {"font>", kKindFormat},     {"F>", kKindFormat},
      {"br>", kKinds},              {"/TEXT>", kKinds},         {"!-- x -->", kKinds},
      {" TEXT>", kKinds},           {"LISTING>", kKindList},    {"HR>", kKindHr},
  };
  for (const Case& k : kCases) {
    const TagRow* row = MatchTag(k.afterLt);
    // kKinds stands for "no row": those inputs must give null.
    if (k.kind == kKinds) EXPECT_EQ(row, nullptr) << k.afterLt;
    else ASSERT_TRUE(row && row->kind == k.kind) << k.afterLt;
  }
}

TEST(MarkupTags, EndSkipsQuotedBytesAndHasALimit) {
  // Quoted '>' bytes are skipped: the first closing quote comes at index 9 and the second at 16,
  // so the '>' at 17 is the end.
  EXPECT_EQ(FindTagEnd("<T a=\"x>y\" b='\">'>z", 0), 17u);
  EXPECT_EQ(FindTagEnd("<a>>", 0), 3u); // the search starts at the third byte after '<'
  // A quote that never closes runs the search to the string's size, 13 here.
  EXPECT_EQ(FindTagEnd("<TEXT a=\"open", 0), 13u);
  std::string far = "<TEXT " + std::string(kTagSearchMax + 10, 'a') + ">";
  // A tag longer than kTagSearchMax has no end, even though a '>' follows.
  EXPECT_EQ(FindTagEnd(far, 0), std::string_view::npos);
}

TEST_F(Markup, UnrecognisedTagDropsTheByteAfterIt) {
  // "a<br>xb" gives "ab": the tag and the 'x' after it are dropped, and the newline ends the line
  // without adding text.
  ASSERT_EQ(parse("a<br>xb\n"), kParseBuilt);
  EXPECT_EQ(allText(), "ab");
  EXPECT_TRUE(c->page.objects.empty());
}

TEST_F(Markup, QuotedValuesAndPercentEscapes) {
  ASSERT_EQ(parse("<TEXT NAME=\"a\" VALUE=\"x>y\"><TEXT NAME='b' VALUE='50%25 %22q%22 %zz %4'>"
                  "<CALC NAME=\"c\" FORMAT=\"%25.1\">"),
            kParseBuilt);
  EXPECT_EQ(object("a")->value, "x>y");
  // %25 and %22 decode to '%' and '"'; "%zz" (not hex) and "%4" (one digit) stay as written.
  EXPECT_EQ(object("b")->value, "50% \"q\" %zz %4");
  EXPECT_EQ(*TextProperty(const_cast<FormObject&>(*object("c")), "Format"), "%25.1f"); // kept as written
}

TEST_F(Markup, BlankAfterEqualsIsATagError) {
  // One bad tag fails the whole page: even "ok", built before it, is removed.
  ASSERT_EQ(parse("hello\n<TEXT NAME=\"ok\">\n<TEXT NAME= \"x\">\tmore"), kParseFailed);
  EXPECT_TRUE(c->page.failed);
  EXPECT_TRUE(c->page.objects.empty());
  // The excerpt starts at the bad tag, and the tab after it is shown as a blank.
  EXPECT_EQ(c->page.excerpt, "<TEXT NAME= \"x\"> more");
  std::vector<ErrorScreenText> screen = TagErrorScreen(*c);
  ASSERT_EQ(screen.size(), 3u);
  EXPECT_EQ(screen[0].text, "!page.frm");
  EXPECT_EQ(screen[1].text, "Tag Error Near ");
  EXPECT_EQ(screen[2].text, c->page.excerpt);
  EXPECT_EQ(parse("<TEXT NAME=\"y\">"), kParseFailed); // a failed page takes nothing more
  EXPECT_TRUE(c->page.objects.empty());
}

TEST_F(Markup, SyntaxErrorsAndHarmlessOddities) {
  struct Case {
    const char* text;
    int result;
  };
  const Case kCases[] = {
      {"<TEXT NAME =\"x\" VALUE=\"v\">", kParseBuilt}, // the name "NAME " matches nothing
      {"<TEXT NAME>", kParseFailed},                 // no '='
      {"<TEXT NAME=x>", kParseFailed},               // no opening quote
      {"<TEXT NAME=\"x>", kParseFailed},             // no closing quote: the tag runs to the end
      {"<TEXT NAME=\"x\"/>", kParseBuilt},
      {"<TEXT\tNAME=\"x\"\n VALUE='y'>", kParseBuilt},
      {"<br NAME>", kParseBuilt},                    // unrecognised tags are not read
  };
  for (const Case& k : kCases) {
    // A failed page takes nothing more, so each case needs a cleared page or a failure would spill
    // into later cases.
    ClearPage(*c);
    EXPECT_EQ(parse(k.text), k.result) << k.text;
  }
  ClearPage(*c);
  ASSERT_EQ(parse("<TEXT NAME =\"x\" VALUE=\"v\">"), kParseBuilt);
  // The attribute "NAME " is not NAME, so the name stays empty while VALUE is still read.
  EXPECT_EQ(c->page.objects[0]->Name, "");
  EXPECT_EQ(c->page.objects[0]->value, "v");
}

TEST_F(Markup, MaxLengthMustComeBeforeALongValue) {
  std::string v(300, 'v');
  ASSERT_EQ(parse("<TEXT NAME=\"late\" VALUE=\"" + v + "\" MAXLENGTH=\"400\">"
                  "<TEXT NAME=\"early\" MAXLENGTH=\"400\" VALUE=\"" + v + "\">"
                  "<TEXT NAME=\"huge\" MAXLENGTH=\"2147483647\" VALUE=\"" + v + "\">"),
            kParseBuilt);
  // VALUE is read before MAXLENGTH here, so it is cut to 248 bytes under the limit then in force;
  // "early" keeps all 300.
  EXPECT_EQ(object("late")->value.size(), 248u);
  EXPECT_EQ(object("late")->MaxLength, 400);
  EXPECT_EQ(object("early")->value.size(), 300u);
  EXPECT_EQ(object("huge")->MaxLength, kDefaultMaxLength); // past the limit: ignored
}

TEST_F(Markup, TagWithoutCloseStillCreatesItsObject) {
  // The tag runs to the end of the text and still builds a CHECK, whose default value is "1".
  ASSERT_EQ(parse("text <CHECK NAME=\"c\""), kParseBuilt);
  ASSERT_EQ(c->page.objects.size(), 1u);
  EXPECT_EQ(object("c")->value, "1");
}

TEST_F(Markup, ControlsFlowAfterTextAndPositionsMoveTheFlow) {
  ASSERT_EQ(parse("ab<TEXT NAME=\"t\" W=\"50\"><TEXT NAME=\"u\" X=\"100\" Y=\"40\"><LINK NAME=\"l\">"), kParseBuilt);
  // "t" starts after "ab", at twice the advance of 'a'.
  EXPECT_EQ(object("t")->X, 2 * advance('a'));
  // "u" moves the flow to x 100, y 40; "l" follows it at 100 plus u's default width on the same y.
  EXPECT_EQ(object("l")->X, 100 + kDefaultWidth);
  EXPECT_EQ(object("l")->Y, 40);
  // The page extent reaches past the last control by at least kExtentMargin.
  EXPECT_GE(c->page.extentW, object("l")->X + kDefaultWidth + kExtentMargin);
}

TEST_F(Markup, AbsurdGeometryStaysInsideThePageLimit) {
  // The largest int for X and W, an H beyond 32 bits and the smallest int for W must all be held
  // in check.
  ASSERT_EQ(parse("<TEXT X=\"2147483647\" W=\"2147483647\" H=\"99999999999\"><TEXT W=\"-2147483648\">x\n"),
            kParseBuilt);
  // x stays within kPageLimit, the line height within kPageLimit plus one kLineGap, and y within
  // twice the limit.
  EXPECT_LE(c->page.x, kPageLimit);
  EXPECT_LE(c->page.lineHeight, kPageLimit + kLineGap);
  EXPECT_LE(c->page.y, 2 * kPageLimit);
}

TEST_F(Markup, TextFormatTag) {
  // FG gives "red" its colour; the F tag then narrows the wrap width to 100 px for the text after
  // it.
  ASSERT_EQ(parse("<FONT FG=\"0xF800\">red\n<F W=\"100\">aaaa bbbb cccc dddd eeee ffff\n"), kParseBuilt);
  ASSERT_FALSE(c->page.runs.empty());
  EXPECT_EQ(c->page.runs[0].text, "red");
  EXPECT_EQ(c->page.runs[0].fg, 0xF800);
  // Each wrapped run must end within the 100 px the F tag set.
  for (size_t i = 1; i < c->page.runs.size(); ++i) {
    const TextRun& r = c->page.runs[i];
    EXPECT_LE(r.x + advance('a') * (int)r.text.size(), 100) << r.text;
  }
  EXPECT_GT(c->page.runs.size(), 2u);
  EXPECT_EQ(c->page.runs[1].text, "aaaa bbbb"); // cut after the blank, which is dropped
}

TEST_F(Markup, FormatTagWithoutWidthKeepsTheClientWidth) {
  // A single run shows the twenty bytes were not wrapped, so a format tag with no W leaves the
  // width at 240.
  ASSERT_EQ(parse("<FONT Style=\"1\">" + std::string(20, 'a') + "\n"), kParseBuilt);
  ASSERT_EQ(c->page.runs.size(), 1u);
  EXPECT_EQ(c->page.runs[0].style, 1);
}

TEST_F(Markup, LongLineFlushesInPiecesOf1020) {
  // 3000 bytes with no newline reach the 1020-byte flush more than once.
  ASSERT_EQ(parse(std::string(3000, 'x')), kParseBuilt);
  const auto& runs = c->page.runs;
  EXPECT_EQ(allText(), std::string(3000, 'x'));
  int perLine = kClientWidth / advance('x');
  ASSERT_GT(runs.size(), 3u);
  EXPECT_EQ((int)runs[0].text.size(), perLine); // the first piece wraps at the client width
  EXPECT_EQ(runs[0].x, 0);
  // 1020 bytes later a new flush starts where the last piece ended and may reach that x plus
  // the wrap width.
  size_t seen = 0, i = 0;
  // Adds run sizes until 1020; landing exactly on 1020 shows a flush ends on a run boundary, and i
  // is then the first run of the next flush.
  for (; i < runs.size() && seen < 1020; ++i) seen += runs[i].text.size();
  ASSERT_EQ(seen, 1020u);
  // The next flush goes on at the x where the last run ended, on the same y, so it can run past
  // the client width, which the extent check below shows.
  EXPECT_EQ(runs[i].x, runs[i - 1].x + advance('x') * (int)runs[i - 1].text.size());
  EXPECT_EQ(runs[i].y, runs[i - 1].y);
  EXPECT_GT(c->page.extentW, kClientWidth);
}

TEST_F(Markup, MultiByteCharactersAndInlineSequencesStayWhole) {
  // The two bytes of é sit at offsets 1019 and 1020, across the 1020-byte flush; no run may end on
  // its lead byte 0xC3.
  std::string text = std::string(1019, 'a') + "\xC3\xA9" + std::string(40, 'b') + "\n";
  // A 0x1F inline sequence holds blanks but must not be split at them when wrapping.
  text += "\x1F{icon with blanks}" + std::string(100, 'c') + "\n";
  text += std::string(2000, '\x80'); // stray continuation bytes: the buffer still stops in time
  ASSERT_EQ(parse(text), kParseBuilt);
  for (const TextRun& r : c->page.runs) {
    ASSERT_FALSE(r.text.empty());
    EXPECT_NE(r.text.back(), '\xC3');
    EXPECT_LT(r.text.size(), kLineCapacity);
  }
  EXPECT_NE(allText().find("\x1F{icon with blanks}"), std::string::npos);
}

TEST_F(Markup, TooNarrowToWrapIsATagError) {
  // A width of one pixel is narrower than any character, so wrapping cannot move forward and the
  // page fails.
  EXPECT_EQ(parse("<F W=\"1\">abc\n"), kParseFailed);
  // The newline after "abc" shows in the excerpt as a blank.
  EXPECT_EQ(c->page.excerpt, "<F W=\"1\">abc ");
}

TEST_F(Markup, AppendContinuesThePage) {
  ASSERT_EQ(parse("<TEXT NAME=\"a\">"), kParseBuilt);
  int32_t y = c->page.y;
  // With append, the second "a" is added beside the first and placed at the y where the first pass
  // stopped.
  ASSERT_EQ(parse("<TEXT NAME=\"a\">tail", true), kParseBuilt);
  ASSERT_EQ(c->page.objects.size(), 2u);
  EXPECT_EQ(object("a", 1)->Y, y);
  EXPECT_EQ(c->page.line, "tail"); // waits for the next pass
  // A pass without append clears the objects, so only "b" is left.
  ASSERT_EQ(parse("<TEXT NAME=\"b\">"), kParseBuilt); // a fresh pass starts over
  EXPECT_EQ(c->page.objects.size(), 1u);
}

TEST_F(Markup, MarkupOnlyActions) {
  // LIST reads ITEMS as id and text pairs, and VALUE "2" selects the item whose id is 2. POLY's
  // odd last number has no partner, so two points remain. CALC's FORMAT "7" becomes "%7.0f", TAG
  // is percent-decoded and TRANSCOL makes the image transparent.
  ASSERT_EQ(parse("<LIST NAME=\"l\" VALUE=\"2\" ITEMS=\"1,One,2,Two,\"><COMBO NAME=\"c\" ITEMS=\"1,One,2,Two\">"
                  "<POLY NAME=\"p\" COORDS=\"1,2,3,123456789,5\"><CALC NAME=\"k\" FORMAT=\"7\">"
                  "<MULTILINE NAME=\"m\" MAXLINES=\"20\"><TEXT NAME=\"t\" TAG=\"a%20b\"><IMAGE NAME=\"i\" TRANSCOL=\"0x1F\">"),
            kParseBuilt);
  FormObject& l = *c->page.objects[0];
  EXPECT_EQ(std::get<ListState>(l.state).items.size(), 2u);
  EXPECT_EQ(*IntProperty(l, "SelIDX"), 1);
  // The same ITEMS text gives COMBO four items, not two.
  EXPECT_EQ(std::get<ListState>(c->page.objects[1]->state).items.size(), 4u);
  const PolyState& p = std::get<PolyState>(c->page.objects[2]->state);
  ASSERT_EQ(p.xs.size(), 2u);
  EXPECT_EQ(p.ys[1], INT16_MAX); // 8 characters read, clamped to 16 bits
  EXPECT_EQ(*TextProperty(*c->page.objects[3], "Format"), "%7.0f");
  // MAXLINES="20" gives 30 line starts.
  EXPECT_EQ(std::get<TextFieldState>(c->page.objects[4]->state).lineStarts.size(), 30u);
  EXPECT_EQ(c->page.objects[5]->Tag, "a b");
  EXPECT_TRUE(std::get<ImageState>(c->page.objects[6]->state).transparent);
}

} // namespace
} // namespace yorv::forms
