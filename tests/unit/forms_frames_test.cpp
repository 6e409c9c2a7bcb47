// Frames (members moved, shown and hidden with the frame; tabbed frames, their strip, addtab and
// removetab; modal frames on their stack, the close box and the cancel sub), sliders (the tap
// formula with Snap, the drag, disabled) and spins (taps, steps and keys), with their events and
// their looks on the screen.
#include <gtest/gtest.h>

#include <string>

#include "forms/properties.h"
#include "forms/range_controls.h"
#include "forms/tree_nodes.h"
#include "forms_page_fixture.h"
#include "host/window.h"
#include "script/errors.h"
#include "script/interp.h"

namespace yorv::forms {
namespace {

class Frames : public test::PageTest {
 protected:
  bool hidden(std::string_view name) { return obj(name).Hidden != 0; }
  int32_t& prop(std::string_view object, std::string_view name) { return *IntProperty(obj(object), name); }
  double position(std::string_view name) { return std::get<RangeState>(obj(name).state).position; }
  static uint16_t grey(int v) { return gfx::PackRgb(gfx::Packing(16), v, v, v); }
};

// Three pages under one tab strip at (0, 0); tabs are 6 + label + 6 wide in an 8-pixel font.
const char* const kTabs =
    "<FRAME NAME=\"f\" X=\"0\" Y=\"0\" W=\"200\" H=\"100\" TABBED=\"1\" OBJECTS=\"p1, p2,p3\">\n"
    "<TEXT NAME=\"p1\" X=\"10\" Y=\"40\" VALUE=\"One\">\n"
    "<TEXT NAME=\"p2\" X=\"10\" Y=\"40\" VALUE=\"\">\n"
    "<TEXT NAME=\"p3\" X=\"10\" Y=\"40\" VALUE=\"Three\">\n";

TEST_F(Frames, TabbedFrameShowsOneMemberAndSwitchesOnATap) {
  show(kTabs, "sub f_Change\n print \"change \", #f.oldtab, \">\", #f.curtab\nendsub\n");
  EXPECT_EQ(std::get<FrameState>(obj("f").state).tabs.size(), 3u);
  EXPECT_FALSE(hidden("p1"));
  EXPECT_TRUE(hidden("p2"));
  EXPECT_TRUE(hidden("p3"));
  // Tab labels: "One" (36 wide), "p2" (its name: the value is empty), "Three".
  tap(36 + 5, 10);
  EXPECT_EQ(take(), "change 0>1\n");
  EXPECT_TRUE(hidden("p1"));
  EXPECT_FALSE(hidden("p2"));
  EXPECT_TRUE(hidden("p3"));
  tap(36 + 5, 10); // the current tab again: nothing
  EXPECT_EQ(take(), "");
  tap(150, 60); // the frame's body: no tab, and the frame is not hit there
  EXPECT_EQ(prop("f", "CurTab"), 1);
}

// The selected row of a frame (getselected, setselected) is its current tab; a frame without tabs
// has none.
TEST_F(Frames, AddTabRemoveTabAndCurTabFromAScript) {
  show(kTabs + std::string("<TEXT NAME=\"p4\" X=\"10\" Y=\"40\"><FRAME NAME=\"plain\" OBJECTS=\"p1\">"),
       "sub go\n"
       " print #f.addtab(\"Four\", \"p4\"), \" \", #f.addtab(\"\", \"p2\"), \" \", #f.objects$\n"
       " #f.curtab = 3\n"
       " print #f.removetab(0), \" \", #f.removetab(9), \" \", #f.objects$, \" \", #f.curtab\n"
       "endsub\nsub f_Change\n print \"no event from a script\"\nendsub\n"
       "sub sel\n dim a(3)\n a(0) = 7\n a(1) = 0\n a(2) = 1\n dim b(2)\n"
       " print #f.getselected(b), \" \", b(0), \" \", #f.setselected(a, 1), \" \", #f.curtab\n" // 7: no tab
       " #f.setselected a, 3\n"
       " print #f.getselected(b), \" \", b(0), \" \", #plain.setselected(a, 3), \" \", #plain.getselected(b)\n"
       "endsub\n");
  runHandler("go");
  EXPECT_EQ(take(), "3 1 p1, p2,p3,p4\n1 0 p2,p3,p4 2\n");
  EXPECT_TRUE(hidden("p1"));
  EXPECT_FALSE(hidden("p4"));
  EXPECT_TRUE(hidden("p2"));
  runHandler("sel");
  EXPECT_EQ(take(), "1 2 0 2\n1 0 0 0\n");
  EXPECT_FALSE(hidden("p2"));
  EXPECT_TRUE(hidden("p4"));
}

// A modal frame with a member, and the rest of the page.
const char* const kModal =
    "<TEXT NAME=\"outside\" X=\"0\" Y=\"0\">\n"
    "<FRAME NAME=\"m\" X=\"20\" Y=\"40\" W=\"150\" H=\"80\" MODAL=\"1\" OBJECTS=\"inner,ok\" VALUE=\"Details\">\n"
    "<TEXT NAME=\"inner\" X=\"30\" Y=\"60\">\n"
    "<BUTTON NAME=\"ok\" X=\"30\" Y=\"90\" W=\"40\" H=\"20\" VALUE=\"Ok\">\n";

TEST_F(Frames, ModalFrameHoldsTheFocusUntilItsCloseBox) {
  show(kModal, "sub open\n #m.show\nendsub\n");
  EXPECT_TRUE(hidden("m")) << "a modal frame starts hidden";
  EXPECT_TRUE(hidden("inner"));
  EXPECT_EQ(focused(), "outside");
  runHandler("open");
  EXPECT_FALSE(hidden("inner"));
  EXPECT_EQ(focused(), "inner") << "the focus moves on to a member";
  OnKey(*c, kKeyDown);
  OnKey(*c, kKeyDown);
  EXPECT_EQ(focused(), "inner") << "only members take the focus; the next key wraps to the first";
  tap(5, 5);
  EXPECT_NE(focused(), "outside");
  tap(20 + 150 - 5, 40 + 5); // the close box: the cancel key without a cancel sub hides it
  EXPECT_TRUE(hidden("m"));
  EXPECT_TRUE(hidden("ok"));
  EXPECT_EQ(focused(), "outside");
  EXPECT_TRUE(c->events.modalFrames.empty());
}

TEST_F(Frames, CancelSubAndTheSeventeenthModalFrame) {
  std::string markup, opens;
  for (int i = 0; i < 17; ++i) {
    markup += "<FRAME NAME=\"m" + std::to_string(i) + "\" MODAL=\"1\">";
    opens += " #m" + std::to_string(i) + ".show\n";
  }
  show(markup, "sub open\n" + opens + "endsub\nsub m15_CANCEL\n print \"cancel\"\nendsub\n");
  runHandler("open");
  EXPECT_EQ(c->interp.error.number, 96);
  EXPECT_EQ(script::ErrorText(96), "Too Many Open Frames ");
  EXPECT_EQ(c->events.modalFrames.size(), 16u);
  EXPECT_TRUE(hidden("m16"));
  script::ClearError(c->interp);
  OnKey(*c, kKeyEscape);
  EXPECT_EQ(take(), "cancel\n");
  EXPECT_FALSE(hidden("m15")) << "the sub decides";
}

TEST_F(Frames, MembersMoveAndHideWithTheFrame) {
  show("<FRAME NAME=\"g\" X=\"0\" Y=\"0\" W=\"100\" H=\"50\" OBJECTS=\"a\"><TEXT NAME=\"a\" X=\"5\" Y=\"5\">"
       "<TEXT NAME=\"b\" X=\"5\" Y=\"60\">",
       "sub go\n #g.move 10, 20, 0\n #g.x = 30\n #g.hide\nendsub\n");
  runHandler("go");
  EXPECT_EQ(obj("a").X, 5 + 10 + 20);
  EXPECT_EQ(obj("a").Y, 25);
  EXPECT_EQ(obj("b").X, 5);
  EXPECT_TRUE(hidden("a"));
  EXPECT_FALSE(hidden("b"));
}

TEST_F(Frames, FramesInsideFramesAndFramesThatListEachOther) {
  show("<FRAME NAME=\"f\" W=\"200\" H=\"100\" TABBED=\"1\" OBJECTS=\"g1,g2\">"
       "<FRAME NAME=\"g1\" OBJECTS=\"a\"><FRAME NAME=\"g2\" OBJECTS=\"b\">"
       "<TEXT NAME=\"a\" Y=\"40\"><TEXT NAME=\"b\" Y=\"40\">"
       "<FRAME NAME=\"x\" OBJECTS=\"y,z\"><FRAME NAME=\"y\" OBJECTS=\"x,z\"><TEXT NAME=\"z\" Y=\"80\">",
       "sub go\n #f.curtab = 1\n #x.hide\nendsub\n");
  EXPECT_FALSE(hidden("a")) << "the current tab's frame shows its own members";
  EXPECT_TRUE(hidden("b"));
  runHandler("go");
  EXPECT_TRUE(hidden("a"));
  EXPECT_FALSE(hidden("b"));
  EXPECT_TRUE(hidden("y"));
  EXPECT_TRUE(hidden("z"));
}

TEST_F(Frames, SliderTapSnapsAndLimits) {
  show("<SLIDER NAME=\"s\" X=\"0\" Y=\"0\" W=\"110\" H=\"20\" MIN=\"0\" MAX=\"100\" SNAP=\"10\">"
       "<SLIDER NAME=\"v\" X=\"150\" Y=\"0\" W=\"20\" H=\"110\" MIN=\"-50\" MAX=\"50\" SLIDERDIR=\"1\" VALUE=\"7\">",
       "sub s_Change\n print \"s \", #s\nendsub\nsub v_Change\n print \"v \", #v\nendsub\n");
  // 110 long: an 11-pixel thumb, 99 usable; 47 % of it is 46.53 from the thumb's middle.
  EXPECT_DOUBLE_EQ(SliderValueAt(obj("s"), 5 + 47), 40);
  EXPECT_EQ(position("v"), 7);
  tap(5 + 47, 10);
  EXPECT_EQ(take(), "s 40\n");
  tap(109, 10);
  EXPECT_EQ(take(), "s 100\n");
  OnPenDown(*c, 0, 10);
  EXPECT_EQ(take(), "s 0\n") << "left of the usable length: Min";
  OnPenMove(*c, 5 + 30, 10); // the drag follows: 30 of 99 is 30.3, snapped to 30
  OnPenUp(*c, 5 + 30, 10);
  EXPECT_EQ(take(), "s 30\n");
  OnPenMove(*c, 100, 10); // the pen is up: no drag
  EXPECT_EQ(position("s"), 30);
  tap(160, 5 + 99); // vertical: measured down from the top
  EXPECT_EQ(take(), "v 50\n");
  obj("v").Disabled = 1;
  tap(160, 5);
  EXPECT_EQ(position("v"), 50) << "a disabled slider ignores taps";
}

TEST_F(Frames, SpinStepsByTapsAndKeys) {
  show("<SPIN NAME=\"h\" X=\"0\" Y=\"0\" W=\"40\" H=\"20\" MIN=\"0\" MAX=\"50\">"
       "<SPIN NAME=\"u\" X=\"60\" Y=\"0\" W=\"20\" H=\"40\" MIN=\"0\" MAX=\"10\" SNAP=\"3\" SPINDIR=\"1\">",
       "sub h_Change\n print \"h \", #h\nendsub\n");
  tap(30, 10); // the right half steps up by a tenth of 0..50
  tap(30, 10);
  tap(5, 10);
  EXPECT_EQ(take(), "h 5\nh 10\nh 5\n");
  EXPECT_EQ(prop("h", "SpinClicked"), 1);
  OnKey(*c, kKeyPageUp);
  OnKey(*c, kKeyPageUp);
  EXPECT_EQ(take(), "h 30\nh 50\n") << "five steps, then the limit";
  OnKey(*c, kKeyUp);
  EXPECT_EQ(take(), "") << "at Max: no change, no event";
  EXPECT_EQ(focused(), "h") << "a spin keeps the up and down keys";
  tap(70, 5); // the vertical spin's upper half
  tap(70, 5);
  tap(70, 5);
  tap(70, 5);
  EXPECT_EQ(position("u"), 10);
  EXPECT_EQ(prop("u", "SpinClicked"), 2);
  OnKey(*c, kKeyLeft);
  EXPECT_EQ(position("u"), 7);
}

TEST_F(Frames, LooksOnTheScreen) {
  const uint16_t kBlack = 0, kRed = 0xF800, kGreen = 0x07E0;
  show(std::string(kTabs) +
       "<SLIDER NAME=\"s\" X=\"0\" Y=\"120\" W=\"110\" H=\"20\" MIN=\"0\" MAX=\"100\" VALUE=\"100\" FG=\"0xF800\">"
       "<FRAME NAME=\"m\" X=\"20\" Y=\"150\" W=\"150\" H=\"60\" MODAL=\"1\" BG=\"0x07E0\" FG=\"0\">");
  paint();
  // The slider at its maximum: the thumb (11 wide) at the right end, the groove across.
  EXPECT_GT(count(99, 120, 11, 20, kRed), 40);
  EXPECT_EQ(count(40, 121, 10, 8, kRed), 0);
  EXPECT_GT(count(0, 129, 99, 2, kRed), 150);
  // The current tab opens into the body: no border under it; the next tab has one.
  EXPECT_EQ(count(2, 26, 30, 1, grey(153)), 0);
  EXPECT_GT(count(40, 26, 20, 1, grey(153)), 15);
  EXPECT_EQ(count(20, 150, 150, 60, kGreen), 0) << "a modal frame shows only when shown";
  obj("m").Hidden = 0;
  paint();
  EXPECT_GT(count(20, 150, 150, 60, kGreen), 6000);
  const int side = 14; // the close box: a cross in the frame font's line height
  EXPECT_GT(count(170 - side, 150, side, side, kBlack), 2 * side);
}

} // namespace
} // namespace yorv::forms
