// Worker-to-script calls. Callbacks queued by worker threads need script threads, which are not
// built yet, so none is ever queued; routine calls posted as "Name(args)" run as event routines.
#include "script/callbacks.h"

#include <string>

#include "host/context.h"
#include "host/log.h"
#include "script/interp.h"

namespace yorv::script {

void DeliverCallbacks(AppContext&) {}

int RunRoutineCall(AppContext& c, std::string_view call) {
  std::string text(call);
  if (!c.interp.script.text) {
    LogPrintf("Routine call not run (no script loaded): %s\n", text.c_str());
    return 0;
  }
  return RunScript(c.interp, text.c_str(), RunMode::kCallText, -1, true) == kRunStopped ? 0 : 1;
}

} // namespace yorv::script
