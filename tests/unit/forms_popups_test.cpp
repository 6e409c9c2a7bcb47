// The page's pop-ups: the calendar over month ends and leap years, the calculator's arithmetic and
// its failures, the signature's text and pad, Cancel leaving each of them with the field as it
// was, showdate and showcalc waiting in the host's loop, the pop-up menu with its events and its
// file, pop-ups that meet a page being replaced; and beside them keyhandled 4, hiding the focused
// object and the horizontal scroll bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bundle/bundle_file.h"
#include "forms/calculator.h"
#include "forms/calendar.h"
#include "forms/events.h"
#include "forms/handlers.h"
#include "forms/menu_file.h"
#include "forms/name_index.h"
#include "forms/page_load.h"
#include "forms/popups.h"
#include "forms/scroll_bars.h"
#include "forms/signature.h"
#include "gfx/surface.h"
#include "host/window.h"
#include "script/callbacks.h"
#include "forms_page_fixture.h"
#include "test_support.h"

namespace yorv::forms {
namespace {

// Fixture over PageTest that drives the shown page through OnKey and checks the pop-up state the
// context keeps in events.mode, popup.kind and draw.paintBlocked.
class Popups : public test::PageTest {
 protected:
  void keys(std::string_view typed) {
    // Each character goes in as its own key; the cast through unsigned char keeps bytes above 127
    // positive instead of turning them into negative key codes.
    for (char ch : typed) OnKey(*c, (unsigned char)ch);
  }
  // Enter on object n opens its pop-up.
  void enter(int n, PageMode mode) {
    // The focus index is set straight and Enter pressed on it; an ASSERT failing here only returns
    // from this helper, so the calling test keeps running.
    c->page.focus = n;
    OnKey(*c, kKeyEnter);
    ASSERT_EQ(c->events.mode, mode);
  }
  // True only when all three hold together: normal mode, no pop-up kind left and painting
  // unblocked, so a pop-up that closes only halfway still fails.
  bool normal() const {
    return c->events.mode == kModeNormal && c->popup.kind == PopupKind::kNone && !c->draw.paintBlocked;
  }
};

// Four objects stacked at Y 0, 30, 60 and 110, so their indices in page order are d 0, n 1, s 2, t
// 3, as enter() expects; the date starts on 28 Feb 2024 so that one Right reaches the leap day.
const char* const kFields =
    "<DATE NAME=\"d\" X=\"0\" Y=\"0\" VALUE=\"20240228\" FORMAT=\"dd/mm/yyyy\">\n"
    "<CALC NAME=\"n\" X=\"0\" Y=\"30\" W=\"100\" VALUE=\"1.5\" FORMAT=\"%8.3\">\n"
    "<SIGNATURE NAME=\"s\" X=\"0\" Y=\"60\" W=\"100\" H=\"40\">\n"
    "<TEXT NAME=\"t\" X=\"0\" Y=\"110\" W=\"100\">\n";

// Each Change sub prints its object's name, and d and n also print their value, so take() shows
// whether a Change event ran and with what value.
const char* const kChangeTracer =
    "sub d_Change\n print \"d \", #d$\nendsub\nsub n_Change\n print \"n \", #n$\nendsub\n"
    "sub s_Change\n print \"s\"\nendsub\n";

// A fixed today for StartCalendar, so cases that fall back to today give the same date whatever
// the clock says.
constexpr int32_t kToday = 20260615;

// A start date as yyyymmdd, the keys pressed in turn, and the date expected afterwards.
struct DateCase {
  int32_t start;
  std::vector<int> keys;
  int32_t want;
};

TEST(Calendar, KeysMoveOverMonthEndsAndLeapYears) {
  // Up and Down move a week and Home and End go to the month's ends: 15 Mar with Home is 1 Mar,
  // then Up gives 23 Feb. A start of -5 is no date, so today 20260615 is used and Right gives
  // 20260616.
  const DateCase cases[] = {
      {20240228, {kKeyRight}, 20240229},                 // a leap year's February
      {20230228, {kKeyRight}, 20230301},
      {20241231, {kKeyRight}, 20250101},
      {20250101, {kKeyLeft}, 20241231},
      {20240131, {kKeyPageDown}, 20240229},              // the day is lowered to the month's last
      {20230131, {kKeyPageDown}, 20230228},
      {20240229, {kKeyPageDown, kKeyPageDown, kKeyPageDown, kKeyPageDown, kKeyPageDown, kKeyPageDown,
                  kKeyPageDown, kKeyPageDown, kKeyPageDown, kKeyPageDown, kKeyPageDown, kKeyPageDown}, 20250228},
      {20240315, {kKeyEnd}, 20240331},
      {20240315, {kKeyHome, kKeyUp}, 20240223},
      {20000228, {kKeyDown}, 20000306},                  // 2000 is a leap year
      {21000228, {kKeyRight}, 21000301},                 // 2100 is not
      {99991231, {kKeyRight, kKeyDown, kKeyPageDown}, 99991231}, // no date after the last one
      {10000101, {kKeyLeft, kKeyPageUp}, 10000101},
      {20241301, {}, kToday},                            // not a date: today
      {-5, {kKeyRight}, kToday + 1},
  };
  for (const DateCase& k : cases) {
    CalendarState cal;
    // Each case gets a fresh calendar with both range bounds 0, and every key pressed must leave
    // the pop-up open.
    StartCalendar(cal, k.start, kToday, 0, 0, DateFormat{});
    for (int key : k.keys) EXPECT_EQ(CalendarKey(cal, key), PopupAnswer::kOpen);
    EXPECT_EQ(cal.date, k.want) << k.start;
    // The month on show is compared with the wanted date with its day dropped: 20240229 / 100 *
    // 100 is 20240200, which is year 2024 times 10000 plus month 2 times 100.
    EXPECT_EQ(cal.year * 10000 + cal.month * 100, k.want / 100 * 100) << "the month on show follows";
  }
}

TEST(Calendar, TheRangeHoldsTheDate) {
  CalendarState cal;
  // The range is 5 to 20 Jan 2024, starting on the 10th: three Ups would give 3 Jan, 27 Dec and 20
  // Dec, but the date is held at 5 Jan; PageDown would give 5 Feb and is held at 20 Jan.
  StartCalendar(cal, 20240110, kToday, 20240105, 20240120, DateFormat{});
  for (int i = 0; i < 3; ++i) CalendarKey(cal, kKeyUp);
  EXPECT_EQ(cal.date, 20240105);
  CalendarKey(cal, kKeyPageDown);
  EXPECT_EQ(cal.date, 20240120);
  // The bounds are put in order first, so the start 2023-01-01 lies below them and is raised to
  // the lower bound, 20240105.
  StartCalendar(cal, 20230101, kToday, 20240120, 20240105, DateFormat{}); // given the wrong way round
  EXPECT_EQ(cal.date, 20240105);
  // Neither 123 nor 99999999 is a date, so no range applies and the start stays.
  StartCalendar(cal, 20230101, kToday, 123, 99999999, DateFormat{}); // no dates: no range
  EXPECT_EQ(cal.date, 20230101);
  EXPECT_EQ(CalendarKey(cal, kKeyEscape), PopupAnswer::kCancel);
  EXPECT_EQ(CalendarKey(cal, kKeyEnter), PopupAnswer::kAccept);
}

// Keys are typed as characters, with '\r' standing for Enter and '\b' for Backspace; chosen tells
// whether the last key accepts.
struct CalcCase {
  const char* keys;
  bool chosen;
  double want;
};

TEST(Calculator, ArithmeticOverTheKeys) {
  // Worked through: "7/2=*2" is 3.5 times 2, which is 7; "1.5.5+1" drops the second point, giving
  // 1.55 + 1 = 2.55; ",5" takes the comma as the point; 23 nines keep 16 digits.
  const CalcCase cases[] = {
      {"12+30\r", true, 42},
      {"2*3-4\r", true, 2},         // left to right
      {"7/2=*2\r", true, 7},
      {"1.5.5+1\r", true, 2.55},    // a second point is not taken
      {"5+*3\r", true, 15},         // the last operator counts
      {"1/0\r", false, 0},          // no number: not chosen
      {"1/0\rc8\r", true, 8},       // cleared, then a fresh number
      {"9\b\b4\r", true, 4},
      {",5\r", true, 0.5},
      {"99999999999999999999999\r", true, 9999999999999999.0}, // 16 digits at most
  };
  for (const CalcCase& k : cases) {
    CalculatorState calc;
    // Every case starts from 0; each key's answer is kept, but only the last one is judged.
    StartCalculator(calc, 0, "%10.2f");
    PopupAnswer last = PopupAnswer::kOpen;
    for (const char* p = k.keys; *p; ++p)
      last = CalculatorKey(calc, *p == '\r' ? kKeyEnter : *p == '\b' ? kKeyBackspace : (int)*p);
    EXPECT_EQ(last == PopupAnswer::kAccept, k.chosen) << k.keys;
    if (k.chosen) {
      EXPECT_DOUBLE_EQ(CalculatorValue(calc), k.want) << k.keys;
    }
  }
}

TEST(Calculator, HugeResultsFailAndShowError) {
  CalculatorState calc;
  // 1e300 times sixteen nines, about 1e16, is near 1e316, past the largest double of about
  // 1.8e308, so Enter keeps the pop-up open and the display shows Error.
  StartCalculator(calc, 1e300, "%10.2f");
  CalculatorKey(calc, '*');
  for (char ch : std::string("9999999999999999")) CalculatorKey(calc, ch);
  EXPECT_EQ(CalculatorKey(calc, kKeyEnter), PopupAnswer::kOpen) << "1e316 is no number";
  EXPECT_EQ(CalculatorDisplay(calc), "Error");
  CalculatorKey(calc, '+'); // no operation on an error
  EXPECT_EQ(CalculatorDisplay(calc), "Error");
  CalculatorKey(calc, '5'); // a digit starts afresh
  EXPECT_EQ(CalculatorDisplay(calc), "5");
  // An infinite start value, with an empty format, shows 0.
  StartCalculator(calc, 1.0 / 0.0, "");
  EXPECT_EQ(CalculatorDisplay(calc), "0") << "an infinite start is no number";
}

TEST(SignatureText, RoundTripsAndFitsItsRoom) {
  // Width 200, height 90, with two strokes: three points, then a single point.
  Signature sig{200, 90, {{{10, 20}, {11, 24}, {15, 30}}, {{50, 50}}}};
  const std::string text = EncodeSignature(sig, 1000);
  // The text is "sig", then width x height, then each stroke after a ';' as space-separated x,y
  // points.
  EXPECT_EQ(text, "sig200x90;10,20 11,24 15,30;50,50");
  Signature back;
  ASSERT_TRUE(DecodeSignature(text, back));
  EXPECT_EQ(back.w, 200);
  EXPECT_EQ(back.strokes, sig.strokes);

  SignStroke line;
  // 150 points per stroke, twice over, is far more than 300 characters, so the encoder has to thin
  // the points to fit.
  for (int16_t i = 0; i < 150; ++i) line.push_back({i, (int16_t)(i % 90)});
  Signature big{200, 90, {line, line}};
  const std::string fit = EncodeSignature(big, 300);
  EXPECT_LE(fit.size(), 300u);
  ASSERT_TRUE(DecodeSignature(fit, back));
  ASSERT_FALSE(back.strokes.empty());
  EXPECT_EQ(back.strokes[0].front(), line.front()) << "a thinned stroke keeps its ends";
  EXPECT_EQ(back.strokes[0].back(), line.back());
  // Five characters cannot even hold the header, and a signature without strokes also encodes to
  // an empty text.
  EXPECT_EQ(EncodeSignature(big, 5), "") << "no room for even one point";
  EXPECT_EQ(EncodeSignature(Signature{200, 90, {}}, 100), "");
}

// Each bad text must fail and leave no strokes: zero width, x equal to the width, empty or doubled
// separators, a negative or signed coordinate, a trailing space, an oversized width, an uppercase
// prefix and wrong separators.
TEST(SignatureText, BadTextsShowNone) {
  for (const char* bad : {"", "sig", "sig0x10;1,1", "sig10x10;10,1", "sig10x10;1,1;", "sig10x10;1,1  2,2",
                          "sig10x10;1,-1", "sig10x10;1,1 ", "sig99999x10", "SIG10x10", "sig10x10;1;1",
                          "sig10x10:1,1", "sig10x10;+1,1"}) {
    Signature sig;
    EXPECT_FALSE(DecodeSignature(bad, sig)) << bad;
    EXPECT_TRUE(sig.strokes.empty());
  }
}

TEST(MenuFile, ReadsItemsAndSeparatorsAndRefusesBadLines) {
  std::vector<MenuItem> items;
  MenuFault fault;
  // Lines starting with ';' or '#' and blank lines are skipped, CRLF endings are taken, a lone "-"
  // is a separator even when indented, ids may be negative, and text after a tab loses its
  // trailing spaces.
  ASSERT_TRUE(ParseMenu("; comment\r\n100 Open\r\n\n  -\n# x\n-7\tBack  \n", items, fault));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id, 100);
  EXPECT_EQ(items[0].text, "Open");
  EXPECT_TRUE(items[1].separator);
  EXPECT_EQ(items[2].id, -7);
  EXPECT_EQ(items[2].text, "Back");
  struct Bad {
    const char* text;
    int line;
  };
  const Bad bad[] = {
      {"100 Open\nOpen\n", 2}, {"100\n", 1}, {"100Open\n", 1}, {"-1 None\n", 1},
      {"1 a\x01z\n", 1},       {"-\n;\n", 2}, {"", 0},          {"99999999999 Big\n", 1},
      {"1 0123456789012345678901234567890123456789012345678901234567890123\n", 1},
  };
  for (const Bad& b : bad) {
    // The caller's list starts with one item, so a failed parse is seen to leave it as it was.
    std::vector<MenuItem> kept{MenuItem{5, "kept", false}};
    EXPECT_FALSE(ParseMenu(b.text, kept, fault)) << b.text;
    EXPECT_EQ(fault.line, b.line) << b.text;
    EXPECT_EQ(kept.size(), 1u) << "what was held stays";
  }
  std::string many;
  for (int i = 0; i <= 256; ++i) many += std::to_string(i) + " item\n";
  EXPECT_FALSE(ParseMenu(many, items, fault));
  EXPECT_EQ(fault.line, 257);
}

TEST_F(Popups, TheCalendarPutsTheDateIntoTheFieldAndRunsChange) {
  show(kFields, kChangeTracer);
  ASSERT_EQ(focused(), "d");
  // Enter on the focused date field opens the calendar, and painting stays blocked while it is
  // open.
  OnKey(*c, kKeyEnter);
  EXPECT_EQ(c->events.mode, kModeDate);
  EXPECT_TRUE(c->draw.paintBlocked) << "paint and update wait for the pop-up";
  OnKey(*c, kKeyRight);
  EXPECT_EQ(obj("d").value, "20240228") << "the field changes only with the choice";
  OnKey(*c, kKeyRight);
  // Two Rights go from 28 Feb to the leap day and on to 1 Mar 2024, and Enter accepts; the choice
  // is also kept in builtins.dateBoxValue.
  OnKey(*c, kKeyEnter);
  EXPECT_TRUE(normal());
  EXPECT_EQ(obj("d").value, "20240301");
  EXPECT_EQ(take(), "d 20240301\n");
  EXPECT_EQ(c->builtins.dateBoxValue, 20240301);
  // The same date chosen again changes nothing.
  OnKey(*c, kKeyEnter);
  // Choosing the date the field already holds runs no Change event.
  OnKey(*c, kKeyEnter);
  EXPECT_EQ(take(), "");
}

TEST_F(Popups, ATapOpensTheCalendarAndATapOnADayChoosesIt) {
  show(kFields, kChangeTracer);
  // A tap on the field at 5,5 opens the calendar, and the arrow near the box's top right corner
  // moves it on to March.
  OnPenDown(*c, 5, 5);
  OnPenUp(*c, 5, 5);
  ASSERT_EQ(c->events.mode, kModeDate);
  const BoxRect box = c->popup.box;
  OnPenDown(*c, box.x + box.w - 3, box.y + 3); // the next-month arrow
  OnPenUp(*c, box.x + box.w - 3, box.y + 3);
  EXPECT_EQ(c->popup.cal.month, 3);
  EXPECT_EQ(c->events.mode, kModeDate);
  // The first row of days holds March 1st 2024, a Friday: the sixth column.
  int x = 0, y = 0;
  // Every pixel is tried against a copy of the calendar state, so the real pop-up is untouched
  // until a tap accepts 20240301; the outer ++y runs before !x ends the loop, leaving y one row
  // past the hit.
  for (y = box.y; y < box.y + box.h && !x; ++y)
    for (int i = box.x; i < box.x + box.w; ++i) {
      CalendarState probe = c->popup.cal;
      if (CalendarTap(*c, probe, box, i, y) == PopupAnswer::kAccept && probe.date == 20240301) {
        x = i;
        break;
      }
    }
  ASSERT_GT(x, 0) << "a tap somewhere picks March 1st";
  // A pen-down alone on a day chooses it and closes the pop-up.
  OnPenDown(*c, x, y - 1);
  EXPECT_TRUE(normal());
  EXPECT_EQ(take(), "d 20240301\n");
}

TEST_F(Popups, TheCalculatorWritesItsResultInTheFieldsFormat) {
  show(kFields, kChangeTracer);
  enter(1, kModeCalc);
  // 1.5 * 4 = 6, plus 0.25 gives 6.25, and the field's %8.3 format writes it eight wide with three
  // decimals as "   6.250"; the number and interp.calcValue keep 6.25.
  EXPECT_EQ(CalculatorDisplay(c->popup.calc), "1.5");
  keys("*4+0.25");
  OnKey(*c, kKeyEnter);
  EXPECT_TRUE(normal());
  EXPECT_EQ(obj("n").value, "   6.250");
  EXPECT_DOUBLE_EQ(std::get<TextFieldState>(obj("n").state).number, 6.25);
  EXPECT_DOUBLE_EQ(c->interp.calcValue, 6.25);
  EXPECT_EQ(take(), "n    6.250\n");
}

TEST_F(Popups, TheSignaturePadKeepsThePenStrokes) {
  show(kFields, kChangeTracer);
  enter(2, kModeOther);
  // Points are stored relative to the pad area: x 9999 is held to area.w - 1, and the second tap
  // becomes a stroke of its own single point.
  const BoxRect area = SignatureArea(*c, c->popup.box);
  OnPenDown(*c, area.x + 5, area.y + 5);
  OnPenMove(*c, area.x + 30, area.y + 20);
  OnPenMove(*c, area.x + 9999, area.y + 20); // held to the pad
  OnPenUp(*c, area.x + 9999, area.y + 20);
  OnPenDown(*c, area.x + 1, area.y + 1);
  OnPenUp(*c, area.x + 1, area.y + 1);
  OnKey(*c, kKeyEnter);
  EXPECT_TRUE(normal());
  Signature sig;
  ASSERT_TRUE(DecodeSignature(obj("s").value, sig)) << obj("s").value;
  EXPECT_EQ(sig.w, area.w);
  ASSERT_EQ(sig.strokes.size(), 2u);
  EXPECT_EQ(sig.strokes[0], (SignStroke{{5, 5}, {30, 20}, {(int16_t)(area.w - 1), 20}}));
  EXPECT_EQ(sig.strokes[1], (SignStroke{{1, 1}}));
  EXPECT_EQ(take(), "s\n");
  // Drawing the page draws the stored signature text back into the field.
  PaintPage(*c); // drawn back into the field
}

TEST_F(Popups, CancelLeavesEachPopupWithTheFieldUnchanged) {
  show(kFields, kChangeTracer);
  struct Case {
    // For each pop-up, its index in page order, the mode Enter opens and input typed before the
    // cancel.
    int focus;
    PageMode mode;
    std::string_view typed;
  };
  // The calendar gets a raw control key, the calculator a sum, and the signature pad a key plus a
  // tap on the pad, each then cancelled.
  for (const Case& k : {Case{0, kModeDate, "\x15"}, Case{1, kModeCalc, "99+1"}, Case{2, kModeOther, "c"}}) {
    FormObject& o = *c->page.objects[(size_t)k.focus];
    const std::string before = o.value;
    enter(k.focus, k.mode);
    keys(k.typed);
    if (k.mode == kModeOther) {
      const BoxRect area = SignatureArea(*c, c->popup.box);
      OnPenDown(*c, area.x + 2, area.y + 2);
      OnPenUp(*c, area.x + 2, area.y + 2);
    }
    OnKey(*c, kKeyEscape);
    EXPECT_TRUE(normal()) << k.focus;
    EXPECT_EQ(o.value, before);
    // A tap outside the pop-up leaves it too.
    OnKey(*c, kKeyEnter);
    // The far corner kW-1, kH-1 lies outside the pop-up; take() ends up empty, so no Change event
    // ran in either round.
    OnPenDown(*c, kW - 1, kH - 1);
    EXPECT_TRUE(normal()) << k.focus;
    EXPECT_EQ(o.value, before);
  }
  EXPECT_EQ(take(), "");
}

TEST_F(Popups, InputWhileAPopupIsOpenNeverReachesThePage) {
  show(kFields, "sub Form_KeyPress(k, f)\n print \"kp \", k\nendsub\nsub Form_MouseClick(x, y)\n print \"mc\"\nendsub\n");
  // Enter opens the calendar; take() then drains whatever that key printed, so only the input
  // after it is checked.
  OnKey(*c, kKeyEnter);
  take();
  OnKey(*c, kKeyDown);
  OnKey(*c, kKeyTab);
  // Down, Tab, a tap inside the box and a pen move all go to the calendar: no KeyPress or
  // MouseClick is printed and the focus stays on d.
  OnPenDown(*c, c->popup.box.x + 1, c->popup.box.y + 1);
  OnPenMove(*c, 3, 3);
  EXPECT_EQ(take(), "");
  EXPECT_EQ(focused(), "d");
}

TEST_F(Popups, APageReplacedUnderAPopupClosesIt) {
  put("q.frm", "<TEXT NAME=\"q\">");
  show(kFields, kChangeTracer);
  OnKey(*c, kKeyEnter);
  ASSERT_EQ(c->events.mode, kModeDate);
  // Loading q.frm while the calendar is open closes it, and the keys and taps that follow reach
  // only the new page, which has no script.
  ASSERT_EQ(LoadPage(*c, "!q.frm"), 1);
  EXPECT_TRUE(normal());
  OnKey(*c, kKeyEnter); // to the new page, nothing of the old one touched
  OnPenDown(*c, 3, 3);
  EXPECT_EQ(take(), "");
}

TEST_F(Popups, ShowdateAndShowcalcWaitInTheHostsLoop) {
  show(kFields, "");
  // popup.loop stands for the host's event loop: showdate and showcalc call it and wait until the
  // pop-up is answered.
  c->popup.loop = [](AppContext& ctx) {
    OnKey(ctx, kKeyRight);
    OnKey(ctx, kKeyEnter);
  };
  // Right from 31 Dec 2024 gives 20250101, which showdate returns and dateval then reads.
  EXPECT_EQ(run("print showdate(20241231)\nprint dateval\n"), "20250101\n20250101\n");
  c->popup.loop = [](AppContext& ctx) { OnKey(ctx, kKeyEscape); };
  // Escape gives 0, and with no loop at all the pop-up counts as cancelled and also gives 0.
  EXPECT_EQ(run("print showdate(20241231)\n"), "0\n");
  c->popup.loop = nullptr; // nobody answers: cancelled
  EXPECT_EQ(run("print showcalc(2, \"\")\n"), "0\n");
  c->popup.loop = [](AppContext& ctx) {
    for (char ch : std::string("/3")) OnKey(ctx, ch);
    OnKey(ctx, kKeyEnter);
  };
  // 2 / 3 is 0.6667, which the %5.3 format shows as 0.667, so calcval * 1000 prints 667; showcalc
  // itself prints 1 for the accepted result.
  EXPECT_EQ(run("print showcalc(2, \"%5.3\")\nprint calcval * 1000\n"), "1\n667\n") << "rounded as the format shows it";
  EXPECT_TRUE(normal());
  // Not while another pop-up is open.
  OnKey(*c, kKeyEnter);
  // With the page's own calendar already open, showdate returns 0 at once and leaves that calendar
  // open.
  EXPECT_EQ(run("print showdate(20241231)\n"), "0\n");
  EXPECT_EQ(c->events.mode, kModeDate);
}

TEST_F(Popups, AScriptOfALoadingPageGetsItsPopupsInput) {
  // The loop is set before show, so Form_Load's showdate reaches it while input is still blocked:
  // the next month from 31 Jan gives 29 Feb, the day lowered, and Right gives 1 Mar.
  c->popup.loop = [](AppContext& ctx) {
    ASSERT_TRUE(InputBlocked(ctx)) << "the page is still loading";
    OnPenDown(ctx, ctx.popup.box.x + ctx.popup.box.w - 3, ctx.popup.box.y + 3); // the next month
    OnKey(ctx, kKeyRight);
    OnKey(ctx, kKeyEnter);
  };
  show(kFields, "sub Form_Load\n print showdate(20240131)\nendsub\n");
  EXPECT_EQ(c->builtins.dateBoxValue, 20240301);
  EXPECT_TRUE(normal());
}

// Four items, the second a separator.
const char* const kMenuFile = "10 Open\n-\n20 Save\n30 Quit\n";

// Form_MenuChange closes the menu when item 30 comes up; Open prints loadmenu's item count;
// OpenSmall shows the menu at 10,20 with keep flag 1; Again loads a file that is not there.
const char* const kMenuTracer =
    "sub Form_MenuChange\n print \"change \", getmenuid\n iff getmenuid = 30 then showmenu -1\nendsub\n"
    "sub Form_MenuClick\n print \"click \", getmenuid\nendsub\n"
    "sub Form_KeyPress(k, f)\n print \"kp \", k\nendsub\n"
    "sub Open(item)\n print loadmenu(\"!m.txt\")\n showmenu item\nendsub\n"
    "sub OpenSmall\n loadmenu \"m.txt\", 2, 0, \"Pick\"\n showmenu 0, 10, 20, 1\nendsub\n"
    "sub Again\n print loadmenu(\"none.txt\")\n showmenu\nendsub\n"
    "sub Hide\n hidemenu\nendsub\n";

TEST_F(Popups, TheMenuRunsItsEventsAndPassesOtherKeysOn) {
  put("m.txt", kMenuFile);
  show(kFields, kMenuTracer);
  // The count is 4, the separator included; Down from item 10 moves over the separator straight to
  // 20.
  EXPECT_EQ(call("Open(0)"), "4\n");
  ASSERT_EQ(c->events.mode, kModeMenu);
  OnKey(*c, kKeyDown); // over the separator
  EXPECT_EQ(take(), "change 20\n");
  // Keys the menu does not use go on to Form_KeyPress as their code, 120 for 'x', and the menu
  // stays open.
  OnKey(*c, 'x');
  EXPECT_EQ(take(), "kp 120\n");
  EXPECT_EQ(c->events.mode, kModeMenu);
  OnKey(*c, kKeyEnter);
  EXPECT_EQ(take(), "click 20\n");
  EXPECT_TRUE(normal());
  // Form_MenuChange closes the menu by setting the item to -1.
  call("Open(2)");
  // Open(2) starts on Save, id 20, so Down reaches Quit, id 30, and Form_MenuChange closes the
  // menu.
  OnKey(*c, kKeyDown);
  EXPECT_EQ(take(), "change 30\n");
  EXPECT_TRUE(normal());
  OnKey(*c, kKeyEnter); // the page has the key again
  EXPECT_EQ(take(), "kp 13\n");
}

TEST_F(Popups, TheMenuTakesTapsAndClosesOnATapOutside) {
  put("m.txt", kMenuFile);
  show(kFields, kMenuTracer);
  call("OpenSmall");
  const BoxRect box = c->menu.box;
  EXPECT_EQ(box.x, 10);
  // The box shows two rows, and its last row is the separator.
  int y = box.y + box.h - 3; // the last row shown: the separator (two rows)
  OnPenDown(*c, box.x + 5, y);
  OnPenUp(*c, box.x + 5, y);
  EXPECT_EQ(take(), "") << "a separator is not chosen";
  OnKey(*c, kKeyDown);
  EXPECT_EQ(take(), "change 20\n");
  y = box.y + box.h - 3; // the view scrolled: the last row is "Save"
  OnPenDown(*c, box.x + 5, y);
  OnPenUp(*c, box.x + 5, y);
  EXPECT_EQ(take(), "click 20\n");
  // With the keep flag set, a click leaves the menu open; a tap outside then closes it without any
  // event.
  EXPECT_EQ(c->events.mode, kModeMenu) << "showmenu's keep flag";
  OnPenDown(*c, kW - 1, kH - 1);
  EXPECT_TRUE(normal());
  EXPECT_EQ(take(), "");
  // The missing file gives 0, and a bare showmenu shows again the four items held before.
  EXPECT_EQ(call("Again"), "0\n");
  EXPECT_EQ(c->events.mode, kModeMenu) << "the menu held before stays";
  EXPECT_EQ(c->menu.items.size(), 4u);
  call("Hide");
  EXPECT_TRUE(normal());
}

TEST_F(Popups, KeyHandled4RepaintsOnlyTheFocusedObject) {
  show("<TEXT NAME=\"t\" X=\"0\" Y=\"0\" W=\"100\"><TEXT NAME=\"u\" X=\"0\" Y=\"40\" W=\"100\">",
       "sub Form_KeyPress(k, f)\n keyhandled(4)\nendsub\n");
  PaintPage(*c);
  // frame is indexed row * kW + column: far is pixel 200,200, outside t, and under is 20,5, inside
  // t; 0x1234 only marks them.
  const size_t far = (size_t)200 * kW + 200, under = (size_t)5 * kW + 20;
  c->display.frame[far] = 0x1234;  // outside t: a page repaint would clear it
  c->display.frame[under] = 0x1234; // inside t
  // Form_KeyPress asks for keyhandled(4): the key's default action still types 'a', and OnKey's
  // result carries kFocusedOnly.
  const int r = OnKey(*c, 'a');
  EXPECT_TRUE(r & kFocusedOnly);
  EXPECT_EQ(obj("t").value, "a") << "the default action ran";
  // Only t's area is redrawn, so the mark outside survives and the one inside is painted over.
  PaintFocused(*c);
  EXPECT_EQ(c->display.frame[far], 0x1234);
  EXPECT_NE(c->display.frame[under], 0x1234);
}

TEST_F(Popups, HidingTheFocusedObjectMovesTheFocusWithItsEvents) {
  // b is hidden before t, so when t loses the focus the next object, b, is passed over for u, and
  // b runs no events.
  show("<TEXT NAME=\"t\" X=\"0\" Y=\"0\"><BUTTON NAME=\"b\" X=\"0\" Y=\"40\" H=\"20\"><TEXT NAME=\"u\" X=\"0\" Y=\"80\">",
       "sub t_Blur\n print \"t_Blur\"\nendsub\nsub u_Focus\n print \"u_Focus\"\nendsub\n"
       "sub b_Focus\n print \"b_Focus\"\nendsub\nsub b_Blur\n print \"b_Blur\"\nendsub\n"
       "sub u_Blur\n print \"u_Blur\"\nendsub\n"
       "sub HideBT\n #b.hidden = 1\n #t.hidden = 1\nendsub\nsub HideU\n #u.hide\nendsub\n");
  EXPECT_EQ(call("HideBT"), "t_Blur\nu_Focus\n") << "b, hidden, is passed over";
  EXPECT_EQ(focused(), "u");
  EXPECT_EQ(call("HideU"), "u_Blur\n");
  EXPECT_EQ(focused(), "") << "nothing is left to take it";
}

TEST_F(Popups, CopyAndPasteGoThroughTheClipboardAsTypedKeys) {
  // Pasted text arrives as typed keys, each running Form_KeyPress and then u_Change.
  show("<TEXT NAME=\"t\" VALUE=\"abcdef\"><PASSWORD NAME=\"p\" VALUE=\"secret\"><TEXT NAME=\"u\">",
       "sub Form_KeyPress(k, f)\n print \"kp \", k\nendsub\nsub u_Change\n print \"u \", #u$\nendsub\n");
  FormObject& t = obj("t");
  // The selection is given backwards, 4 to 1, and still copies "bcd", characters 1 to 3.
  t.StartSel = 4, t.EndSel = 1;
  CopySelection(*c);
  // Copying from the password field leaves the clipboard as it was, so the paste still gives
  // "bcd".
  c->page.focus = 1; // the password field's text is not copied
  obj("p").StartSel = 0, obj("p").EndSel = 6;
  CopySelection(*c);
  c->page.focus = 2;
  PasteClipboard(*c);
  EXPECT_EQ(obj("u").value, "bcd");
  EXPECT_EQ(take(), "kp 98\nu b\nkp 99\nu bc\nkp 100\nu bcd\n");
}

TEST_F(Popups, TheHorizontalBarScrollsSideways) {
  // A 600-wide field is wider than the client area, so only the horizontal bar shows, running the
  // full width w.
  show("<TEXT NAME=\"t\" X=\"0\" Y=\"0\" W=\"600\">", "");
  int w = 0, h = 0;
  ClientSize(*c, w, h);
  const ScrollBar b = HorizontalBar(*c, w, h);
  ASSERT_TRUE(b.shown);
  EXPECT_FALSE(VerticalBar(*c, w, h).shown);
  EXPECT_EQ(b.length, w);
  const int step = ScrollStep(*c);
  OnPenDown(*c, w - 3, h - 3); // the right arrow
  OnPenUp(*c, w - 3, h - 3);
  EXPECT_EQ(c->draw.scrollX, step);
  // A tap on the track beside the thumb moves ten steps at once, from step to 11 * step.
  OnPenDown(*c, w - kScrollBarWidth - 3, h - 3); // the track right of the thumb
  OnPenUp(*c, w - kScrollBarWidth - 3, h - 3);
  EXPECT_EQ(c->draw.scrollX, 11 * step);
  const ScrollBar now = HorizontalBar(*c, w, h);
  // Dragging the thumb far past the end holds scrollX at extentW - w.
  OnPenDown(*c, now.thumbStart + 1, h - 3);
  OnPenMove(*c, 100000, h - 3);
  EXPECT_EQ(c->draw.scrollX, c->page.extentW - w) << "dragged to the end";
  OnPenUp(*c, 100000, h - 3);
  // setscrlwidth returns the width set before, 0 and then 100; a width of 100 hides the bar and
  // brings scrollX back to 0, and 0 brings the bar back.
  EXPECT_EQ(run("print setscrlwidth(100)\n"), "0\n");
  EXPECT_FALSE(HorizontalBar(*c, w, h).shown);
  EXPECT_EQ(c->draw.scrollX, 0) << "kept within the narrower page";
  EXPECT_EQ(run("print setscrlwidth(0)\n"), "100\n");
  EXPECT_TRUE(HorizontalBar(*c, w, h).shown);
}

} // namespace
} // namespace yorv::forms
