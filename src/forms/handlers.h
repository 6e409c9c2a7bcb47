// Handler look-up and calls of event dispatch: the form-level and object-level handler caches,
// the events each class can raise, the Handler attribute's onclick / onchange clauses, named
// events, and the result bits a run gives (events.h, HandlerResult). A handler may load another
// page: every object reference is re-checked after a call (ObjRef, Live).
#pragma once
#include <cstdint>
#include <string_view>

#include "forms/event_state.h"
#include "forms/form_object.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// The page's objects went (ClearPage): the page-level event state starts again.
void ForgetPageEvents(AppContext& c);

// Whether objects of o's class can raise e (the capability table; RClick goes with
// Click).
bool CanRaise(const FormObject& o, ObjEvent e);

// An object as a handler may leave it: Live gives it back only while the same page still holds
// it at the same place.
struct ObjRef {
  int32_t index = -1;
  const FormObject* ptr = nullptr;
  uint32_t epoch = 0;
};
ObjRef RefOf(const AppContext& c, int index);
FormObject* Live(AppContext& c, const ObjRef& r);

// Input that arrives while a page is being built or replaced (a markup pass, a page load in
// progress) is dropped: the page it was meant for is not there.
bool InputBlocked(const AppContext& c);

// At the start of an input: the error an earlier event's handler stopped with (reported by the
// interpreter then) is let go, its message kept as the last-error text, so that this input's
// handlers run and a page it loads starts clean. Not while a script runs, nor when the error is
// the one the program closes with.
void StartInput(AppContext& c);

// The handling of the input ends after a run with this result: the page changed (4), the script
// stopped with an error (8), or the runtime is quitting.
bool Ends(const AppContext& c, int result);

// The routine of form event e, or -1: input and paint events only when the script's label scan
// indexed them, Form_Load, Form_Complete and the menu events also by name.
int FormHandler(AppContext& c, FormEvent e);

// Runs form event e when the script has it, with up to two numbers that go to a sub declaring
// parameters. Returns HandlerResult bits: 0 when nothing ran, else kHandled with kMovedPage or
// kScriptError as the run ended.
int RaiseFormEvent(AppContext& c, FormEvent e, int count = 0, int a = 0, int b = 0);

// Runs object event e of object number n when the script has "<name>_<event>".
int RaiseObjectEvent(AppContext& c, int n, ObjEvent e);

// Activation of object n: its Handler's onclick clauses, or "<name>_Click" without a Handler.
int RunActivation(AppContext& c, int n);
// A value change of object n: the onchange clauses, or "<name>_Change" without a Handler.
int RunChange(AppContext& c, int n);

// A named event "<name>_<event>" of object n, from a control: runs only when the sub exists;
// `event` may end in an argument list in parentheses, which the look-up leaves out.
int RunNamedEvent(AppContext& c, int n, std::string_view event);

// Runs routine `index` with the given numbers (count 0..2) for an event: the HandlerResult bits.
// A leftover error of an earlier event is cleared first when no script is running.
int RunHandlerRoutine(AppContext& c, int index, int count = 0, int a = 0, int b = 0);

} // namespace yorv::forms
