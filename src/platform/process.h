// Child processes for os_exec: start a program with its arguments, wait with a time-out, kill,
// read the exit code. Processes are named by small positive handles of one process-wide table.
// The POSIX backend is process_posix.cpp; quoting of command lines is the host's (host/proc.cpp).
#pragma once
#include <string>
#include <vector>

namespace yorv::platform {

constexpr int kProcessStillActive = 259; // the exit code reported while a process runs

enum class ProcessWaitResult { Exited, TimedOut, BadHandle };

// Starts argv[0] (looked up in PATH when it holds no '/') with argv[1..]. Returns a handle > 0,
// or the negated system error code when the program cannot be started. flags are the caller's
// creation flags; this backend has no use for them.
int ProcessSpawn(const std::vector<std::string>& argv, int flags = 0);
// Waits up to timeoutMs for the process to end (-1: no limit, 0: only looks).
ProcessWaitResult ProcessWait(int handle, int timeoutMs);
// Ends a running process at once. False for a bad handle or a process that has already ended.
bool ProcessKill(int handle);
// The exit code once ended (a process ended by a signal gives 128 + the signal number),
// kProcessStillActive while it runs, -1 for a bad handle.
int ProcessExitCode(int handle);
// Forgets the handle; a process still running is reaped later, when it ends.
void ProcessRelease(int handle);

} // namespace yorv::platform
