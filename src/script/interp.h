// The interpreter's state as the host sees it: reset when an application opens, released at
// shutdown. The interpreter itself arrives with the script subsystem.
#pragma once

namespace yorv {
struct AppContext;
}

namespace yorv::script {

void ResetInterpreter(AppContext& c);
void ReleaseInterpreter(AppContext& c);

} // namespace yorv::script
