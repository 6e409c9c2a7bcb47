// The soft keyboard: its key map read from hostile text, loading, showing and hiding with the page
// area, key taps typed into the page (and recorded by the journal as keys), switching keyboards,
// the pressed key drawn, and the picture cache's limit.
#include <gtest/gtest.h>

#include <string>

#include "bundle/bundle_file.h"
#include "forms/events.h"
#include "forms/keyboard_map.h"
#include "forms/name_index.h"
#include "forms/page_load.h"
#include "forms/soft_keyboard.h"
#include "gfx/surface.h"
#include "host/input.h"
#include "journal/journal.h"
#include "test_support.h"

namespace yorv::forms {
namespace {

// Key 0's two c attributes each add one code, key 1's a attribute gives a number and its i
// attribute, here in single quotes, names the next keyboard, and key 2's empty c still yields one
// code.
TEST(KeyMap, ReadsKeysCodesAndNextKeyboard) {
  const KeyMap m = ParseKeyMap(R"(<kb keycount="3">
    <k x="0" y="0" w="20" h="10" c="a" c="b">
    <k x="20" y="0" w="20" h="10" a="13" i='KB_NUM'>
    <k x="40" y="0" w="20" h="10" c="">)");
  ASSERT_EQ(m.keys.size(), 3u);
  EXPECT_EQ(m.keys[0].codes, (std::vector<int>{'a', 'b'}));
  EXPECT_EQ(m.keys[1].codes, std::vector<int>{13});
  EXPECT_EQ(m.keys[1].next, "KB_NUM");
  EXPECT_EQ(m.keys[2].codes, std::vector<int>{'"'}); // the byte after the opening quote, whatever it is
  // x 25 lies in key 1's columns 20 to 39, x 60 is one past key 2's 40 to 59, and y 10 is one past
  // key 0's rows 0 to 9, so a key's right and bottom edges are outside it.
  EXPECT_EQ(KeyAt(m, 25, 5), 1);
  EXPECT_EQ(KeyAt(m, 60, 5), -1);
  EXPECT_EQ(KeyAt(m, 5, 10), -1);
}

// A keycount of 0, 1025 or below zero, or none at all, gives an empty map; otherwise the vector
// has keycount entries however few keys follow, and an entry missing its h or cut off before its
// closing '>' stays unfilled.
TEST(KeyMap, HostileMapsKeepWhatWasRead) {
  struct Case {
    const char* text;
    size_t keys;    // key count
    int readKeys;   // keys with an area
  } cases[] = {
      {R"(keycount="0" <k x="0" y="0" w="9" h="9" c="a">)", 0, 0},
      {R"(keycount="1025" <k x="0" y="0" w="9" h="9" c="a">)", 0, 0},
      {R"(keycount="-3")", 0, 0},
      {"keycount=", 0, 0},
      {R"(keycount="3" <k x="0" y="0" w="9" h="9" c="a"> <k x="9" y="0" w="9">)", 3, 1},
      {R"(keycount="2" <k x="0" y="0" w="9" h="9" c="a)", 2, 0}, // no closing '>'
      {R"(keycount="2" <k x="0" y="0" w="9" h="9" i=")", 2, 0},
      {"", 0, 0},
  };
  for (const Case& k : cases) {
    const KeyMap m = ParseKeyMap(k.text);
    EXPECT_EQ(m.keys.size(), k.keys) << k.text;
    int read = 0;
    // A key counts as read only when the parser gave it a width above zero; the bool adds 0 or 1.
    for (const KeyboardKey& key : m.keys) read += key.w > 0;
    EXPECT_EQ(read, k.readKeys) << k.text;
  }
}

// Only the first kKeyCodesMax of the 300 codes are kept, and a code of 0 ends a key's list, so the
// c="y" after it is dropped.
TEST(KeyMap, CodesStopAtTheLimitAndAtZero) {
  std::string text = R"(keycount="1" <k x="0" y="0" w="9" h="9" )";
  for (int i = 0; i < 300; ++i) text += R"(a="65" )";
  const KeyMap m = ParseKeyMap(text + ">");
  EXPECT_EQ(m.keys[0].codes.size(), (size_t)kKeyCodesMax);
  EXPECT_EQ(ParseKeyMap(R"(keycount="1" <k x="0" y="0" w="9" h="9" c="x" a="0" c="y">)").keys[0].codes,
            std::vector<int>{'x'});
}

// kKbW matches the two 60-wide keys of KB_MAIN's map.
constexpr int kW = 240, kH = 268;
constexpr int kKbW = 120, kKbH = 40;

// A picture in the runtime's bitmap format, one colour.
std::string picture(int w, int h, uint16_t colour) {
  // Width and height as two-byte values, low byte first, then w * h two-byte pixels; with a single
  // colour the pixel order cannot matter.
  std::string b = {(char)(w & 0xFF), (char)(w >> 8), (char)(h & 0xFF), (char)(h >> 8)};
  for (int i = 0; i < w * h; ++i) b += {(char)(colour & 0xFF), (char)(colour >> 8)};
  return b;
}

// Each test gets a kW x kH surface and a bundle with KB_MAIN (map, picture at rest, pressed
// picture) and KB_NUM, whose picture is 10 rows taller than its keys.
class SoftKeyboard : public test::BundleScriptTest {
 protected:
  void SetUp() override {
    BundleScriptTest::SetUp();
    c->display.width = kW;
    c->display.height = kH;
    ASSERT_TRUE(gfx::CreateSurface(*c, kW, kH));
    c->interp.authenticated = true;
    // Letters: "ab" on the left half, a key to the digits on the right; digits: "1".
    put("KB_MAIN.xml", R"(<kb keycount="2"><k x="0" y="0" w="60" h="40" c="a" c="b">)"
                       R"(<k x="60" y="0" w="60" h="40" a="0" i="KB_NUM">)");
    put("KB_MAIN.bin", picture(kKbW, kKbH, 0x1111));
    put("KB_MAIN_SEL.bin", picture(kKbW, kKbH, 0x2222));
    put("KB_NUM.xml", R"(<kb keycount="1"><k x="0" y="0" w="120" h="40" c="1">)");
    put("KB_NUM.bin", picture(kKbW, kKbH + 10, 0x3333));
  }
  void TearDown() override {
    ReleasePage(*c);
    BundleScriptTest::TearDown();
  }
  void put(const std::string& name, const std::string& text) {
    ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, name, text, 0), 1) << name;
  }
  void show(const std::string& script) {
    // The YBASIC control is added only when a script is given, so a page without one runs no
    // handlers.
    put("p.frm", std::string(R"(<TEXT NAME="t" W="100"/>)") + (script.empty() ? "" : R"(<YBASIC NAME="ybasic" SCRIPT="!p.bas">)"));
    if (!script.empty()) test::PutCodedScript(*c, "p.bas", script);
    ASSERT_EQ(LoadPage(*c, "!p.frm"), 1);
    // Output from Form_Load is cleared here, so the first test sees none of its prints.
    output().clear();
  }
  std::string field() { return FindObject(c->page.names, c->page.objects, "t", 0)->value; }
  // The frame is row-major with a stride of kW; the size_t casts keep the product from overflowing
  // int.
  uint16_t pixel(int x, int y) { return c->display.frame[(size_t)y * kW + (size_t)x]; }
  void tap(int x, int y) {
    DeliverPen(*c, PenKind::kDown, x, y);
    DeliverPen(*c, PenKind::kUp, x, y);
  }
  // (240 - 120) / 2 = 60 and 268 - 40 = 228: KB_MAIN is centred and sits on the bottom edge.
  static constexpr int kLeft = (kW - kKbW) / 2, kTop = kH - kKbH; // where KB_MAIN shows
};

