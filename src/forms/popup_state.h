// The page's own pop-ups as they are held in the context (AppContext::popup and ::menu): the one
// open pop-up of a field or a script (calendar, calculator, signature pad, a list's drop-down) and
// the pop-up menu a script loaded. Opening, input and painting: popups.h; the menu: popup_menu.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "forms/date_field.h"
#include "forms/handlers.h"
#include "forms/list_popup.h"
#include "forms/message_box.h"
#include "forms/row_picker.h"
#include "forms/signature_text.h"

namespace yorv::forms {

enum class PopupKind : uint8_t { kNone, kCalendar, kCalculator, kSignature, kLookup, kGrid, kList };

// What an input did to an open pop-up.
enum class PopupAnswer : uint8_t {
  kOpen,   // it stays open (the input may have changed it)
  kAccept, // closed with its value
  kCancel, // closed, nothing chosen
};

// The calendar: the date being picked and the month shown.
struct CalendarState {
  int32_t date = 0;           // yyyymmdd, always valid while open
  int year = 0, month = 0;    // the month on show (1..12)
  int32_t min = 0, max = 0;   // allowed range, yyyymmdd; 0 = open at that end
  DateFormat format;          // how the chosen date is shown in the pop-up's foot
};

// The calculator: the number being typed, the one before the operator, and the operator.
struct CalculatorState {
  std::string entry;          // digits typed ("" = the shown number is `shown`)
  double shown = 0;           // the display when entry is empty
  double left = 0;            // the operand before `op`
  char op = 0;                // '+', '-', '*', '/'; 0 = none
  bool failed = false;        // the last result was no number (overflow, division by zero)
  std::string format;         // the number format of the result ("%10.2f" form)
};

struct SignatureState {
  std::vector<SignStroke> strokes;
  bool drawing = false;       // the pen is down on the pad
};

struct PopupState {
  PopupKind kind = PopupKind::kNone;
  ObjRef field;               // the field it serves; index -1 for a script's showdate / showcalc
  BoxRect box;              // the whole pop-up
  bool accepted = false;      // closed with a choice (not cancelled)
  bool paintWasBlocked = false; // the drawing state's paint block before it opened
  CalendarState cal;
  CalculatorState calc;
  SignatureState sign;
  RowPickState pick;          // kLookup, kGrid
  ListPopState list;          // kList
  std::string lutKey, lutText; // the look-up's last choice (lutselected$, lutselname$)
  std::string lutSearch;      // the search text a script's look-up starts from (setlutstr)
  // The host's nested loop for a script's pop-up: returns once it closed (or when nobody can
  // answer it, headless). Set at start-up; without it a script's pop-up closes at once.
  void (*loop)(AppContext& c) = nullptr;
};

// One line of a menu file.
struct MenuItem {
  int32_t id = 0;             // what getmenuid gives when it is chosen
  std::string text;           // at most kMenuTextMax bytes
  bool separator = false;     // a line between items; never highlighted
};

struct MenuState {
  std::vector<MenuItem> items; // loadmenu's, in file order
  int rows = 6;               // items shown at once; more scroll
  int font = 0;               // font slot, 0: the box text style's
  int width = 0;              // pixels, 0: as wide as the widest item
  std::string title;          // shown above the items when not empty
  bool shown = false;
  bool keepOpen = false;      // showmenu's: a click leaves the menu open
  int current = -1;           // highlighted item; -1 none
  int top = 0;                // first item in view
  BoxRect box;              // where it was drawn last (pen hits)
  int pressed = -1;           // the item a pen down landed on; a pen up on it chooses it
  bool paintWasBlocked = false; // the drawing state's paint block before it opened
};

} // namespace yorv::forms
