// The logger and the two side logs (HTTP exchange and script output), and the fatal-error exit.
#pragma once
#include <string>
#include <string_view>

namespace yorv {

struct AppContext;

constexpr size_t kLogLineMax = 502; // buffer of one debug-output line

// printf-style; does nothing before the context exists. Bit 1 of the log flags appends to
// "\temp\Yorv.log", bit 0 sends the text to the debug output with the CR LF rules.
// Exposed for tests: the CR LF rewriting of one debug-output line.
std::string DebugLine(std::string_view text);

void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appended only while the "LOG" switch is on; each call opens and closes its file.
void HttpLog(std::string_view text);
void ScriptLog(std::string_view text);

// Sets the quit flag, shows a message box titled "Error", logs the text and ends the process with
// a non-zero status. Returns only when a test has replaced the exit hook; callers then fail cleanly.
void FatalError(std::string_view text);

} // namespace yorv
