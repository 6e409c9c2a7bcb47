// Event dispatch on pages loaded from a bundle with their scripts: the order handlers run in for
// pen and key input, focus moves, Handler clauses, keyhandled and mousehandled, the paint events,
// the page timer, the input built-ins, the result bits, and handlers that load another page in
// the middle of an event. Also the interpreter's run of an event routine with argument values.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "bundle/bundle_file.h"
#include "forms/event_state.h"
#include "forms/events.h"
#include "forms/focus_change.h"
#include "forms/handlers.h"
#include "forms/name_index.h"
#include "forms/page.h"
#include "forms/page_load.h"
#include "script/errors.h"
#include "script/interp.h"
#include "script/program.h"
#include "script/state.h"
#include "forms_page_fixture.h"
#include "test_support.h"

namespace yorv::forms {
namespace {

// Fixture for one page at a time: page writes a markup file and its coded script into the bundle,
// show loads that page as "!p.frm", and number maps an object's name to its index in the page's
// object list, the index that focus, pressed and the event calls use.
class Events : public test::PageTest {
 protected:
  // A page "name.frm" with its script "name.bas" (stored coded, as the build step writes it).
  void page(const std::string& name, const std::string& markup, const std::string& script) {
    put(name + ".frm", markup);
    // An empty script writes no .bas at all, so such a page loads with markup only, as the scroll
    // bar tests use.
    if (!script.empty()) test::PutCodedScript(*c, name + ".bas", script);
  }
  // Shows page p and forgets what its start printed.
  void show(const std::string& markup, const std::string& script) {
    page("p", markup, script);
    // These are gtest ASSERTs inside a helper, so a failed load ends show only, not the calling
    // test; the test then goes on against whatever page is current.
    ASSERT_EQ(LoadPage(*c, "!p.frm"), 1);
    ASSERT_EQ(c->nav.history.current, "!p.frm");
    // Clearing here means a later take() returns only what the events under test printed, not what
    // the page's top-level code or Form_Load printed while loading.
    output().clear();
  }
  // A linear scan in page order using SameName, so with two objects of one name the first one's
  // index comes back; -1 means no such object.
  int number(std::string_view name) {
    for (size_t i = 0; i < c->page.objects.size(); ++i)
      if (SameName(c->page.objects[i]->Name, name)) return (int)i;
    return -1;
  }
};

// Each handler prints its name; the trace shows the order.
const char* const kTwoControls =
    "<TEXT NAME=\"t\" X=\"0\" Y=\"0\" W=\"100\" VALUE=\"abc\">\n"
    "<BUTTON NAME=\"b\" X=\"0\" Y=\"40\" W=\"80\" H=\"20\" VALUE=\"Go\">\n"
    "<LABEL NAME=\"lb\" X=\"0\" Y=\"80\" W=\"80\" H=\"20\" VALUE=\"label\">\n";

// Mouse subs print their coordinates and t_Change prints t's value at that moment, so each trace
// line shows both which handler ran and with what values.
const char* const kTracer =
    "sub Form_MouseClick(x, y)\n print \"mc \", x, \" \", y\nendsub\n"
    "sub Form_MouseUp(x, y)\n print \"mu \", x, \" \", y\nendsub\n"
    "sub Form_KeyPress(k, f)\n print \"kp \", k, \" \", f\nendsub\n"
    "sub t_Focus\n print \"t_Focus\"\nendsub\nsub t_Blur\n print \"t_Blur\"\nendsub\n"
    "sub t_Click\n print \"t_Click\"\nendsub\nsub t_Change\n print \"t_Change \", #t$\nendsub\n"
    "sub b_Focus\n print \"b_Focus\"\nendsub\nsub b_Blur\n print \"b_Blur\"\nendsub\n"
    "sub b_MouseUp\n print \"b_MouseUp\"\nendsub\nsub b_Click\n print \"b_Click\"\nendsub\n"
    "sub lb_Click\n print \"lb_Click\"\nendsub\n";

// The button spans X 0..80 and Y 40..60, so the tap at (10, 45) hits b while the focus is still on
// t.
TEST_F(Events, ATapOnAButtonRunsItsHandlersInOrder) {
  show(kTwoControls, kTracer);
  EXPECT_EQ(focused(), "t") << "the first object that takes the focus";
  int down = OnPenDown(*c, 10, 45);
  // Form_MouseClick runs before the focus moves, and the old object's Blur runs before the new
  // one's Focus.
  EXPECT_EQ(take(), "mc 10 45\nt_Blur\nb_Focus\n");
  EXPECT_EQ(focused(), "b");
  EXPECT_EQ(c->page.pressed, number("b")) << "a button is only shown pressed at pen down";
  EXPECT_TRUE(down & kHandled);
  // Pen down only presses the button; the kButton bit is reported on the pen up that activates it.
  EXPECT_FALSE(down & kButton);
  int up = OnPenUp(*c, 12, 46);
  // Activation is also fed to Form_KeyPress as key 13 with flag 1, after both MouseUp handlers and
  // before b_Click.
  EXPECT_EQ(take(), "b_MouseUp\nmu 12 46\nkp 13 1\nb_Click\n");
  EXPECT_EQ(c->page.pressed, -1);
  EXPECT_TRUE(up & kButton);
  // Lifted outside the button: released without activation.
  OnPenDown(*c, 10, 45);
  OnPenUp(*c, 200, 200);
  // Both MouseUp handlers still run for a lift at (200, 200), but there is no key 13 and no
  // b_Click.
  EXPECT_EQ(take(), "mc 10 45\nb_MouseUp\nmu 200 200\n");
}

TEST_F(Events, ATapOnATextFieldPlacesTheCaretAndActivatesIt) {
  show(kTwoControls, kTracer);
  // Moves the focus to b first; the take() that follows throws away its Blur and Focus lines so
  // the trace below starts clean.
  ChangeFocus(*c, number("b"));
  take();
  int r = OnPenDown(*c, 3, 5);
  // Unlike a button, a text field is activated at pen down: the key 13 and t_Click come within
  // this same OnPenDown.
  EXPECT_EQ(take(), "mc 3 5\nb_Blur\nt_Focus\nkp 13 1\nt_Click\n");
  EXPECT_EQ(r & (kButton | kLink | kSubmit | kImage), 0);
  EXPECT_EQ(obj("t").scroll + obj("t").caret, 0) << "a tap at the left edge puts the caret first";
  // Typing at the caret raises Change.
  EXPECT_TRUE(OnKey(*c, 'x') & kHandled);
  EXPECT_EQ(take(), "kp 120 0\nt_Change xabc\n");
}

TEST_F(Events, ALabelTapRunsItsClickButKeepsTheFocus) {
  show(kTwoControls, kTracer);
  OnPenDown(*c, 5, 85);
  // The label's Y 80..100 holds (5, 85); no Blur or Focus lines appear, so a label is not a focus
  // target.
  EXPECT_EQ(take(), "mc 5 85\nlb_Click\n");
  EXPECT_EQ(focused(), "t");
}

TEST_F(Events, ADisabledFieldTakesTheFocusButNothingElse) {
  // The button comes first in the markup, so it holds the focus when the page starts.
  show("<BUTTON NAME=\"b\" X=\"0\" Y=\"40\" W=\"80\" H=\"20\"><TEXT NAME=\"t\" X=\"0\" Y=\"0\" DISABLED=\"1\" VALUE=\"abc\">",
       kTracer);
  EXPECT_EQ(focused(), "b");
  OnPenDown(*c, 90, 5);
  EXPECT_EQ(take(), "mc 90 5\nb_Blur\nt_Focus\n");
  EXPECT_EQ(focused(), "t");
  // The key still reaches Form_KeyPress, which sets kHandled, but the disabled field's value stays
  // "abc".
  EXPECT_EQ(OnKey(*c, 'x') & kHandled, kHandled); // Form_KeyPress ran
  EXPECT_EQ(obj("t").value, "abc");
}

TEST_F(Events, KeyPressWithAndWithoutParameters) {
  show(kTwoControls, "sub Form_KeyPress(k, f)\n print k, \",\", f\nendsub\n");
  // The third argument arrives as the sub's second parameter.
  OnKey(*c, 13, 0);
  EXPECT_EQ(take(), "13,0\n");
  // A Form_KeyPress declared without parameters still runs; the key and flag are simply not
  // passed.
  show(kTwoControls, "sub Form_KeyPress\n print \"bare\"\nendsub\n");
  OnKey(*c, 13, 0);
  EXPECT_EQ(take(), "bare\n");
}

TEST_F(Events, FocusKeysMoveInPageOrder) {
  show("<TEXT NAME=\"t\"><LABEL NAME=\"lb\"><CHECK NAME=\"k\"><BUTTON NAME=\"b\" HIDDEN=\"1\"><LINK NAME=\"l\" URL=\"\">",
       "sub t_Focus\n print \"t+\"\nendsub\nsub t_Blur\n print \"t-\"\nendsub\n"
       "sub k_Focus\n print \"k+\"\nendsub\nsub k_Blur\n print \"k-\"\nendsub\n"
       "sub l_Focus\n print \"l+\"\nendsub\nsub l_Blur\n print \"l-\"\nendsub\n");
  EXPECT_EQ(focused(), "t");
  // Key codes this page code treats as down, up, tab and shift-tab.
  const int kDown = 24, kUp = 23, kTab = 30, kShiftTab = 29;
  OnKey(*c, kDown);
  // Page order is t, lb, k, b, l; the label and the hidden button are passed over, so down goes
  // from t to k.
  EXPECT_EQ(focused(), "k") << "a label and a hidden button never take the focus";
  OnKey(*c, kTab);
  EXPECT_EQ(focused(), "l");
  OnKey(*c, kTab);
  EXPECT_EQ(focused(), "t") << "next wraps to the first";
  // Up at the first focusable object runs no Blur or Focus: the trace shows nothing between "t+"
  // and the next "t-".
  OnKey(*c, kUp);
  EXPECT_EQ(focused(), "t") << "previous does not wrap";
  OnKey(*c, kDown);
  OnKey(*c, kShiftTab);
  EXPECT_EQ(take(), "t-\nk+\nk-\nl+\nl-\nt+\nt-\nk+\nk-\nt+\n");
  // prevFocus keeps the object the last move left, k for the final shift-tab.
  EXPECT_EQ(c->events.prevFocus, number("k"));
}

TEST_F(Events, HandlerClausesReplaceClickAndChange) {
  // t's clauses replace t_Click with a call to One(1) and t_Change with a call to Two; u's empty
  // HANDLER leaves its own subs in use.
  show("<TEXT NAME=\"t\" HANDLER=\"onclick call One(1); onchange call Two\">"
       "<TEXT NAME=\"u\" HANDLER=\"\">",
       "sub One(n)\n print \"One \", n\nendsub\nsub Two\n print \"Two\"\nendsub\n"
       "sub t_Click\n print \"t_Click\"\nendsub\nsub t_Change\n print \"t_Change\"\nendsub\n"
       "sub u_Click\n print \"u_Click\"\nendsub\nsub u_Change\n print \"u_Change\"\nendsub\n");
  // Key 13 activates the focused field (the Click) and 'a' changes its value (the Change).
  OnKey(*c, 13);
  OnKey(*c, 'a');
  EXPECT_EQ(take(), "One 1\nTwo\n");
  // Tab moves the focus from t to u before the same two keys.
  OnKey(*c, 30);
  OnKey(*c, 13);
  OnKey(*c, 'a');
  EXPECT_EQ(take(), "u_Click\nu_Change\n");
}

TEST_F(Events, KeyHandledConsumesOrReplacesTheKey) {
  // keyhandled(1) drops 'a'; keyhandled(3, 66) swaps 'b' for 66, 'B'; keyhandled(3, 0) drops 'c';
  // keyhandled(4) lets 'd' in, so the empty field ends as "Bd".
  show("<TEXT NAME=\"t\" VALUE=\"\">",
       "sub Form_KeyPress(k, f)\n iff k = 97 then keyhandled(1)\n iff k = 98 then keyhandled(3, 66)\n"
       " iff k = 99 then keyhandled(3, 0)\n iff k = 100 then keyhandled(4)\nendsub\n");
  for (int ch : {'a', 'b', 'c', 'd'}) OnKey(*c, ch);
  EXPECT_EQ(obj("t").value, "Bd");
  EXPECT_EQ(c->events.keyHandled, 0) << "cleared once acted on";
}

TEST_F(Events, MouseHandledSkipsTheDefaultAction) {
  show(kTwoControls, "sub Form_MouseClick(x, y)\n mousehandled(1)\nendsub\nsub b_Focus\n print \"b_Focus\"\nendsub\n");
  // Form_MouseClick sets mousehandled, so the tap stops there: no focus move, no b_Focus, no
  // press.
  int r = OnPenDown(*c, 10, 45);
  EXPECT_EQ(take(), "");
  EXPECT_EQ(focused(), "t");
  EXPECT_EQ(c->page.pressed, -1);
  EXPECT_TRUE(r & kHandled);
  // The flag is reset after it is acted on, so it cannot carry over to the next tap.
  EXPECT_FALSE(c->events.mouseHandled);
}

TEST_F(Events, LinksButtonsAndImagesReportTheirBits) {
  // q's top-level code prints when it loads, which shows where in the link's event the new page
  // ran.
  page("q", "<TEXT NAME=\"q\">", "print \"q loaded\"\n");
  show("<LINK NAME=\"l\" X=\"0\" Y=\"0\" W=\"50\" URL=\"!q.frm\"><BUTTON NAME=\"b\" X=\"0\" Y=\"40\" H=\"20\">"
       "<IMAGE NAME=\"i\" X=\"0\" Y=\"80\" HANDLER=\"onclick call Img\">",
       "sub l_Click\n print \"l_Click\"\nendsub\nsub Img\n print \"Img\"\nendsub\n");
  // (5, 85) is on the image at Y 80; its onclick clause runs Img and the result carries kImage.
  int image = tap(5, 85);
  EXPECT_TRUE(image & kImage);
  EXPECT_EQ(take(), "Img\n");
  EXPECT_TRUE(tap(5, 45) & kButton);
  int link = tap(5, 5);
  EXPECT_TRUE(link & kLink);
  EXPECT_TRUE(link & kMovedPage);
  // l_Click runs before the link loads q, whose script then runs.
  EXPECT_EQ(take(), "l_Click\nq loaded\n");
  // Only the first six characters are compared, so anything after "!q.frm" in the history entry is
  // allowed.
  EXPECT_EQ(c->nav.history.current.substr(0, 6), "!q.frm");
}

TEST_F(Events, PaintEventsRunAroundThePainter) {
  show("<TEXT NAME=\"t\"><TEXT NAME=\"h\" HIDDEN=\"1\"><CHECK NAME=\"k\">",
       "sub Form_PrePaint\n print \"pre\"\nendsub\nsub Form_Paint\n print \"paint\"\nendsub\n"
       "sub t_PrePaint\n print \"t<\"\nendsub\nsub t_Paint\n print \"t>\"\nendsub\n"
       "sub h_PrePaint\n print \"h<\"\nendsub\nsub k_Paint\n update\n print \"k>\"\nendsub\n");
  PaintPage(*c);
  // Order: Form_PrePaint, each visible object's PrePaint then Paint in page order, and Form_Paint
  // last.
  EXPECT_EQ(take(), "pre\nt<\nt>\nk>\npaint\n") << "a hidden object raises nothing; update inside a paint does not nest";
}

TEST_F(Events, AHandlerThatLoadsAnotherPageEndsTheEvent) {
  page("q", "<TEXT NAME=\"q\" X=\"0\" Y=\"0\">", "sub Form_Paint\n print \"q paint\"\nendsub\n");
  // From Form_Paint: the paint stops, the new page is painted.
  show(kTwoControls, "n = 0\nsub Form_Paint\n n = n + 1\n iff n = 2 then loadurl \"!q.frm\"\nendsub\n");
  PaintPage(*c);
  EXPECT_EQ(c->nav.history.current, "!q.frm");
  EXPECT_NE(take().find("q paint"), std::string::npos);
  // The paint left part-way through still unwinds its depth to 0.
  EXPECT_EQ(c->events.paintDepth, 0);
  // From a click handler: nothing of the old page is touched after it.
  show(kTwoControls, "sub b_Click\n loadurl \"!q.frm\"\nendsub\nsub Form_MouseUp(x, y)\n print \"mu\"\nendsub\n");
  OnPenDown(*c, 10, 45);
  int r = OnPenUp(*c, 10, 45);
  EXPECT_TRUE(r & kMovedPage);
  EXPECT_EQ(c->nav.history.current, "!q.frm");
  EXPECT_EQ(c->page.pressed, -1);
  // From Form_MouseClick: the tap goes no further.
  show(kTwoControls, "sub Form_MouseClick(x, y)\n loadurl \"!q.frm\"\nendsub\nsub b_Focus\n print \"b\"\nendsub\n");
  r = OnPenDown(*c, 10, 45);
  EXPECT_TRUE(r & kMovedPage);
  EXPECT_EQ(focused(), "q");
  EXPECT_EQ(take().find("b\n"), std::string::npos);
  // From a Blur handler during a focus move.
  show(kTwoControls, "sub t_Blur\n loadurl \"!q.frm\"\nendsub\nsub b_Focus\n print \"b\"\nendsub\n");
  r = OnKey(*c, 30);
  EXPECT_TRUE(r & kMovedPage);
  EXPECT_EQ(take().find("b\n"), std::string::npos);
}

TEST_F(Events, AScriptErrorStopsTheInput) {
  // The division by zero fails inside Form_MouseClick, before the focus would move to b.
  show(kTwoControls, "sub Form_MouseClick(x, y)\n y = 1 / 0\nendsub\nsub b_Focus\n print \"b\"\nendsub\n");
  int r = OnPenDown(*c, 10, 45);
  EXPECT_TRUE(r & kScriptError);
  EXPECT_EQ(focused(), "t");
  EXPECT_NE(c->interp.error.number, 0);
  // The error stays in interp.error for the caller to read, while pendingError stays 0 and the
  // program goes on.
  EXPECT_EQ(c->run.pendingError, 0) << "an event's error does not close the program";
  // The next input starts clean: a link it activates loads a page whose script runs.
  page("q", "<TEXT NAME=\"q\">", "print \"q runs\"\n");
  // The link at X 120..170 sits to the right of the text field, clear of the other objects.
  show(kTwoControls + std::string("<LINK NAME=\"l\" X=\"120\" Y=\"0\" W=\"50\" URL=\"!q.frm\">"),
       "sub b_Click\n y = 1 / 0\nendsub\n");
  EXPECT_TRUE(tap(10, 45) & kScriptError);
  EXPECT_NE(c->interp.error.number, 0);
  // The error left by the last tap is cleared before this one, so q's top-level script runs and
  // prints.
  EXPECT_TRUE(tap(130, 5) & kMovedPage);
  EXPECT_EQ(take(), "q runs\n");
  EXPECT_EQ(c->run.pendingError, 0);
  EXPECT_EQ(c->interp.error.number, 0);
}

TEST_F(Events, BadPositionsAreIgnored) {
  // Extreme coordinates and sizes for t, so hit tests that add position and size meet values near
  // the int limits.
  show("<TEXT NAME=\"t\" X=\"2000000000\" Y=\"-2000000000\" W=\"2000000000\"><BUTTON NAME=\"b\">", kTracer);
  for (int v : {INT_MIN, -1, kW, kH, INT_MAX}) {
    // Each axis gets its out-of-range values; the other axis's screen size is skipped, and a tap
    // off the screen returns 0.
    if (v != kH) {
      EXPECT_EQ(OnPenDown(*c, v, 5), 0) << v;
    }
    if (v != kW) {
      EXPECT_EQ(OnPenDown(*c, 5, v), 0) << v;
    }
    // These calls have no expectations: they must only run through without harm.
    OnPenMove(*c, v, v);
    OnPenUp(*c, v, v);
    OnDoubleTap(*c, v, v);
    OnRightDown(*c, v, v);
    OnRightUp(*c, v, v);
  }
  // Extreme scroll offsets go into the mapping from screen to page coordinates for the tap and
  // keys that follow.
  c->draw.scrollX = INT_MAX;
  c->draw.scrollY = INT_MIN;
  OnPenDown(*c, 100, 100);
  OnPenUp(*c, 100, 100);
  OnKey(*c, 26);
  OnKey(*c, INT_MAX);
  OnKey(*c, INT_MIN);
}

TEST_F(Events, InputWhileAPageIsReplacedIsDropped) {
  show(kTwoControls, kTracer);
  for (int phase = 0; phase < 2; ++phase) {
    // Phase 0 sets only loading and phase 1 only parsing; both are reset at the end of each pass
    // so the other phase tests one flag alone.
    if (phase == 0) c->nav.loading = 1;
    else c->page.parsing = true;
    EXPECT_EQ(OnPenDown(*c, 10, 45), 0);
    EXPECT_EQ(OnPenUp(*c, 10, 45), 0);
    EXPECT_EQ(OnKey(*c, 30), 0);
    EXPECT_EQ(OnRightDown(*c, 10, 45), 0);
    EXPECT_EQ(take(), "");
    EXPECT_EQ(focused(), "t");
    c->nav.loading = 0;
    c->page.parsing = false;
  }
  // With both flags clear, input is handled again.
  EXPECT_TRUE(OnKey(*c, 30) & kHandled);
}

TEST_F(Events, AMissingFormEventIsNeverSearchedAgain) {
  show(kTwoControls, "sub Form_KeyPress\nendsub\n");
  OnPenMove(*c, 5, 5);
  // The lookup cache holds three states: kHandlerUnknown (not looked up), kHandlerNone (looked up,
  // no sub), or the routine's index (0 or more); the mouse move looked for Form_MouseMove and
  // found none.
  EXPECT_EQ(c->events.formHandlers[kEvMouseMove], kHandlerNone);
  EXPECT_EQ(c->events.formHandlers[kEvKeyPress], kHandlerUnknown) << "not looked at yet";
  OnKey(*c, 'a');
  EXPECT_GE(c->events.formHandlers[kEvKeyPress], 0);
  EXPECT_EQ(obj("b").handlers[kObjChange], kHandlerUnknown);
  // RunChange on a button returns without looking, so the cache entry stays unknown.
  RunChange(*c, number("b"));
  EXPECT_EQ(obj("b").handlers[kObjChange], kHandlerUnknown) << "a button cannot raise Change";
  // Raising the event directly looks up b_Change, finds none, and caches that.
  RaiseObjectEvent(*c, number("b"), kObjChange);
  EXPECT_EQ(obj("b").handlers[kObjChange], kHandlerNone);
}

TEST_F(Events, DoubleTapSelectsTheFocusedField) {
  show(kTwoControls, "sub Form_DblClick(x, y)\n print \"dbl \", x, \" \", y\nendsub\n");
  EXPECT_TRUE(OnDoubleTap(*c, 5, 5) & kHandled);
  EXPECT_EQ(take(), "dbl 5 5\n");
  // The double tap selects the focused field's whole value, 0 to 3 for "abc".
  EXPECT_EQ(obj("t").StartSel, 0);
  EXPECT_EQ(obj("t").EndSel, 3);
}

TEST_F(Events, RightTapRunsRClickOfTheObjectUnderThePen) {
  show(kTwoControls, "sub Form_RMouseClick(x, y)\n print \"rc\"\nendsub\nsub b_RClick\n print \"b_RClick\"\nendsub\n"
                     "sub Form_RMouseUp(x, y)\n print \"ru\"\nendsub\n");
  // A right tap on b runs Form_RMouseClick and b_RClick at down and Form_RMouseUp at up, and never
  // moves the focus.
  OnRightDown(*c, 10, 45);
  OnRightUp(*c, 10, 45);
  EXPECT_EQ(take(), "rc\nb_RClick\nru\n");
  EXPECT_EQ(focused(), "t");
}

TEST_F(Events, TheCancelKeyClosesTheModalFrame) {
  show("<TEXT NAME=\"out\"><FRAME NAME=\"f\" OBJECTS=\"a, b\"><TEXT NAME=\"a\"><TEXT NAME=\"b\">",
       "sub out_Focus\n print \"out+\"\nendsub\n");
  // Puts f on the modal stack by hand, with its members a and b left as the page made them.
  c->events.modalFrames.push_back(number("f"));
  OnKey(*c, 30);
  EXPECT_EQ(focused(), "a") << "while the frame is open only its members take the focus";
  OnKey(*c, 30);
  EXPECT_EQ(focused(), "b");
  OnKey(*c, 30);
  EXPECT_EQ(focused(), "a");
  take();
  // Key 15 with no f_CANCEL sub hides the frame and its members, pops it from the stack and moves
  // the focus back out, which runs out_Focus.
  EXPECT_TRUE(OnKey(*c, 15) & kHandled);
  EXPECT_EQ(obj("f").Hidden, 1);
  EXPECT_EQ(obj("a").Hidden, 1);
  EXPECT_TRUE(c->events.modalFrames.empty());
  EXPECT_EQ(focused(), "out");
  EXPECT_EQ(take(), "out+\n");
  // With a cancel sub the sub runs instead.
  show("<FRAME NAME=\"f\" OBJECTS=\"a\"><TEXT NAME=\"a\">", "sub f_CANCEL\n print \"cancelled\"\nendsub\n");
  c->events.modalFrames.push_back(number("f"));
  OnKey(*c, 15);
  EXPECT_EQ(take(), "cancelled\n");
  // When f_CANCEL exists, only that sub runs; the frame stays shown and the sub decides.
  EXPECT_EQ(obj("f").Hidden, 0);
}

TEST_F(Events, ScrollBarArrowsAndTrackScrollThePage) {
  // An object at Y 1000 makes the page taller than the screen, which gives it a vertical scroll
  // bar.
  show("<TEXT NAME=\"t\" Y=\"0\"><TEXT NAME=\"far\" Y=\"1000\">", "");
  ASSERT_GT(c->page.extentH, kH);
  EXPECT_EQ(c->draw.scrollY, 0);
  const int line = c->page.lineGap + 0; // at least the gap
  // Near the bottom-right corner is the bar's down arrow; one step there scrolls by more than the
  // line gap.
  EXPECT_TRUE(OnPenDown(*c, kW - 3, kH - 3) & kHandled);
  OnPenUp(*c, kW - 3, kH - 3);
  const int one = c->draw.scrollY;
  EXPECT_GT(one, line);
  OnPenDown(*c, kW - 3, kH - 20); // the track below the thumb
  // A tap on the track below the thumb scrolls ten steps further, to 11 × one.
  EXPECT_EQ(c->draw.scrollY, one + 10 * one);
  OnPenUp(*c, kW - 3, kH - 20);
  OnPenDown(*c, kW - 3, 3); // the top arrow
  // The top arrow takes one step back: 11 × one − one = 10 × one.
  EXPECT_EQ(c->draw.scrollY, 10 * one);
  OnPenUp(*c, kW - 3, 3);
  EXPECT_EQ(focused(), "t") << "taps on the bar reach no object";
  OnKey(*c, 26);
  // Key 26 scrolls one step down, like the down arrow.
  EXPECT_EQ(c->draw.scrollY, 11 * one);
}

TEST_F(Events, TheThumbDragsAndAHeldArrowRepeats) {
  show("<TEXT NAME=\"t\" Y=\"0\"><TEXT NAME=\"far\" Y=\"1000\">", "");
  OnPenDown(*c, kW - 3, 20); // the thumb, at the top of the track
  // Moving the thumb 40 pixels moves the page further, since the track is shorter than the page.
  OnPenMove(*c, kW - 3, 60);
  const int dragged = c->draw.scrollY;
  EXPECT_GT(dragged, 40) << "the page moves faster than the thumb";
  OnPenMove(*c, kW - 3, 100000);
  EXPECT_EQ(c->draw.scrollY, c->page.extentH - kH) << "kept within the page";
  OnPenUp(*c, kW - 3, 100000);
  OnPenMove(*c, kW - 3, 20);
  EXPECT_EQ(c->draw.scrollY, c->page.extentH - kH) << "no drag after the pen is up";
  c->draw.scrollY = 0;
  // pen.down is set by hand because the held-arrow repeat checks it; it is cleared again before
  // the final pen up.
  c->pen.down = true;
  OnPenDown(*c, kW - 3, kH - 3);
  const int one = c->draw.scrollY;
  EXPECT_TRUE(PenRepeating(*c));
  // Each repeat adds one more step, so 2 × one.
  RepeatPenDown(*c);
  EXPECT_EQ(c->draw.scrollY, 2 * one);
  c->pen.down = false;
  OnPenUp(*c, kW - 3, kH - 3);
  EXPECT_FALSE(PenRepeating(*c));
}

TEST_F(Events, NotificationsMenusAndNamedEvents) {
  show(kTwoControls, "sub Form_Notify\n print \"notify\"\nendsub\nsub Form_MenuClick\n print \"menu\"\nendsub\n"
                     "sub b_Expanded(n)\n print \"expanded \", n\nendsub\nsub b_Collapsed\n print \"collapsed\"\nendsub\n");
  // The system event stores its code 98 in notifyCode and runs Form_Notify.
  EXPECT_TRUE(RaiseSystemEvent(*c, 98, 5) & kHandled);
  EXPECT_EQ(c->events.notifyCode, 98);
  EXPECT_TRUE(RaiseMenuEvent(*c) & kHandled);
  EXPECT_EQ(take(), "notify\nmenu\n");
  const int b = number("b");
  // The string names the event and its argument: b_Expanded runs with n = 3.
  EXPECT_TRUE(RunNamedEvent(*c, b, "Expanded(3)") & kHandled);
  EXPECT_TRUE(RunNamedEvent(*c, b, "Collapsed") & kHandled);
  // No b_DeleteNode sub exists, so the call returns 0 and, as the next expectation checks, leaves
  // no script error.
  EXPECT_EQ(RunNamedEvent(*c, b, "DeleteNode(1)"), 0) << "only when the sub exists";
  EXPECT_EQ(take(), "expanded 3\ncollapsed\n");
  EXPECT_EQ(c->interp.error.number, 0);
}

TEST_F(Events, ThePageTimerRunsItsSubByIndex) {
  show(kTwoControls, "sub Form_Timer\n print \"default\"\nendsub\n");
  // Form_Timer exists, but no interval is set, so no tick runs.
  EXPECT_EQ(RaiseTimerEvent(*c), 0) << "no timer set";
  EXPECT_EQ(take(), "");
  // settimer from the script: the sub's index is kept, a tick that fails blocks the later ones.
  page("p", kTwoControls,
       "n = 0\nsettimer(50, \"Tick\")\nsub Tick\n n = n + 1\n print \"tick \", n\n iff n = 2 then x = 1 / 0\nendsub\n");
  ASSERT_EQ(LoadPage(*c, "!p.frm"), 1);
  EXPECT_EQ(c->timers.scriptInterval, 50u);
  take();
  RaiseTimerEvent(*c);
  EXPECT_EQ(take(), "tick 1\n");
  EXPECT_TRUE(RaiseTimerEvent(*c) & kScriptError);
  EXPECT_EQ(take(), "tick 2\n");
  // After the failed tick, later ticks return 0 and print nothing.
  EXPECT_EQ(RaiseTimerEvent(*c), 0);
  EXPECT_EQ(take(), "") << "an error blocks the later ticks";
  // The default sub, an absent one, and interval 0.
  page("p", kTwoControls, "settimer(10)\nsub Form_Timer\n print \"default\"\nendsub\n");
  ASSERT_EQ(LoadPage(*c, "!p.frm"), 1);
  take();
  RaiseTimerEvent(*c);
  EXPECT_EQ(take(), "default\n");
  // settimer returns 0 for a sub that does not exist and 1 for the interval 0, which clears the
  // interval.
  page("p", kTwoControls, "print settimer(10, \"Nope\"), settimer(0)\nsub Form_Timer\n print \"default\"\nendsub\n");
  ASSERT_EQ(LoadPage(*c, "!p.frm"), 1);
  EXPECT_EQ(take(), "01\n");
  EXPECT_EQ(c->timers.scriptInterval, 0u);
  EXPECT_EQ(RaiseTimerEvent(*c), 0);
  // A new page stops the timer.
  page("p", kTwoControls, "settimer(10)\nsub Form_Timer\n print \"default\"\nendsub\n");
  ASSERT_EQ(LoadPage(*c, "!p.frm"), 1);
  page("q", "<TEXT NAME=\"q\">", "");
  // Loading another page drops the timer: no routine, no interval.
  ASSERT_EQ(LoadPage(*c, "!q.frm"), 1);
  EXPECT_EQ(c->events.timerRoutine, -1);
  EXPECT_EQ(c->timers.scriptInterval, 0u);
}

TEST_F(Events, InputBuiltins) {
  // The second TEXT named t becomes object 3, after t, b and lb.
  show(kTwoControls + std::string("<TEXT NAME=\"t\" X=\"120\" Y=\"0\">"),
       "sub Form_MouseClick(x, y)\n print getmousex(0), \",\", getmousey(0), \",\", getmousey(1)\nendsub\n"
       "sub Form_KeyPress(k, f)\n print getkey(0), \",\", getkey(1)\nendsub\n"
       "sub b_Focus\n print \"b_Focus\"\nendsub\nsub t_Blur\n print \"t_Blur\"\nendsub\n"
       "sub Go\n setfocus(\"B\")\n setfocus(\"t[1]\")\n print \"after\"\nendsub\n"
       "sub Bad\n setfocus(\"nosuch\")\nendsub\n"
       "sub Scroll\n getscrlval(a, b, c, d)\n print a, \",\", b, \",\", c, \",\", d\nendsub\n");
  c->draw.scrollY = 0;
  OnPenDown(*c, 200, 250);
  // With scrollY 0, getmousey(0) and getmousey(1) both give 250.
  EXPECT_EQ(take(), "200,250,250\n");
  OnKey(*c, 'q', 7);
  // getkey(0) is the key, 'q' = 113, and getkey(1) is the flag passed as the third argument.
  EXPECT_EQ(take(), "113,7\n");
  script::ClearError(c->interp);
  // setfocus("B") reaches b despite the case; setfocus("t[1]") then picks the second t, since b
  // has no Blur sub and nothing more prints.
  script::RunRoutineWith(c->interp, script::FindRoutine(c->interp, "Go"), nullptr, 0);
  EXPECT_EQ(take(), "t_Blur\nb_Focus\nafter\n");
  EXPECT_EQ(c->page.focus, 3) << "the second object named t";
  script::RunRoutineWith(c->interp, script::FindRoutine(c->interp, "Bad"), nullptr, 0);
  // An unknown name for setfocus is reported as kErrVariableNotFound, with the matching message.
  EXPECT_EQ(c->interp.error.number, script::kErrVariableNotFound);
  EXPECT_NE(c->interp.error.message.find("Variable Not Found"), std::string::npos);
  script::ClearError(c->interp);
  script::RunRoutineWith(c->interp, script::FindRoutine(c->interp, "Scroll"), nullptr, 0);
  EXPECT_EQ(take(), "0,0,0,0\n");
}

TEST_F(Events, AFocusHandlerRunsFromFormLoad) {
  page("q", "<TEXT NAME=\"q\">", "");
  // During the load, Form_Load moves the focus to b, and b_Focus asks for page q.
  page("p", kTwoControls, "sub Form_Load\n #b.setfocus\nendsub\nsub b_Focus\n print \"b_Focus\"\n loadurl \"!q.frm\"\nendsub\n");
  LoadPage(*c, "!p.frm");
  EXPECT_EQ(take(), "b_Focus\n");
  EXPECT_EQ(c->nav.history.current, "!q.frm") << "a page asked for while loading is taken after it";
  // loadurl during a load is held until that load ends, then q is loaded and loading is back to 0.
  EXPECT_EQ(c->nav.loading, 0);
}

// A long walk of random input over pages whose handlers load pages, hide objects, move the focus
// and draw: nothing may be read after the page it belonged to went (the sanitizer build checks),
// and the page state stays whole.
TEST_F(Events, RandomInputOverPagesThatReplaceThemselves) {
  const std::string controls =
      "<TEXT NAME=\"t\" X=\"0\" Y=\"0\"><CHECK NAME=\"k\" X=\"110\" Y=\"0\"><RADIO NAME=\"r\" X=\"0\" Y=\"30\" VALUE=\"a\">"
      "<RADIO NAME=\"r\" X=\"60\" Y=\"30\" VALUE=\"b\"><LINK NAME=\"l\" X=\"120\" Y=\"30\" URL=\"!q.frm\">"
      "<BUTTON NAME=\"b\" X=\"0\" Y=\"60\" H=\"20\"><SUBMIT NAME=\"s\" X=\"110\" Y=\"60\" URL=\"!p.frm\">"
      "<CANCEL NAME=\"x\" X=\"0\" Y=\"90\"><LIST NAME=\"li\" X=\"110\" Y=\"90\" ITEMS=\"1,a,2,b\">"
      "<LABEL NAME=\"lb\" X=\"0\" Y=\"120\"><IMAGE NAME=\"i\" X=\"110\" Y=\"120\" HANDLER=\"onclick call Img(2)\">"
      "<MULTILINE NAME=\"m\" X=\"0\" Y=\"150\" H=\"40\"><TEXT NAME=\"far\" Y=\"900\">"
      "<TEXT NAME=\"h\" HANDLER=\"onchange call Img(3)\" X=\"110\" Y=\"200\">";
  // Counters drive the handlers: as n grows, they load p or q, hide and show b, set the handled
  // flags, move the focus and draw, so many events replace their page halfway through.
  const std::string script =
      "n = 1\nsettimer(10, \"Tick\")\n"
      "sub Form_MouseClick(x, y)\n n = n + 1\n iff (n % 37) = 0 then loadurl \"!q.frm\"\n"
      " iff (n % 11) = 0 then mousehandled(1)\nendsub\n"
      "sub Form_KeyPress(k, f)\n n = n + 1\n iff k = 5 then keyhandled(3, 13)\n iff k = 6 then keyhandled(1)\n"
      " iff (n % 41) = 0 then loadurl \"!p.frm\"\nendsub\n"
      "sub t_Blur\n iff (n % 5) = 0 then #b.hide\nendsub\nsub b_Click\n setfocus(\"t\")\n #b.show\nendsub\n"
      "sub k_Change\n iff (n % 3) = 0 then loadurl \"!p.frm\"\nendsub\n"
      "sub Img(v)\n iff v = 3 then loadurl \"!q.frm\"\nendsub\n"
      "sub Form_Paint\n drawline(0, 0, 10, 10, 1, 0)\n iff (n % 53) = 0 then loadurl \"!q.frm\"\nendsub\n"
      "sub Tick\n n = n + 1\n iff (n % 7) = 0 then loadurl \"!q.frm\"\nendsub\n"
      "sub lb_Click\n #m.setfocus\nendsub\nsub m_Focus\n iff (n % 2) = 0 then setfocus(\"far\")\nendsub\n";
  // q's link and button both lead back to p, so the walk keeps coming back to the main page.
  page("q", "<LINK NAME=\"back\" X=\"0\" Y=\"0\" URL=\"!p.frm\"><BUTTON NAME=\"qb\" X=\"0\" Y=\"40\">",
       "sub qb_Click\n loadurl \"!p.frm\"\nendsub\nsub Form_PrePaint\n cls\nendsub\n");
  show(controls, script);
  uint32_t seed = 12345;
  // A linear congruential generator with a fixed seed, so every run sees the same 3000 events;
  // next(n) takes the high bits modulo n, giving 0..n−1.
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return (int)((seed >> 16) % (uint32_t)n);
  };
  int pages = 0, errors = 0;
  std::string lastError;
  for (int i = 0; i < 3000; ++i) {
    const std::string before = c->nav.history.current;
    // Ranges −20..259 and −20..279, so some taps fall off the screen.
    const int x = next(280) - 20, y = next(300) - 20;
    switch (next(10)) {
      case 0: case 1: case 2: OnPenDown(*c, x, y); break;
      case 3: case 4: OnPenUp(*c, x, y); break;
      case 5: OnPenMove(*c, x, y); break;
      // Two times in three a code from 0 to 33 (which includes the control keys the script and the
      // keys above use), otherwise a letter, with flag 0 or 1.
      case 6: OnKey(*c, next(3) ? next(34) : 'a' + next(26), next(2)); break;
      case 7: next(2) ? OnDoubleTap(*c, x, y) : next(2) ? OnRightDown(*c, x, y) : OnRightUp(*c, x, y); break;
      case 8: RaiseTimerEvent(*c); break;
      case 9: PaintPage(*c); break;
    }
    if (c->nav.history.current != before) ++pages;
    // Only the last error is kept, to show in the failure message.
    if (c->interp.error.number) ++errors, lastError = std::to_string(c->interp.error.number) + " " + c->interp.error.message + " at " + std::to_string(i);
    // Cleared after each step, so an error is counted once and does not carry into the next event.
    script::ClearError(c->interp);
    // After every event, whatever page it ended on: no load in progress, no paint or routine left
    // open, and focus and pressed still within the object list.
    ASSERT_EQ(c->nav.loading, 0);
    ASSERT_EQ(c->events.paintDepth, 0);
    ASSERT_EQ(c->interp.runDepth, 0);
    ASSERT_GE(c->page.focus, -1);
    ASSERT_LT(c->page.focus, (int)c->page.objects.size());
    ASSERT_LT(c->page.pressed, (int)c->page.objects.size());
  }
  EXPECT_GT(pages, 20) << "the handlers moved between the pages";
  EXPECT_EQ(errors, 0) << lastError;
}

// --- The interpreter's event run with argument values -----------------------------------------

class EventRoutine : public test::ScriptTest {
 protected:
  // Loads the script inline, runs the named routine with the given values, and returns its output,
  // then "error N" if an error number is set, then " rc" unless the run ended normally.
  std::string run(const std::string& script, const char* name, std::initializer_list<script::CallerArg> args) {
    output().clear();
    script::ClearError(c->interp);
    EXPECT_EQ(script::LoadScriptBytes(c->interp, script, script::kFormInline), 1);
    int index = script::FindRoutine(c->interp, name);
    int rc = script::RunRoutineWith(c->interp, index, args.begin(), (int)args.size());
    int n = c->interp.error.number;
    return output() + (n ? "error " + std::to_string(n) : "") + (rc == script::kRunEnded ? "" : " rc");
  }
};

TEST_F(EventRoutine, ValuesBindToParameters) {
  const char* text = "sub s(a, b$, dimf d)\n print a, \"|\", b$, \"|\", int(d * 2)\n b$ = \"x\"\nendsub\n";
  // d is declared dimf and gets 3, so int(d * 2) prints 6; assigning b$ inside the sub changes
  // nothing the caller sees.
  EXPECT_EQ(run(text, "s", {{7}, {0, "hi", 2}, {3}}), "7|hi|6\n");
  // A sub with no parameters ignores the values passed.
  EXPECT_EQ(run("sub s\n print \"none\"\nendsub\n", "s", {{1}, {2}}), "none\n") << "a sub without parameters";
  // What the text form would not bind directly goes through it, with its errors.
  EXPECT_EQ(run("sub s(a)\n print a\nendsub\n", "s", {{1}, {2}}), "error 57 rc");
  EXPECT_EQ(run("sub s(byref a)\n print a\nendsub\n", "s", {{1}}), "error 109 rc");
  EXPECT_EQ(run("function f(a)\n print a\nendfunction\n", "f", {{1}}), "error 75 rc");
  EXPECT_EQ(run("sub s(a$)\n print a$\nendsub\n", "s", {{5}}), "error 109 rc");
  // Deep enough to nest: the values go to the routine entered, not to calls inside it.
  EXPECT_EQ(run("sub t(q)\n print \"t\", q\nendsub\nsub s(a)\n call t(a + 1)\n print a\nendsub\n", "s", {{4}}), "t5\n4\n");
}

} // namespace
} // namespace yorv::forms
