// Handler look-up and calls. Sections: the event tables (form events, object event names, the
// capabilities of each class), the caches, running a routine and what its run means for the
// input, the Handler clauses and named events.
#include "forms/handlers.h"

#include <string>

#include "forms/events.h"
#include "forms/name_index.h"
#include "forms/page.h"
#include "forms/popups.h"
#include "host/context.h"
#include "script/errors.h"
#include "script/interp.h"
#include "script/program.h"
#include "script/state.h"

namespace yorv::forms {

namespace {

// --- Tables ------------------------------------------------------------------------------------

struct FormEventRow {
  const char* name;
  int scanSlot; // the interpreter's indexed handler (script::EventHandler)
  bool byName;  // looked up by name when the scan did not index it
};

constexpr FormEventRow kFormEventRows[kFormEvents] = {
    {"Form_Load", script::kFormLoad, true},
    {"Form_Complete", script::kFormComplete, true},
    {"Form_PrePaint", script::kFormPrePaint, false},
    {"Form_Paint", script::kFormPaint, false},
    {"Form_KeyPress", script::kFormKeyPress, false},
    {"Form_DblClick", script::kFormDblClick, false},
    {"Form_MouseClick", script::kFormMouseClick, false},
    {"Form_MouseUp", script::kFormMouseUp, false},
    {"Form_MouseMove", script::kFormMouseMove, false},
    {"Form_RMouseClick", script::kFormRMouseClick, false},
    {"Form_RMouseUp", script::kFormRMouseUp, false},
    {"Form_Notify", script::kFormNotify, false},
    {"Form_MenuChange", script::kFormMenuChange, true},
    {"Form_MenuClick", script::kFormMenuClick, true},
};

constexpr const char* kObjectEventNames[kHandlerSlots] = {"Click",  "RClick",   "Change", "Focus",
                                                          "Blur",   "PrePaint", "Paint",  "MouseUp"};

// Capability rows, by kind (READONLY and the text-field family share a type but not
// a row; SUBMIT, CANCEL, GRID, POPUP and HIDDEN raise nothing).
enum Capability : uint8_t {
  kCapNone = 0,
  kCapClick = 1,  // Click, RClick, MouseUp
  kCapChange = 2, // Change
  kCapFocus = 4,  // Focus, Blur, PrePaint, Paint
};

uint8_t capabilities(Kind k) {
  switch (k) {
    case kKindCheck: case kKindRadio: case kKindLink: case kKindButton: case kKindYdo: case kKindImage:
    case kKindReadOnly:
      return kCapClick | kCapFocus;
    case kKindText: case kKindPassword: case kKindDate: case kKindLut: case kKindSignature: case kKindMultiline:
    case kKindCalc: case kKindList: case kKindFullList: case kKindEgrid: case kKindSlider: case kKindSpin:
    case kKindTree: case kKindCombo:
      return kCapClick | kCapChange | kCapFocus;
    case kKindLabel: case kKindChart: case kKindScrollView:
      return kCapClick;
    default:
      return kCapNone;
  }
}

uint8_t capabilityOf(ObjEvent e) {
  switch (e) {
    case kObjClick: case kObjRClick: case kObjMouseUp: return kCapClick;
    case kObjChange: return kCapChange;
    default: return kCapFocus;
  }
}

// --- Caches ------------------------------------------------------------------------------------

// The form-level slots belong to one page and one loaded script.
void checkFormCache(AppContext& c) {
  EventState& ev = c.events;
  if (ev.cacheEpoch == ev.pageEpoch && ev.cacheScript == c.interp.script.text) return;
  ev.formHandlers.fill(kHandlerUnknown);
  ev.cacheEpoch = ev.pageEpoch;
  ev.cacheScript = c.interp.script.text;
}

// The slot of object event e of o, looked up on first use.
int32_t objectSlot(AppContext& c, FormObject& o, ObjEvent e) {
  int32_t& slot = o.handlers[(size_t)e];
  if (slot != kHandlerUnknown) return slot;
  if (!CanRaise(o, e)) return slot = kHandlerNone;
  std::string name = o.Name + "_" + kObjectEventNames[e];
  int index = script::FindRoutine(c.interp, name);
  return slot = index >= 0 ? index : kHandlerNone;
}

bool hasScript(const AppContext& c) { return c.interp.script.text != nullptr; }

bool quitting(const AppContext& c) { return c.run.quit || (c.interp.stop & script::kStopQuit); }

// What a run's RunResult means for the input.
int resultOf(const AppContext& c, int rc) {
  const script::InterpState& st = c.interp;
  if (rc == script::kRunPageChange) return kHandled | kMovedPage;
  if (st.error.number) return kHandled | kScriptError;
  // A nested run that asked for a page stops with it pending: the page goes when the outer run ends.
  if (rc == script::kRunStopped && (!st.pendingPage.empty() || st.submitRequested || (st.stop & script::kStopPage)))
    return kHandled | kMovedPage;
  return kHandled;
}

// Runs "Name(args)" text (a Handler clause's call, a named event with arguments).
int runText(AppContext& c, std::string_view text) {
  script::InterpState& st = c.interp;
  StartInput(c);
  if (quitting(c) || st.error.number) return 0;
  std::string call(text);
  return resultOf(c, script::RunScript(st, call.c_str(), script::RunMode::kCallText, -1, true));
}

// --- Handler clauses -----------------------------------------------------------------------------

bool containsNoCase(std::string_view s, std::string_view part, size_t* at = nullptr) {
  for (size_t i = 0; i + part.size() <= s.size(); ++i)
    if (SameName(s.substr(i, part.size()), part)) {
      if (at) *at = i;
      return true;
    }
  return false;
}

// The Handler text replaces Click and Change (SUBMIT and POPUP keep their URL and MESSAGE there).
bool hasHandlerText(const FormObject& o) {
  return !o.handler.empty() && o.kind != kKindSubmit && o.kind != kKindPopup;
}

// Runs every clause that contains `mark`, in order, until one ends the page or the script.
int runClauses(AppContext& c, const ObjRef& ref, std::string_view mark) {
  FormObject* o = Live(c, ref);
  if (!o) return 0;
  const std::string text = o->handler; // the clauses may outlive the object
  int result = 0;
  size_t from = 0;
  while (from <= text.size()) {
    size_t end = text.find(';', from);
    if (end == std::string::npos) end = text.size();
    std::string_view clause = std::string_view(text).substr(from, end - from);
    from = end + 1;
    size_t call = 0;
    if (!containsNoCase(clause, mark) || !containsNoCase(clause, "call ", &call)) continue;
    std::string_view target = clause.substr(call + 5);
    while (!target.empty() && (target.front() == ' ' || target.front() == '\t')) target.remove_prefix(1);
    while (!target.empty() && (target.back() == ' ' || target.back() == '\t')) target.remove_suffix(1);
    if (target.empty()) continue;
    result |= runText(c, target);
    if (Ends(c, result)) break;
  }
  return result;
}

} // namespace

void ForgetPageEvents(AppContext& c) {
  EventState& ev = c.events;
  ++ev.pageEpoch;
  ev.prevFocus = -1;
  DropPopups(c);
  ev.mode = kModeNormal;
  ev.modalFrames.clear();
  ev.drag = ScrollDrag{};
  ev.held = ControlDrag{};
  ev.repeatStep = 0;
  ev.scrollWidth = 0;
  ev.keyHandled = 0;
  ev.replacementKey = -1;
  ev.mouseHandled = false;
  ev.timerRoutine = -1;
  ev.timerBlocked = false;
}

bool CanRaise(const FormObject& o, ObjEvent e) { return capabilities(o.kind) & capabilityOf(e); }

ObjRef RefOf(const AppContext& c, int index) {
  const PageState& pg = c.page;
  if (index < 0 || index >= (int)pg.objects.size()) return {};
  return {index, pg.objects[(size_t)index].get(), c.events.pageEpoch};
}

FormObject* Live(AppContext& c, const ObjRef& r) {
  PageState& pg = c.page;
  if (r.index < 0 || r.epoch != c.events.pageEpoch || r.index >= (int)pg.objects.size()) return nullptr;
  FormObject* o = pg.objects[(size_t)r.index].get();
  return o == r.ptr ? o : nullptr;
}

void StartInput(AppContext& c) {
  script::InterpState& st = c.interp;
  if (st.runDepth > 0 || !st.error.number || c.run.pendingError) return;
  if (!st.error.message.empty()) st.error.lastText = st.error.message.substr(0, script::kErrorTextMax);
  script::ClearError(st);
}

bool InputBlocked(const AppContext& c) { return c.page.parsing || c.nav.loading > 0; }

bool Ends(const AppContext& c, int result) { return (result & (kMovedPage | kScriptError)) || quitting(c); }

int FormHandler(AppContext& c, FormEvent e) {
  if (!hasScript(c) || e < 0 || e >= kFormEvents) return -1;
  checkFormCache(c);
  int32_t& slot = c.events.formHandlers[(size_t)e];
  if (slot == kHandlerUnknown) {
    const FormEventRow& row = kFormEventRows[e];
    int index = c.interp.script.events[(size_t)row.scanSlot];
    if (index < 0 && row.byName) index = script::FindRoutine(c.interp, row.name);
    slot = index >= 0 ? index : kHandlerNone;
  }
  return slot >= 0 ? slot : -1;
}

int RunHandlerRoutine(AppContext& c, int index, int count, int a, int b) {
  script::InterpState& st = c.interp;
  if (index < 0 || !hasScript(c)) return 0;
  StartInput(c);
  if (quitting(c) || st.error.number) return 0;
  const script::CallerArg args[2] = {{a}, {b}};
  return resultOf(c, script::RunRoutineWith(st, index, args, count));
}

int RaiseFormEvent(AppContext& c, FormEvent e, int count, int a, int b) {
  int index = FormHandler(c, e);
  return index < 0 ? 0 : RunHandlerRoutine(c, index, count, a, b);
}

int RaiseObjectEvent(AppContext& c, int n, ObjEvent e) {
  if (!hasScript(c) || n < 0 || n >= (int)c.page.objects.size()) return 0;
  int32_t index = objectSlot(c, *c.page.objects[(size_t)n], e);
  return index < 0 ? 0 : RunHandlerRoutine(c, index);
}

int RunActivation(AppContext& c, int n) {
  ObjRef ref = RefOf(c, n);
  FormObject* o = Live(c, ref);
  if (!o || !hasScript(c)) return 0;
  if (hasHandlerText(*o)) return runClauses(c, ref, "onclick ");
  return RaiseObjectEvent(c, n, kObjClick);
}

int RunChange(AppContext& c, int n) {
  ObjRef ref = RefOf(c, n);
  FormObject* o = Live(c, ref);
  if (!o || !hasScript(c) || !CanRaise(*o, kObjChange)) return 0;
  if (hasHandlerText(*o)) return runClauses(c, ref, "onchange ");
  return RaiseObjectEvent(c, n, kObjChange);
}

int RunNamedEvent(AppContext& c, int n, std::string_view event) {
  ObjRef ref = RefOf(c, n);
  FormObject* o = Live(c, ref);
  if (!o || !hasScript(c)) return 0;
  std::string text = o->Name + "_" + std::string(event);
  size_t open = text.find('(');
  int index = script::FindRoutine(c.interp, std::string_view(text).substr(0, open));
  if (index < 0) return 0;
  if (open == std::string::npos) return RunHandlerRoutine(c, index);
  return runText(c, text);
}

} // namespace yorv::forms
