// Worker-to-script calls. There is no interpreter or script thread yet: no callback can be queued
// and no routine can be found, so a posted call is reported as not run.
#include "script/callbacks.h"

#include <string>

#include "host/log.h"

namespace yorv::script {

void DeliverCallbacks(AppContext&) {}

int RunRoutineCall(AppContext&, std::string_view call) {
  LogPrintf("Routine call not run (no script loaded): %s\n", std::string(call).c_str());
  return 0;
}

} // namespace yorv::script
