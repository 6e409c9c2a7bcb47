// The debugger link: a TCP connection to a remote debugger named in "\temp\debug.txt".
#pragma once
#include <string_view>

namespace yorv {

struct AppContext;

constexpr int kDebuggerPort = 7989;

// Connects to the debugger on host. Returns 1 when connected.
int DebuggerConnect(AppContext& c, std::string_view host);
void DebuggerDisconnect(AppContext& c);

} // namespace yorv
