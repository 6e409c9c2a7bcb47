// Debugger link (the protocol is not built yet, so no connection is made).
#include "host/debugger.h"

namespace yorv {

int DebuggerConnect(AppContext&, std::string_view) { return 0; }
void DebuggerDisconnect(AppContext&) {}

} // namespace yorv
