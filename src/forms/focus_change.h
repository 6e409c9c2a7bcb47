// Focus changes as event dispatch runs them: the focus rule of focus.h narrowed to the members of
// the open modal frame, the caret placed for the new object, then the previous object's Blur and
// the new one's Focus. Moving with the keys (next wraps, previous does not).
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// name is one of the comma-separated names of list (a frame's Objects), any case, blanks around
// the names not counted.
bool ListsName(std::string_view list, std::string_view name);

// Object number of the open modal frame on top, or -1 (frames that went or show no more are
// dropped from the stack).
int TopModalFrame(AppContext& c);

// Object n can take the focus now: TakesFocus, and while a modal frame is open, it is one of the
// frame's Objects.
bool CanTakeFocus(AppContext& c, int n);

// Object n (-1: none) becomes the focused object: the caret goes to the end of a text field's
// value, then "<previous>_Blur" and "<new>_Focus" run (a page change in the first ends the
// change). Returns the HandlerResult bits of the handlers; 0 when the focus was already there.
int ChangeFocus(AppContext& c, int n);

// The next object that can take the focus after the focused one, wrapping to the first; the last
// one before it. The change runs as ChangeFocus; 0 when there is none.
int FocusNext(AppContext& c);
int FocusPrevious(AppContext& c);

} // namespace yorv::forms
