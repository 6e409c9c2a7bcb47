// Calls into scripts that other threads ask for: queued callbacks delivered by the periodic tick,
// and routine calls posted to the main window as "Name(args)" text.
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::script {

// Runs the callbacks that worker threads queued for the main thread.
void DeliverCallbacks(AppContext& c);
// Runs the script routine named in `call` ("Name(arg, ...)"). Returns 1 when it ran.
int RunRoutineCall(AppContext& c, std::string_view call);

} // namespace yorv::script
