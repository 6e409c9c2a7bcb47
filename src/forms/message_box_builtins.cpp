// msgbox and confirm bound to their keyword rows.
#include "builtins/families.h"
#include "forms/message_box.h"
#include "host/context.h"

namespace yorv::builtins {

namespace {

using forms::BoxButtons;
using script::ParamBlock;

constexpr const char* kDefaultTitle = "Message";
constexpr const char* kConfirmText = "Are you sure?";
constexpr const char* kConfirmTitle = "Confirm";

// msgbox kinds.
enum MsgBoxKind : int32_t {
  kKindMarker = 2,    // draws the marker pattern only, answers 1 at once
  kKindYesNo = 3,     // Yes focused
  kKindNoYes = 4,     // No focused
};

// msgbox text [, kind, title, text font, title font, button font]; the row's signature takes one
// more integer and two texts after these, which have no effect.
int32_t msgBox(AppContext& c, ParamBlock& p) {
  const int32_t kind = p.Int(1);
  if (kind == kKindMarker) {
    forms::DrawBoxMarker(c);
    return 1;
  }
  BoxButtons buttons = kind == kKindYesNo ? BoxButtons::kYesFocused
                       : kind == kKindNoYes ? BoxButtons::kNoFocused
                                            : BoxButtons::kOk;
  std::string_view title = p.Given(2) && !p.Str(2).empty() ? p.Str(2) : kDefaultTitle;
  return forms::ShowMessage(c, p.Str(0), title, p.Int(4), p.Int(3), p.Int(5), buttons);
}

// confirm: a Yes / No question; 1 for Yes.
int32_t confirm(AppContext& c, ParamBlock&) {
  return forms::ShowMessage(c, kConfirmText, kConfirmTitle, 0, 0, 0, BoxButtons::kYesFocused);
}

constexpr script::BuiltinBinding kBindings[] = {
    {"confirm", confirm},
    {"msgbox", msgBox},
};

} // namespace

Bindings MessageBoxBuiltins() { return kBindings; }

} // namespace yorv::builtins
