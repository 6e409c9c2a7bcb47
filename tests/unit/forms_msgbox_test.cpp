// The message box: its layout, its pixels over the page and the page coming back, its keys and
// buttons taken from the message queue by the host's nested loop, msgbox and confirm, and boxes
// that meet another box, a closing application, the quit message or a page being replaced.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bundle/bundle_file.h"
#include "forms/events.h"
#include "forms/markup.h"
#include "forms/message_box.h"
#include "forms/page_load.h"
#include "forms/page_submit.h"
#include "forms/style_table.h"
#include "gfx/draw_builtins.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "gfx/surface.h"
#include "gfx/text.h"
#include "host/window.h"
#include "platform/message.h"
#include "test_support.h"

namespace yorv::forms {
namespace {

using platform::Message;
using platform::PackPoint;

// The surface every box is laid out on and centred in.
constexpr int kW = 240, kH = 268;
// 16-bit colours: 0xF800 is red with its five bits all set.
constexpr uint16_t kBlack = 0x0000, kWhite = 0xFFFF, kRed = 0xF800;

// Each test begins with an empty message queue and a painted page that has a text field at y 100,
// so any box covers page pixels that have to come back.
class Box : public test::BundleScriptTest {
 protected:
  void SetUp() override {
    BundleScriptTest::SetUp();
    // Messages left by an earlier test would otherwise answer this test's boxes.
    platform::ClearMessages();
    ASSERT_TRUE(gfx::CreateSurface(*c, kW, kH));
    ASSERT_EQ(ParsePage(*c, "<TEXT NAME=\"t\" X=\"10\" Y=\"100\" W=\"200\" VALUE=\"under the box\">", "!p.frm", false),
              kParseBuilt);
    PaintPage(*c);
  }
  void TearDown() override {
    platform::ClearMessages();
    ReleasePage(*c);
    BundleScriptTest::TearDown();
  }
  // Where a box of this text and buttons lies, in the default fonts.
  BoxLayout layout(const std::string& text, BoxButtons buttons) {
    // All three fonts use the default slot, as a box opened with fonts of 0 does.
    MessageBoxState st;
    st.text = text;
    st.buttons = buttons;
    st.titleFont = st.textFont = st.buttonFont = gfx::kDefaultFontSlot;
    BoxLayout l = LayoutMessageBox(*c, st, kW, kH);
    // st is destroyed when this returns and the lines point into its text, so they are dropped.
    l.lines.clear(); // views into st
    return l;
  }
  // The frame is row-major with kW pixels per row.
  uint16_t at(int x, int y) const { return c->display.frame[(size_t)y * kW + x]; }
  static uint16_t rgb(int r, int g, int b) { return gfx::PackRgb(gfx::Packing(16), r, g, b); }
  static int count(const std::vector<uint16_t>& frame, int x, int y, int w, int h, uint16_t colour) {
    return test::CountColour(frame, kW, x, y, w, h, colour);
  }
  // The frame while the box is open, taken by a loop that answers nothing.
  static std::vector<uint16_t>& seen() {
    // Box loops are lambdas without captures, so they hand the frame back through this static.
    static std::vector<uint16_t> frame;
    return frame;
  }
};

TEST_F(Box, LayoutFollowsTheTextAndTheButtons) {
  const int lh = gfx::LineHeight(*c, gfx::kDefaultFontSlot);
  // Worked example: with a line height of 10 the title bar is 15 px, the button row 16 px, and the
  // frame is 31 px plus three margins plus 10 px per text line.
  const int titleH = lh * 3 / 2, buttonH = lh + 6, margins = 3 * kBoxMargin;
  auto captionW = [&](const char* s) { return gfx::TextWidth(*c, gfx::DecodeText(*c, s, true), 0, 3); };
  struct Case {
    const char* text;
    BoxButtons buttons;
    int lines;
    int inner; // the width before the margins
  };
  const Case cases[] = {
      {"Hi", BoxButtons::kOk, 1, kBoxMinTextWidth},
      {"one\ntwo\nthree", BoxButtons::kOk, 3, kBoxMinTextWidth},
      {"", BoxButtons::kOk, 1, kBoxMinTextWidth},
      {"x", BoxButtons::kYesFocused, 1, captionW("&Yes") + captionW("No") + 6 * lh},
      {"a line wider than 80 px", BoxButtons::kOk, 1, captionW("a line wider than 80 px")},
  };
  for (const Case& k : cases) {
    BoxLayout l = layout(k.text, k.buttons);
    EXPECT_EQ(l.frame.w, k.inner + margins) << k.text;
    EXPECT_EQ(l.frame.h - titleH - buttonH - margins, k.lines * lh) << k.text;
    EXPECT_EQ(l.frame.x, (kW - l.frame.w) / 2) << k.text;
    EXPECT_EQ(l.frame.y, (kH - l.frame.h) / 2) << k.text;
    EXPECT_EQ(l.titleBar.h, titleH) << k.text;
  }
  BoxLayout two = layout("x", BoxButtons::kNoFocused);
  EXPECT_LT(two.buttons[0].x + two.buttons[0].w, two.buttons[1].x) << "Yes left of No";
  // The buttons' bottom edge sits one kBoxMargin above the frame's bottom.
  EXPECT_EQ(two.buttons[0].y + two.buttons[0].h, two.frame.y + two.frame.h - kBoxMargin);
  BoxLayout tall = layout(std::string(100, '\n'), BoxButtons::kOk);
  // Centring would give a negative y, so the box is held at the top.
  EXPECT_EQ(tall.frame.y, 0) << "a box taller than the screen starts at its top";
}

TEST_F(Box, DrawsOverThePageAndPutsThePageBack) {
  gfx::SetPixel(gfx::PageSurface(*c), kW / 2, kH / 2, kRed); // a script's own drawing
  const std::vector<uint16_t> before = c->display.frame;
  // This loop answers nothing, so ShowMessage returns once the loop returns, and box.shown is
  // false again.
  c->box.loop = [](AppContext& ctx) { seen() = ctx.display.frame; };
  ShowMessage(*c, "one\ntwo\nthree", "Title", 0, 0, 0, BoxButtons::kYesFocused);
  EXPECT_FALSE(c->box.shown);

  const std::vector<uint16_t>& f = seen();
  const BoxLayout l = layout("one\ntwo\nthree", BoxButtons::kYesFocused);
  const BoxRect& bar = l.titleBar;
  // Three pixels in from the right end of the title bar, at its mid height, is navy.
  EXPECT_EQ(f[(size_t)(bar.y + bar.h / 2) * kW + bar.x + bar.w - 3], rgb(0, 0, 128)) << "title bar";
  EXPECT_GT(count(f, bar.x + kBoxMargin, bar.y + 1, 40, bar.h - 2, kWhite), 0) << "title text";
  for (int line = 0; line < 3; ++line)
    EXPECT_GT(count(f, l.frame.x + 1, l.textTop + line * l.lineHeight, l.frame.w - 2, l.lineHeight, kBlack), 0)
        << "text line " << line;
  const int gapTop = l.textTop + 3 * l.lineHeight;
  // Every pixel from the last text line down to 3 px above the buttons is white.
  EXPECT_EQ(count(f, l.frame.x + 1, gapTop, l.frame.w - 2, l.buttons[0].y - 3 - gapTop, kWhite),
            (l.frame.w - 2) * (l.buttons[0].y - 3 - gapTop))
      << "nothing between the text and the buttons";
  const BoxRect &yes = l.buttons[0], &no = l.buttons[1];
  EXPECT_EQ(f[(size_t)(yes.y + 2) * kW + yes.x + 2], rgb(221, 221, 221)) << "button face";
  // Two pixels left of Yes is the black focus frame; the same place beside No is white.
  EXPECT_EQ(f[(size_t)(yes.y + 1) * kW + yes.x - 2], kBlack) << "Yes has the focus frame";
  EXPECT_EQ(f[(size_t)(no.y + 1) * kW + no.x - 2], kWhite) << "No has none";
  EXPECT_NE(f, before);

  // Closing restores the frame exactly, including the red pixel the page surface held.
  EXPECT_EQ(c->display.frame, before) << "the page and the script's pixel are back";
}

TEST_F(Box, APageRepaintedUnderTheBoxIsPaintedAgainWhenItCloses) {
  gfx::SetPixel(gfx::PageSurface(*c), kW / 2, kH / 2, kRed);
  c->box.loop = [](AppContext& ctx) {
    // Painting while the box is open draws the page and then the box again.
    PaintPage(ctx); // a repaint while the box is open draws the box again over the page
    seen() = ctx.display.frame;
  };
  ShowMessage(*c, "Hi", "T", 0, 0, 0);
  const BoxLayout l = layout("Hi", BoxButtons::kOk);
  EXPECT_EQ(seen()[(size_t)(l.titleBar.y + 2) * kW + l.titleBar.x + l.titleBar.w - 3], rgb(0, 0, 128));
  EXPECT_NE(at(kW / 2, kH / 2), kRed) << "the page as painted now, not the pixels kept";
  std::vector<uint16_t> shown = c->display.frame;
  PaintPage(*c);
  // The frame left after closing is the same as a fresh paint of the page.
  EXPECT_EQ(c->display.frame, shown);
}

TEST_F(Box, StyleEntriesChooseFontsAndColours) {
  // Red to black, in direction 3, across the title bar, and font 5 for the text.
  SetStyleValue(*c, kStyleBoxTitleBackground, kRed);
  SetStyleValue(*c, kStyleBoxTitleGradientDir, 3);
  SetStyleValue(*c, kStyleBoxTitleGradient, kBlack);
  SetStyleValue(*c, kStyleBoxTextFont, 5); // the 6 x 10 font
  c->box.loop = [](AppContext& ctx) {
    seen() = ctx.display.frame;
    EXPECT_EQ(ctx.box.textFont, 5);
    EXPECT_EQ(ctx.box.titleFont, gfx::kDefaultFontSlot) << "entry 262 is 0: the default font";
    EXPECT_EQ(ctx.box.buttonFont, 4) << "a font given to the call wins";
  };
  // The last argument gives the buttons font 4; the title and text fonts of 0 fall to the style
  // table.
  ShowMessage(*c, "Hi", "T", 0, 0, 4);
  MessageBoxState st;
  st.text = "Hi";
  st.textFont = 5;
  st.titleFont = gfx::kDefaultFontSlot;
  st.buttonFont = 4;
  const BoxLayout l = LayoutMessageBox(*c, st, kW, kH);
  const BoxRect& bar = l.titleBar;
  const int y = bar.y + bar.h - 2;
  // Near the bottom of the bar the left end is red and the right end is not.
  EXPECT_EQ(seen()[(size_t)y * kW + bar.x], kRed) << "the gradient starts red at the left";
  EXPECT_NE(seen()[(size_t)y * kW + bar.x + bar.w - 1], kRed);
  EXPECT_EQ(l.lineHeight, gfx::LineHeight(*c, 5));
}

// Keys and pen messages queued before the box opens answer it through the host's loop.
TEST_F(Box, MsgboxAnswersFromTheQueue) {
  // Tap positions come from this layout. Kind 3 opens with Yes focused and kind 4 with No, so
  // Enter answers 1 and 0; kinds 0 and 1 have only Ok and answer 0.
  const BoxLayout two = layout("Sure?", BoxButtons::kYesFocused);
  auto centre = [](const BoxRect& r) { return PackPoint(r.x + r.w / 2, r.y + r.h / 2); };
  const Message enter{platform::kMsgChar, '\r'}, right{platform::kMsgKeyDown, platform::kVkRight},
      left{platform::kMsgKeyDown, platform::kVkLeft};
  struct Case {
    const char* what;
    int kind;
    std::vector<Message> input;
    const char* out;
  };
  const Case cases[] = {
      {"n", 3, {{platform::kMsgChar, 'n'}}, "0"},
      {"Enter on Yes", 3, {enter}, "1"},
      {"Enter on No", 4, {enter}, "0"},
      {"y is always Yes", 4, {{platform::kMsgChar, 'Y'}}, "1"},
      {"Right moves to No", 3, {right, enter}, "0"},
      {"Left moves to Yes", 4, {left, {platform::kMsgChar, ' '}}, "1"},
      {"Escape", 3, {{platform::kMsgChar, 27}}, "0"},
      {"the Ok box answers 0", 0, {enter}, "0"},
      {"Ok takes Left and stays", 1, {left, {platform::kMsgChar, 'y'}}, "0"},
      {"a menu command is input the box ignores", 3, {{platform::kMsgCommand, kMenuKey1}, enter}, "1"},
      {"other keys are ignored", 3, {{platform::kMsgChar, 'x'}, {platform::kMsgKeyDown, platform::kVkF1}, enter}, "1"},
      {"a tap on No", 3, {{platform::kMsgLeftDown, 0, centre(two.buttons[1])}, {platform::kMsgLeftUp, 0, centre(two.buttons[1])}}, "0"},
      {"a tap on Yes", 4, {{platform::kMsgLeftUp, 0, centre(two.buttons[0])}}, "1"},
      {"a tap elsewhere only repaints", 3, {{platform::kMsgLeftUp, 0, PackPoint(1, 1)}, enter}, "1"},
      {"nobody answers a headless box", 3, {}, "0"},
      {"kind 2 only draws its marker", 2, {}, "1"},
  };
  for (const Case& k : cases) {
    // All input is queued before msgbox runs; its nested loop reads it in order, and anything left
    // would leak into the next case.
    for (const Message& m : k.input) platform::PostMessage(m.id, m.wparam, m.lparam);
    EXPECT_EQ(run("print msgbox(\"Sure?\", " + std::to_string(k.kind) + ")"), std::string(k.out) + "\n") << k.what;
    EXPECT_FALSE(c->box.shown) << k.what;
    Message left_over;
    EXPECT_FALSE(platform::PeekMessage(left_over)) << k.what << ": the box took only what it needed";
  }
}

TEST_F(Box, MsgboxArgumentsAndConfirm) {
  c->box.loop = [](AppContext& ctx) {
    output() += "[" + ctx.box.title + "|" + ctx.box.text + "|" + std::to_string(ctx.box.titleFont) +
                std::to_string(ctx.box.textFont) + std::to_string(ctx.box.buttonFont) + "]";
    // 'y' answers 1 on Yes/No boxes, but the Ok box from the default kind still gives 0.
    MessageBoxKey(ctx, 'y');
  };
  // The default title is "Message", and fonts of 0 show here as slot 3.
  EXPECT_EQ(run("print msgbox(\"a\")"), "[Message|a|333]0\n");
  EXPECT_EQ(run("print msgbox(\"a\", 3, \"\", 5, 4, 5)"), "[Message|a|455]1\n") << "title font, text font, button font";
  // An empty title argument is not used here: "Title" comes through, the extra arguments change
  // nothing, and fonts of 0 again give 333.
  EXPECT_EQ(run("print msgbox(\"b\", 4, \"Title\", 0, 0, 0, 0, \"x\", \"y\")"), "[Title|b|333]1\n");
  // confirm takes no arguments and shows a Yes/No box that 'y' answers with 1.
  EXPECT_EQ(run("print confirm"), "[Confirm|Are you sure?|333]1\n");
}

TEST_F(Box, KindTwoDrawsAMarkerAtTheCentre) {
  run("x = msgbox(\"\", 2)");
  // The marker is a kBoxMarkerSide square centred on the surface: black corners, with the pixel at
  // (1,2) white and the one at (2,2) black.
  const int x0 = (kW - kBoxMarkerSide) / 2, y0 = (kH - kBoxMarkerSide) / 2;
  EXPECT_EQ(at(x0, y0), kBlack);
  EXPECT_EQ(at(x0 + kBoxMarkerSide - 1, y0 + kBoxMarkerSide - 1), kBlack);
  EXPECT_EQ(at(x0 + 1, y0 + 2), kWhite);
  EXPECT_EQ(at(x0 + 2, y0 + 2), kBlack);
}

TEST_F(Box, ASecondBoxWhileOneIsOpenIsNotShown) {
  c->box.loop = [](AppContext& ctx) {
    // The inner call returns 0 at once and leaves the first box's text in place; Enter then
    // answers the first box, whose kind 3 gives 1.
    output() += std::to_string(ShowMessage(ctx, "second", "T", 0, 0, 0, BoxButtons::kYesFocused));
    output() += ctx.box.text;
    MessageBoxKey(ctx, kKeyEnter);
  };
  EXPECT_EQ(run("print msgbox(\"first\", 3)"), "0first1\n");
}

TEST_F(Box, TheRuntimeStoppingEndsTheBoxUnanswered) {
  platform::PostMessage(platform::kMsgClose);
  platform::PostMessage(platform::kMsgChar, '\r');
  // The close message ends the box with 0 and sets quit before the queued Enter is read.
  EXPECT_EQ(ShowMessage(*c, "q", "T", 0, 0, 0, BoxButtons::kYesFocused), 0);
  EXPECT_EQ(c->run.quit, 1);
  // With quit set, no box is drawn and 0 comes back.
  EXPECT_EQ(ShowMessage(*c, "q", "T", 0, 0, 0, BoxButtons::kYesFocused), 0) << "no box once stopping";
  SetQuit(*c, false);
  platform::ClearMessages();

  // The menu's Close command has the same effect as the window's close message.
  platform::PostMessage(platform::kMsgCommand, kMenuClose);
  EXPECT_EQ(ShowMessage(*c, "q", "T", 0, 0, 0, BoxButtons::kYesFocused), 0);
  EXPECT_EQ(c->run.quit, 1) << "the menu's Close still closes";
  SetQuit(*c, false);

  platform::PostQuit(3);
  EXPECT_EQ(ShowMessage(*c, "q", "T", 0, 0, 0, BoxButtons::kYesFocused), 0);
  Message m;
  ASSERT_TRUE(platform::PeekMessage(m));
  // The box takes the quit message off the queue and posts it again with its code, 3, so the main
  // loop still stops.
  EXPECT_EQ(m.id, platform::kMsgQuit) << "posted again for the main loop";
  EXPECT_EQ(m.wparam, 3u);
}

// An error report at close takes the place of an open box: the open one ends unanswered.
TEST_F(Box, TheClosingErrorBoxReplacesAnOpenBox) {
  // A pending error with its text; handling the queued paint message runs the close routine, which
  // reports it.
  c->run.pendingError = 11;
  c->run.errorText = "boom";
  platform::PostMessage(platform::kMsgPaint); // the window's next message runs the close routine
  testing::internal::CaptureStderr();
  EXPECT_EQ(ShowMessage(*c, "open", "T", 0, 0, 0, BoxButtons::kYesFocused), 0);
  // The open box is written to stderr as "title: text", followed by the error.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "T: open\nError: boom\n");
  EXPECT_EQ(c->run.quit, 1);
  EXPECT_EQ(c->run.exitCode, 1);
  EXPECT_FALSE(c->box.shown);
  // Painting is no longer blocked after the box is gone.
  EXPECT_FALSE(c->draw.paintBlocked);
  SetQuit(*c, false);
}

TEST_F(Box, PaintAndUpdateWaitWhileTheBoxIsOpen) {
  c->box.loop = [](AppContext& ctx) {
    output() += std::to_string(gfx::PaintBuiltin(ctx, -1, -1, -1, -1)) + std::to_string(gfx::UpdateBuiltin(ctx));
    MessageBoxKey(ctx, 'n');
  };
  // While the box is open, paint and update both return 0; after it closes they return 1.
  EXPECT_EQ(run("x = msgbox(\"a\") : print paint(), update()"), "0011\n") << "they work again once it closed";
}

class BoxPages : public Box {
 protected:
  // Writes the script so LoadPage finds it beside the page of the same name.
  void putScript(const std::string& name, const std::string& source) { test::PutCodedScript(*c, name, source); }
  void put(const std::string& name, const std::string& text) {
    ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, name, text, 0), 1);
  }
};