// Form_Load already showed the keyboard, so a second showkeyboard returns 0, and the page's clip
// ends at the keyboard's top, 228; loadkeyboard refuses while a keyboard is shown.
TEST_F(SoftKeyboard, EveryPageLoadsTheMainKeyboardAndTheScriptShowsAndHidesIt) {
  show("sub Form_Load\nprint keyboardstate()\nshowkeyboard()\nprint keyboardstate()\nprint loadkeyboard(\"KB_NUM\")\nendsub\n");
  EXPECT_EQ(output(), "");
  EXPECT_TRUE(c->keyboard.loaded);
  EXPECT_EQ(c->keyboard.name, "KB_MAIN");
  EXPECT_EQ(run("print keyboardstate()\nprint showkeyboard()"), "1\n0\n");
  EXPECT_EQ(c->draw.clipHeight, kTop);
  EXPECT_EQ(run("print loadkeyboard(\"KB_NUM\")"), "0\n") << "a shown keyboard stays";
  EXPECT_EQ(c->keyboard.name, "KB_MAIN");
  PaintPage(*c);
  EXPECT_EQ(pixel(kLeft, kTop), 0x1111);
  EXPECT_EQ(pixel(kLeft + kKbW - 1, kH - 1), 0x1111);
  EXPECT_NE(pixel(kLeft - 1, kTop), 0x1111);
  // Hiding twice returns 1 then 0, and the clip height returns to the full 268.
  EXPECT_EQ(run("print hidekeyboard()\nprint hidekeyboard()\nprint keyboardstate()"), "1\n0\n0\n");
  EXPECT_EQ(c->draw.clipHeight, kH);
}

