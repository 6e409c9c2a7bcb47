// Resolving the names of compiled code (NameRef, code.h): what the last resolution remembered is
// checked inline, the lookup itself is in expr_run.cpp.
#pragma once
#include <algorithm>

#include "host/context.h"
#include "script/code.h"
#include "script/state.h"

namespace yorv::script {

Variable* ResolveNameSlow(AppContext& c, NameRef& ref);

// The variable a compiled name stands for now, or null (an error may be pending).
inline Variable* ResolveName(AppContext& c, NameRef& ref) {
  InterpState& st = c.interp;
  const CallFrame& f = CurrentFrame(st);
  if (!f.locals) {
    if (ref.top) return ref.top;
  } else if (ref.localSlot >= 0 && ref.localRoutine == f.routine &&
             ref.localSlot < std::min(f.locals->used, f.locals->size) && FixedLocalSlot(st, f.routine, ref.localSlot)) {
    if (Variable* v = f.locals->slot[ref.localSlot]) return v;
  }
  return ResolveNameSlow(c, ref);
}

} // namespace yorv::script
