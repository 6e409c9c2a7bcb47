// The calculator pop-up: its arithmetic over the keys, its buttons, taps and painting.
#include "forms/calculator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "forms/popup_look.h"
#include "gfx/primitives.h"
#include "host/window.h"

namespace yorv::forms {

namespace {

// Both `digit` and `negate` stop adding characters at this length, so a typed number holds at most
// 16 characters, sign included.
constexpr size_t kEntryMax = 16;    // characters typed into one number
// A typed '~' also negates, because `CalculatorKey` switches on the same code that a tap on the
// sign button passes.
constexpr int kNegate = '~';        // the sign button's key
constexpr int kRows = 5, kCols = 4;
constexpr int kButtonGap = 3;
constexpr const char* kFailed = "Error";

struct Button {
  const char* caption;
  int key;
};
// A tap hands each button's key unchanged to `CalculatorKey`, so the grid and the keyboard share
// one path: 'c' clears and `kKeyEnter` chooses.
constexpr Button kButtons[kRows][kCols] = {
    {{"7", '7'}, {"8", '8'}, {"9", '9'}, {"/", '/'}},
    {{"4", '4'}, {"5", '5'}, {"6", '6'}, {"*", '*'}},
    {{"1", '1'}, {"2", '2'}, {"3", '3'}, {"-", '-'}},
    {{"0", '0'}, {".", '.'}, {"=", '='}, {"+", '+'}},
    {{"C", 'c'}, {"<", kKeyBackspace}, {"+/-", kNegate}, {"Ok", kKeyEnter}},
};

struct Layout {
  BoxRect display;
  int buttonW = 0, buttonH = 0, gridX = 0, gridY = 0;
};

// Sizes follow the pop-up fonts. A button is as wide as "+/-" plus two button heights. The display
// spans four buttons and their three gaps, and the grid starts one margin below it. For example,
// buttonW 40 gives a display 4*43-3 = 169 wide.
Layout layoutOf(AppContext& c, const BoxRect& box) {
  const PopupFonts f = PopupFontsOf(c);
  Layout l;
  l.buttonW = PopupTextWidth(c, "+/-", f.button) + 2 * f.buttonH;
  l.buttonH = f.buttonH + 6;
  l.display = {box.x + kPopupMargin, box.y + kPopupMargin, kCols * (l.buttonW + kButtonGap) - kButtonGap, f.textH + 4};
  l.gridX = l.display.x;
  l.gridY = l.display.y + l.display.h + kPopupMargin;
  return l;
}

BoxRect buttonRect(const Layout& l, int row, int col) {
  return {l.gridX + col * (l.buttonW + kButtonGap), l.gridY + row * (l.buttonH + kButtonGap), l.buttonW, l.buttonH};
}

// The operand on hand is the typed text when there is any, else the number shown, so an operator
// pressed right after a result reuses that result.
double entered(const CalculatorState& calc) {
  return calc.entry.empty() ? calc.shown : std::strtod(calc.entry.c_str(), nullptr);
}

// The pending operation done: its result is shown and nothing waits.
void finish(CalculatorState& calc) {
  // With no pending operation, r stays the operand, so '=' or Enter alone just turns the typed
  // text into the shown number.
  const double right = entered(calc);
  double r = right;
  switch (calc.op) {
    case '+': r = calc.left + right; break;
    case '-': r = calc.left - right; break;
    case '*': r = calc.left * right; break;
    // Division by zero yields NaN, so the isfinite test below flags it the same way as an
    // overflow.
    case '/': r = right == 0 ? NAN : calc.left / right; break;
    default: break;
  }
  calc.failed = !std::isfinite(r);
  // A failed result is stored as 0; only the flag makes the display read "Error".
  calc.shown = calc.failed ? 0 : r;
  calc.entry.clear();
  calc.op = 0;
}

void clear(CalculatorState& calc) {
  calc.entry.clear();
  calc.shown = calc.left = 0;
  calc.op = 0;
  calc.failed = false;
}

// Typing after Error starts afresh. A second point is ignored, and a leading point gets a 0, so
// "-" becomes "-0.". A lone "0" is replaced rather than followed, so "0" then "7" gives "7".
void digit(CalculatorState& calc, char ch) {
  if (calc.failed) clear(calc);
  if (ch == '.') {
    if (calc.entry.find('.') != std::string::npos) return;
    if (calc.entry.empty() || calc.entry == "-") calc.entry += '0';
  } else if (calc.entry == "0") {
    calc.entry.clear();
  }
  if (calc.entry.size() < kEntryMax) calc.entry += ch;
}

// Operations chain: typing 2 + 3 * finishes 2+3, so left becomes 5 and '*' waits. An operator
// right after another, with nothing typed between, only swaps the pending operator. After Error,
// operators do nothing.
void operation(CalculatorState& calc, char op) {
  if (calc.failed) return;
  if (!calc.entry.empty() || !calc.op) {
    finish(calc);
    if (calc.failed) return;
    calc.left = calc.shown;
  }
  calc.op = op;
}

// With nothing typed, the shown number flips sign; otherwise the sign is toggled on the typed
// text, and adding a '-' still respects kEntryMax.
void negate(CalculatorState& calc) {
  if (calc.failed) return;
  if (calc.entry.empty()) calc.shown = -calc.shown;
  else if (calc.entry[0] == '-') calc.entry.erase(0, 1);
  else if (calc.entry.size() < kEntryMax) calc.entry.insert(0, 1, '-');
}

} // namespace

void StartCalculator(CalculatorState& calc, double start, std::string format) {
  // Every field is reset first; a NaN or infinite start is shown as 0.
  calc = CalculatorState{};
  calc.shown = std::isfinite(start) ? start : 0;
  calc.format = std::move(format);
}

BoxRect CalculatorSize(AppContext& c) {
  // The size is found by laying out at the origin and taking the bottom-right button's far corner
  // plus one margin.
  const Layout l = layoutOf(c, {});
  const BoxRect last = buttonRect(l, kRows - 1, kCols - 1);
  return {0, 0, last.x + last.w + kPopupMargin, last.y + last.h + kPopupMargin};
}

PopupAnswer CalculatorKey(CalculatorState& calc, int code) {
  switch (code) {
    case kKeyEscape: return PopupAnswer::kCancel;
    case kKeyEnter:
      finish(calc);
      // When the result failed, Enter keeps the pop-up open, so "Error" can never be accepted.
      return calc.failed ? PopupAnswer::kOpen : PopupAnswer::kAccept;
    case kKeyBackspace:
      // Backspace only trims typed text; it leaves a shown result and a pending operator as they
      // are.
      if (!calc.entry.empty()) calc.entry.pop_back();
      return PopupAnswer::kOpen;
    case '=': finish(calc); return PopupAnswer::kOpen;
    case 'c': case 'C': clear(calc); return PopupAnswer::kOpen;
    case '+': case '-': case '*': case '/': operation(calc, (char)code); return PopupAnswer::kOpen;
    case kNegate: negate(calc); return PopupAnswer::kOpen;
    // A comma is taken as the decimal point.
    case ',': digit(calc, '.'); return PopupAnswer::kOpen;
    default:
      if ((code >= '0' && code <= '9') || code == '.') digit(calc, (char)code);
      return PopupAnswer::kOpen; // the calculator takes every key while it is open
  }
}

PopupAnswer CalculatorTap(AppContext& c, CalculatorState& calc, const BoxRect& box, int x, int y) {
  // A tap outside the box cancels; a tap in a gap between buttons leaves the pop-up open and
  // changes nothing.
  if (!box.Contains(x, y)) return PopupAnswer::kCancel;
  const Layout l = layoutOf(c, box);
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col)
      if (buttonRect(l, row, col).Contains(x, y)) return CalculatorKey(calc, kButtons[row][col].key);
  return PopupAnswer::kOpen;
}