TEST_F(SoftKeyboard, MissingFilesLeaveNoKeyboard) {
  show("");
  EXPECT_EQ(run("print loadkeyboard(\"NONE\")\nprint showkeyboard()"), "0\n0\n");
  put("KB_X.xml", R"(keycount="1")");
  EXPECT_EQ(run("print loadkeyboard(\"KB_X\")\nprint keyboardstate()"), "0\n0\n") << "the picture at rest is required";
  EXPECT_FALSE(c->keyboard.loaded);
  put("KB_X.bin", picture(10, 10, 1));
  EXPECT_EQ(run("print loadkeyboard(\"KB_X\")\nprint showkeyboard()"), "1\n1\n") << "the pressed picture is not";
}

// The pen goes down on key 0 (x 10 in columns 0 to 59); key 1 at x 70 keeps its picture at rest.
TEST_F(SoftKeyboard, AKeyTypesItsCodesAsKeysWithFlagZero) {
  show("sub Form_Load\nsetfocus(\"t\")\nendsub\nsub Form_KeyPress(k, f)\nprint k\nprint f\nendsub\n");
  ASSERT_EQ(ShowKeyboard(*c), 1);
  journal::JournalState& j = c->journal;
  journal::StartRecording(*c);
  DeliverPen(*c, PenKind::kDown, kLeft + 10, kTop + 10);
  EXPECT_EQ(pixel(kLeft + 10, kTop + 10), 0x2222) << "the key under the pen shows pressed";
  EXPECT_EQ(pixel(kLeft + 70, kTop + 10), 0x1111);
  // Lifting at 12, 12 is still inside key 0, so its codes 'a' (97) and 'b' (98) each reach
  // Form_KeyPress with flag 0 and are typed into t.
  DeliverPen(*c, PenKind::kUp, kLeft + 12, kTop + 12);
  EXPECT_EQ(output(), "97\n0\n98\n0\n");
  EXPECT_EQ(field(), "ab");
  EXPECT_EQ(pixel(kLeft + 10, kTop + 10), 0x1111) << "back at rest";
  ASSERT_EQ(j.events.size(), 2u) << "the keys are recorded, not the taps";
  EXPECT_EQ(j.events[0].type, journal::EventType::kKey);
  EXPECT_EQ(j.events[1].first, 'b');
  DeliverPen(*c, PenKind::kDown, kLeft + 10, kTop + 10);
  DeliverPen(*c, PenKind::kUp, kLeft + 70, kTop + 10);
  EXPECT_EQ(field(), "ab") << "the pen left the key before it was lifted";
}

