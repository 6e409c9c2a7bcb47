// The calendar pop-up of a DATE field and of showdate: a month of days under a title bar with the
// month and year between two arrows, the chosen date in the field's format at its foot. Keys:
// Left / Right a day, Up / Down a week, Page Up / Page Down a month, Home / End the month's first
// and last day, Enter or space choose, Cancel leaves. A tap on a day chooses it, on an arrow moves
// a month. Dates stay within the range given (DatMin, DatMax) and within years 1000..9999.
#pragma once
#include <cstdint>

#include "forms/popup_state.h"
#include "gfx/surface.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// Starts on `date` when it is a valid date, else on `today`; min and max count when they are
// valid dates (0: open), and the start is kept within them.
void StartCalendar(CalendarState& cal, int32_t date, int32_t today, int32_t min, int32_t max, const DateFormat& f);

// The calendar's size in the pop-up fonts (x, y 0).
BoxRect CalendarSize(AppContext& c);

PopupAnswer CalendarKey(CalendarState& cal, int code);
PopupAnswer CalendarTap(AppContext& c, CalendarState& cal, const BoxRect& box, int x, int y);
void PaintCalendar(AppContext& c, const gfx::Surface& s, const CalendarState& cal, const BoxRect& box);

} // namespace yorv::forms
