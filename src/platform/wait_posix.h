// For the POSIX backends only: waiting on one descriptor with a time-out that signals do not
// lengthen (sockets, ports).
#pragma once
#include <cstdint>

namespace yorv::platform {

// Waits up to timeoutMs for events (poll() bits) on fd: >0 ready, 0 timed out, -1 failed (errno).
int WaitForDescriptor(int fd, short events, uint32_t timeoutMs);

} // namespace yorv::platform