// Key 1 has code 0 and i="KB_NUM", so the tap only switches keyboards, and KB_NUM shows at once.
TEST_F(SoftKeyboard, ASwitchKeyShowsTheNextKeyboardAtOnce) {
  show("");
  ASSERT_EQ(ShowKeyboard(*c), 1);
  ASSERT_EQ(run("setfocus(\"t\")"), "");
  tap(kLeft + 70, kTop + 10);
  EXPECT_EQ(c->keyboard.name, "KB_NUM");
  EXPECT_TRUE(c->keyboard.shown);
  // KB_NUM's picture is 50 rows high: 268 - 50 = 218.
  EXPECT_EQ(c->draw.clipHeight, kH - kKbH - 10);
  // y 248 is 30 rows below KB_NUM's top at 218, inside its single key's 40 rows, and x 130 is
  // inside its 120 columns.
  tap(kLeft + 70, kH - 20);
  EXPECT_EQ(field(), "1");
  EXPECT_EQ(run("print hidekeyboard()"), "1\n");
  EXPECT_EQ(c->draw.clipHeight, kH) << "the page's own height comes back, not the first keyboard's";
}

// KB_P has no KB_P_SEL picture: pressing the key at 10..29 changes its corner pixel (10, 10) but
// leaves the inside (15, 15) at rest colour.
TEST_F(SoftKeyboard, WithoutAPressedPictureTheKeyIsFramed) {
  show("");
  put("KB_P.xml", R"(keycount="1" <k x="10" y="10" w="20" h="20" c="z">)");
  put("KB_P.bin", picture(kKbW, kKbH, 0x1111));
  ASSERT_EQ(run("print loadkeyboard(\"KB_P\")\nprint showkeyboard()"), "1\n1\n");
  DeliverPen(*c, PenKind::kDown, kLeft + 15, kTop + 15);
  EXPECT_NE(pixel(kLeft + 10, kTop + 10), 0x1111);
  EXPECT_EQ(pixel(kLeft + 15, kTop + 15), 0x1111);
}

// Key code 5 toggles the keyboard while osvars.handleHotKeys is non-zero and is ignored once it is
// 0.
TEST_F(SoftKeyboard, TheHotKeyTogglesTheKeyboardUnlessHotKeysAreOff) {
  show("");
  DeliverKey(*c, 5);
  EXPECT_TRUE(c->keyboard.shown);
  DeliverKey(*c, 5);
  EXPECT_FALSE(c->keyboard.shown);
  c->osvars.handleHotKeys = 0;
  DeliverKey(*c, 5);
  EXPECT_FALSE(c->keyboard.shown);
}

// KB_MAIN's 2 pictures and 13 loaded ones make 15 cached; the fourteenth load (i = 13) needs a
// sixteenth and ends in the caught exit with a non-zero status, leaving the cache at
// kKeyboardCacheMax.
TEST_F(SoftKeyboard, TheSixteenthPictureIsFatal) {
  show("");
  test::ExitCatcher exits;
  // KB_MAIN's two pictures are cached; each keyboard read here adds one. The files go again once
  // read, so that the bundle's directory keeps room.
  for (int i = 0; i < 14; ++i) {
    const std::string name = "K" + std::to_string(i);
    put(name + ".xml", "keycount=\"0\"");
    put(name + ".bin", picture(4, 4, 1));
    // Each map has keycount 0, so a load here only adds the one picture at rest to the cache.
    EXPECT_EQ(LoadKeyboard(*c, name, 0), i < 13 ? 1 : 0) << name;
    bundle::BundleFileDelete(c->bundle, name + ".xml");
    bundle::BundleFileDelete(c->bundle, name + ".bin");
  }
  EXPECT_EQ(exits.calls, 1);
  EXPECT_NE(exits.lastStatus, 0);
  EXPECT_EQ(c->keyboard.cache.size(), (size_t)kKeyboardCacheMax);
}

} // namespace
} // namespace yorv::forms
