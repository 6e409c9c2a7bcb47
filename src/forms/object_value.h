// An object's value as scripts see it (#name as a number and as text), setting it (#name = text,
// #name = number, a page reload), and the follow-ups after a script assigns a property. What
// needs painting, focus or a control's own code is returned as Due bits for the caller.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/page.h"
#include "forms/properties.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// Work a change leaves to the caller.
enum Due : int {
  kDueNone = 0,
  kDueRepaint = 1 << 0,      // repaint the object
  kDueFocusNext = 1 << 1,    // the object was hidden: if it had the focus, the focus moves on
  kDueRelayout = 1 << 2,     // the control lays itself out again (MULTILINE, SCROLLVIEW)
  kDueReload = 1 << 3,       // the control reloads (SQL, an IMAGE's SRC, a LUT key)
  kDueMoveExternal = 1 << 4, // a YDO's external control is moved to the object's place
  kDueCaption = 1 << 5,      // a TITLE changed the window caption (page.caption, page.captionLocked)
  kDueControl = 1 << 6,      // EGRID, TREE, FRAME, CHART: the control's own code takes the assignment
};

constexpr const char* kNumberValueFormat = "%10.2f"; // #name = number for most types
constexpr const char* kTagNumberFormat = "%10.3f";   // #name.tag = number
constexpr int32_t kDecelMin = 10, kDecelMax = 99;     // SCROLLVIEW DecelFactor

// #name: CHECK 1 when checked, else 0; CALC its number; SLIDER, SPIN the position; others the value
// text read as a number.
double ValueNumber(const FormObject& o);
// #name$: CHECK "0" unchecked, else the value ("1" when empty); RADIO the value of the group's
// checked button; LIST, FULLLIST the selected item's value; LUT the value after its first '~';
// others the value text.
std::string ValueText(const PageState& pg, const FormObject& o);

// #name = text (and a page reload). Returns Due bits.
int SetValueText(PageState& pg, FormObject& o, std::string_view text);
// #name = number: CALC formats it with its format, SLIDER and SPIN take the position, CHECK is
// unchecked by 0, others store it formatted "%10.2f". Returns Due bits.
int SetValueNumber(const AppContext& c, PageState& pg, FormObject& o, double v);

// What a script assigned: the text, or the number; `before` is the integer place's old value.
struct Assigned {
  bool isText = false;
  std::string_view text;
  double number = 0;
  int32_t before = 0;
};
// After a script set returned kPropStoredRepaint or kPropSpecialDue. Returns Due bits, or
// kPropFailed with err set (the object is then as before the assignment).
int FollowUp(const AppContext& c, PageState& pg, FormObject& o, const PropRef& p, const Assigned& a, FormError& err);

} // namespace yorv::forms