// This gives the typed text or the shown number as it stands; a pending operation is not applied
// here.
double CalculatorValue(const CalculatorState& calc) { return calc.failed ? 0 : entered(calc); }

std::string CalculatorDisplay(const CalculatorState& calc) {
  if (calc.failed) return kFailed;
  if (!calc.entry.empty()) return calc.entry;
  char text[40];
  // %.12g keeps twelve significant digits, so 0.1+0.2 shows as 0.3.
  std::snprintf(text, sizeof text, "%.12g", calc.shown);
  return text;
}

void PaintCalculator(AppContext& c, const gfx::Surface& s, const CalculatorState& calc, const BoxRect& box) {
  const PopupFonts f = PopupFontsOf(c);
  const Layout l = layoutOf(c, box);
  PaintPopupFrame(c, s, box);
  const BoxRect& d = l.display;
  const uint16_t ink = BoxColour(c, kStyleBoxText);
  gfx::Rect(s, d.x, d.y, d.w - 1, d.h - 1, 1, 0, BoxColour(c, kStyleBoxBorder), 0);
  const std::string shown = CalculatorDisplay(calc);
  const int w = PopupTextWidth(c, shown, f.text);
  // The number is right-aligned, but when it is wider than the display it starts at the display's
  // left edge instead.
  PaintCentred(c, s, std::max(d.x + 2, d.x + d.w - 2 - w), d.x + d.w - 2, d.y + 2, shown, f.text, ink);
  // The pending operator is drawn in one character cell at the display's left edge.
  if (calc.op) PaintCentred(c, s, d.x + 2, d.x + 2 + f.textH, d.y + 2, std::string(1, calc.op), f.text, ink);
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kCols; ++col)
      PaintBoxButton(c, s, buttonRect(l, row, col), kButtons[row][col].caption, f.button, false);
}

} // namespace yorv::forms
