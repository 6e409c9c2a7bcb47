// Time, the debug output and process exit. Small services every subsystem uses.
#pragma once
#include <cstdint>
#include <string_view>

namespace yorv::platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the handheld's tick count.
uint32_t TickCount();
void SleepMs(uint32_t ms);

struct LocalTime {
  int year = 0, month = 0, day = 0;      // month 1..12, day 1..31
  int hour = 0, minute = 0, second = 0;  // 24-hour clock
  int millis = 0;                        // 0..999
  int weekday = 0;                       // 0 = Sunday
};
LocalTime NowLocal();

// Where log lines go when the debug-output bit of the log flags is on. Like the handheld's debug
// output it goes nowhere until someone listens: nullptr (the start) drops the text; yorvrun
// --debug sets StderrSink.
using DebugSink = void (*)(std::string_view text);
void StderrSink(std::string_view text);
void SetDebugSink(DebugSink sink);
void DebugOutput(std::string_view text);

// Ends the process with the status given, running exit handlers. Tests replace the hook so that a
// fatal path can be observed; when the hook returns, ExitProcess returns too, and callers must
// then fail cleanly.
using ExitHook = void (*)(int status);
void SetExitHook(ExitHook hook); // nullptr restores the real exit
void ExitProcess(int status);

} // namespace yorv::platform
