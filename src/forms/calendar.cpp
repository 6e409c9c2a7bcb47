// The calendar pop-up: moves over the dates, its layout, taps and painting.
#include "forms/calendar.h"

#include <algorithm>
#include <string>

#include "builtins/dates.h"
#include "forms/popup_look.h"
#include "gfx/primitives.h"
#include "host/window.h"

namespace yorv::forms {

namespace {

using builtins::DateAdd;
using builtins::ValidDate;
using builtins::Ymd;

constexpr int kWeekDays = 7, kWeekRows = 6; // a month always fits six weeks
constexpr int kCellPad = 4;                  // pixels beside a day's two digits
constexpr int kGreyOut = 160;                // days outside the range

struct Layout {
  BoxRect title, prev, next; // the title bar and its two arrows
  int gridX = 0, headY = 0, gridY = 0; // weekday names at headY, the weeks from gridY
  int cellW = 0, cellH = 0;
  int footY = 0;
};

// The title bar is one and a half title-font heights tall, with a square arrow of that height at
// each end. A cell fits "00" with kCellPad on either side. The foot line sits one margin below six
// week rows, so 16-pixel cells put footY at gridY + 96 + margin.
Layout layoutOf(AppContext& c, const BoxRect& box) {
  const PopupFonts f = PopupFontsOf(c);
  Layout l;
  l.cellW = PopupTextWidth(c, "00", f.text) + 2 * kCellPad;
  l.cellH = f.textH + 2;
  const int titleH = f.titleH * 3 / 2;
  l.title = {box.x, box.y, box.w, titleH};
  l.prev = {box.x, box.y, titleH, titleH};
  l.next = {box.x + box.w - titleH, box.y, titleH, titleH};
  l.gridX = box.x + kPopupMargin;
  l.headY = box.y + titleH + kPopupMargin;
  l.gridY = l.headY + l.cellH;
  l.footY = l.gridY + kWeekRows * l.cellH + kPopupMargin;
  return l;
}

// Dates are packed as year*10000 + month*100 + day, so moveTo can read the year and month back
// with / and %.
int32_t dateOf(int year, int month, int day) { return year * 10000 + month * 100 + day; }

bool inRange(const CalendarState& cal, int32_t d) {
  // A bound of 0 leaves that side of the range open.
  return ValidDate(d) && (cal.min == 0 || d >= cal.min) && (cal.max == 0 || d <= cal.max);
}

// The chosen date becomes d (kept in range); the month on show follows it.
void moveTo(CalendarState& cal, int32_t d) {
  if (!ValidDate(d)) return; // beyond the years a date can have
  // Clamping here makes key moves stop at the bounds instead of leaving the range.
  if (cal.min && d < cal.min) d = cal.min;
  if (cal.max && d > cal.max) d = cal.max;
  cal.date = d;
  cal.year = d / 10000;
  cal.month = d / 100 % 100;
}

// Weekday of the first of the month on show (0 = Sunday).
int firstColumn(const CalendarState& cal) { return builtins::DayOfWeek(dateOf(cal.year, cal.month, 1)); }

} // namespace

// Invalid bounds become 0 (open), and reversed bounds are swapped. cal.date is given a fallback
// before moveTo, because moveTo ignores an invalid date; the start is then clamped and sets the
// month on show.
void StartCalendar(CalendarState& cal, int32_t date, int32_t today, int32_t min, int32_t max, const DateFormat& f) {
  cal = CalendarState{};
  cal.format = f;
  cal.min = ValidDate(min) ? min : 0;
  cal.max = ValidDate(max) ? max : 0;
  if (cal.min && cal.max && cal.min > cal.max) std::swap(cal.min, cal.max);
  cal.date = ValidDate(today) ? today : dateOf(2000, 1, 1);
  moveTo(cal, ValidDate(date) ? date : cal.date);
}

BoxRect CalendarSize(AppContext& c) {
  const PopupFonts f = PopupFontsOf(c);
  const Layout l = layoutOf(c, {});
  // The width is seven cells plus a margin on each side; the height runs to the foot line, then
  // one text line and a margin.
  return {0, 0, kWeekDays * l.cellW + 2 * kPopupMargin, l.footY + f.textH + kPopupMargin};
}

PopupAnswer CalendarKey(CalendarState& cal, int code) {
  switch (code) {
    // Enter and space accept whatever cal.date holds at that moment.
    case kKeyEnter: case ' ': return PopupAnswer::kAccept;
    case kKeyEscape: return PopupAnswer::kCancel;
    // Each step's DateAdd result goes through moveTo, which clamps it to the range and drops
    // invalid results, so the month on show follows the chosen date.
    case kKeyLeft: moveTo(cal, DateAdd(cal.date, -1, builtins::kUnitDays)); break;
    case kKeyRight: moveTo(cal, DateAdd(cal.date, 1, builtins::kUnitDays)); break;
    case kKeyUp: moveTo(cal, DateAdd(cal.date, -kWeekDays, builtins::kUnitDays)); break;
    case kKeyDown: moveTo(cal, DateAdd(cal.date, kWeekDays, builtins::kUnitDays)); break;
    case kKeyPageUp: moveTo(cal, DateAdd(cal.date, -1, builtins::kUnitMonths)); break;
    case kKeyPageDown: moveTo(cal, DateAdd(cal.date, 1, builtins::kUnitMonths)); break;
    // Home and End jump within the month on show and are still clamped to the range.
    case kKeyHome: moveTo(cal, dateOf(cal.year, cal.month, 1)); break;
    case kKeyEnd: moveTo(cal, dateOf(cal.year, cal.month, builtins::DaysInMonth(cal.year, cal.month))); break;
    default: break; // the calendar takes every key while it is open
  }
  return PopupAnswer::kOpen;
}

PopupAnswer CalendarTap(AppContext& c, CalendarState& cal, const BoxRect& box, int x, int y) {
  if (!box.Contains(x, y)) return PopupAnswer::kCancel;
  const Layout l = layoutOf(c, box);
  // The arrows are tested before the grid because they lie on the title bar.
  if (l.prev.Contains(x, y)) return CalendarKey(cal, kKeyPageUp);
  if (l.next.Contains(x, y)) return CalendarKey(cal, kKeyPageDown);
  // Taps left of or above the grid, including on the weekday names, do nothing, as do taps when a
  // cell has no size.
  if (x < l.gridX || y < l.gridY || l.cellW <= 0 || l.cellH <= 0) return PopupAnswer::kOpen;
  const int col = (x - l.gridX) / l.cellW, row = (y - l.gridY) / l.cellH;
  if (col >= kWeekDays || row >= kWeekRows) return PopupAnswer::kOpen;
  // Days count from the column of the first: with the first in column 3, row 0 col 3 gives day 1
  // and row 1 col 0 gives day 5. Cells before the first or after the last give days outside the
  // month and are ignored, as are out-of-range days.
  const int day = row * kWeekDays + col - firstColumn(cal) + 1;
  const int32_t d = dateOf(cal.year, cal.month, day);
  if (day < 1 || day > builtins::DaysInMonth(cal.year, cal.month) || !inRange(cal, d)) return PopupAnswer::kOpen;
  // The tapped day is already checked to be in range and in the month on show, so it is set
  // directly without going through moveTo.
  cal.date = d;
  return PopupAnswer::kAccept;
}

void PaintCalendar(AppContext& c, const gfx::Surface& s, const CalendarState& cal, const BoxRect& box) {
  const PopupFonts f = PopupFontsOf(c);
  const Layout l = layoutOf(c, box);
  const uint16_t ink = BoxColour(c, kStyleBoxText), titleInk = BoxColour(c, kStyleBoxTitleForeground);
  const uint16_t mark = BoxColour(c, kStyleBoxTitleBackground);
  // Out-of-range days are drawn in a fixed grey, packed for the surface's bit depth.
  const uint16_t grey = gfx::PackRgb(gfx::Packing(s.bits), kGreyOut, kGreyOut, kGreyOut);
  PaintPopupFrame(c, s, box);
  PaintBoxTitle(c, s, l.title, "", f.title);
  const int titleY = l.title.y + (l.title.h - f.titleH) / 2;
  // cal.month counts from 1, hence the -1 when indexing the month names.
  const std::string heading = std::string(builtins::kMonthLong[cal.month - 1]) + " " + std::to_string(cal.year);
  PaintCentred(c, s, l.prev.x + l.prev.w, l.next.x, titleY, heading, f.title, titleInk);
  PaintCentred(c, s, l.prev.x, l.prev.x + l.prev.w, titleY, "<", f.title, titleInk);
  PaintCentred(c, s, l.next.x, l.next.x + l.next.w, titleY, ">", f.title, titleInk);

  for (int d = 0; d < kWeekDays; ++d) {
    const int x = l.gridX + d * l.cellW;
    // Weekday names are cut to two letters to fit a cell sized for "00".
    PaintCentred(c, s, x, x + l.cellW, l.headY, builtins::kWeekdayShort[d].substr(0, 2), f.text, ink);
  }
  const int first = firstColumn(cal), days = builtins::DaysInMonth(cal.year, cal.month);
  for (int day = 1; day <= days; ++day) {
    // cell is the day's slot in the six-by-seven grid: its column is cell % 7 and its row is cell
    // / 7.
    const int cell = first + day - 1;
    const int x = l.gridX + cell % kWeekDays * l.cellW, y = l.gridY + cell / kWeekDays * l.cellH;
    const int32_t d = dateOf(cal.year, cal.month, day);
    uint16_t dayInk = inRange(cal, d) ? ink : grey;
    // The chosen day is filled in the title-bar colours, so it stands out whether or not it is in
    // range.
    if (d == cal.date) {
      gfx::Fill(s, x, y, l.cellW, l.cellH, mark, 0);
      dayInk = titleInk;
    }
    PaintCentred(c, s, x, x + l.cellW, y + 1, std::to_string(day), f.text, dayInk);
  }
  // The foot shows the chosen date in the field's own format.
  PaintCentred(c, s, box.x + kPopupMargin, box.x + box.w - kPopupMargin, l.footY,
               ShowDate(std::to_string(cal.date), cal.format), f.text, ink);
}

} // namespace yorv::forms
