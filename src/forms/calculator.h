// The calculator pop-up of a CALC field and of showcalc: a display over a grid of buttons (digits,
// point, the four operators, =, clear, back, sign, Ok). Typed keys do the same: digits, '.' or
// ',', + - * /, '=', c clears, Backspace takes back a digit, Enter finishes the pending operation
// and chooses the result, Cancel leaves. A result that is no finite number (overflow, division by
// zero) shows "Error" and cannot be chosen until cleared.
#pragma once
#include <string>

#include "forms/popup_state.h"
#include "gfx/surface.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

void StartCalculator(CalculatorState& calc, double start, std::string format);
BoxRect CalculatorSize(AppContext& c);

PopupAnswer CalculatorKey(CalculatorState& calc, int code);
PopupAnswer CalculatorTap(AppContext& c, CalculatorState& calc, const BoxRect& box, int x, int y);
// The number on the display (what Enter chooses once the pending operation is done).
double CalculatorValue(const CalculatorState& calc);
// The display's text: the digits typed, else the number (or "Error").
std::string CalculatorDisplay(const CalculatorState& calc);
void PaintCalculator(AppContext& c, const gfx::Surface& s, const CalculatorState& calc, const BoxRect& box);

} // namespace yorv::forms