TEST_F(BoxPages, ABoxDuringFormLoadAnswersAndThePageGoesOn) {
  c->interp.authenticated = true;
  put("b.frm", "<TEXT NAME=\"t\">");
  putScript("b.bas", "sub Form_Load()\n  print msgbox(\"Load?\", 3)\nend sub\n");
  // The queued Enter answers the kind-3 box from Form_Load with 1, and the load goes on.
  platform::PostMessage(platform::kMsgChar, '\r');
  ASSERT_EQ(LoadPage(*c, "!b.frm"), 1);
  EXPECT_EQ(output(), "1\n");
  EXPECT_EQ(c->nav.history.current, "!b.frm");
}

// While a validation message waits, a posted routine call moves to another page: the box stays
// until answered and the submit ends without touching the page that went.
TEST_F(BoxPages, APageReplacedUnderAnOpenBox) {
  c->interp.authenticated = true;
  put("a.frm", "<TEXT NAME=\"t\" VALIDATE=\"1\"><SUBMIT NAME=\"go\" URL=\"!x.frm\">");
  putScript("a.bas", "sub Go()\n  loadurl \"!c.frm\"\nend sub\n");
  put("c.frm", "<LABEL NAME=\"only\" VALUE=\"c\">");
  ASSERT_EQ(LoadPage(*c, "!a.frm"), 1);
  // Object 1 is the SUBMIT; t is empty and VALIDATE is set, so activating it opens the "Field
  // Empty" box.
  c->page.focus = 1;
  const char* call = "Go()";
  // The routine name is put on the heap with new[] and not freed here, so it stays valid until the
  // message is handled.
  char* heap = new char[std::strlen(call) + 1];
  std::strcpy(heap, call);
  // Queued before Enter, so the box's loop runs Go(), which loads c.frm, and only then reads Enter
  // and closes the box.
  platform::PostMessage(kMsgRoutineCall, 0, reinterpret_cast<intptr_t>(heap));
  platform::PostMessage(platform::kMsgChar, '\r');
  testing::internal::CaptureStderr();
  // The submit returns 0 and does not go to x.frm; the page is c.frm with its single label.
  EXPECT_EQ(ActivateFocused(*c), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Message: Error: Field Empty !\n");
  EXPECT_EQ(c->nav.history.current, "!c.frm");
  EXPECT_EQ(c->page.objects.size(), 1u);
  EXPECT_FALSE(c->box.shown);
  Message m;
  // The routine call and the Enter have both been used up.
  EXPECT_FALSE(platform::PeekMessage(m));
}

} // namespace
} // namespace yorv::forms
