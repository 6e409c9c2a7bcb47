// Worker-to-script calls. They need script threads and the call frames of user routines, which
// are not built yet: no callback can be queued, and a posted routine call is reported as not run.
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
