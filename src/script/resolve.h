// Resolving the names of compiled code (NameRef, code.h): what the last resolution remembered is
// checked inline, the lookup itself is in expr_run.cpp.
#pragma once
#include <algorithm>

#include "script/code.h"
#include "script/state.h"

namespace yorv::script {

struct InterpState;
Variable* ResolveNameSlow(InterpState& st, NameRef& ref);

// The routine of frame f when the frame holds only its parameters (and a function's value), else -1.
inline int32_t BareRoutine(const InterpState& st, const CallFrame& f) {
  const LocalTable* locals = f.locals;
  if (locals && (size_t)f.routine < st.script.labels.size() && locals->used <= st.script.labels[(size_t)f.routine].params + 1)
    return f.routine;
  return -1;
}

// The variable a compiled name stands for now, or null (an error may be pending).
inline Variable* ResolveName(InterpState& st, NameRef& ref) {
  const CallFrame& f = CurrentFrame(st);
  if (!f.locals) {
    if (ref.top) return ref.top;
  } else if (ref.localSlot >= 0 && ref.localRoutine == f.routine &&
             ref.localSlot < std::min(f.locals->used, f.locals->size) && FixedLocalSlot(st, f.routine, ref.localSlot)) {
    if (Variable* v = f.locals->slot[ref.localSlot]) return v;
  }
  // A miss still holds (see NameRef).
  if (ref.missed && ref.missCreated == st.createdVars &&
      (ref.missFrame == f.locals || (ref.missRoutine >= 0 && ref.missRoutine == BareRoutine(st, f))))
    return nullptr;
  return ResolveNameSlow(st, ref);
}

} // namespace yorv::script
