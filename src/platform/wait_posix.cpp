// One descriptor's wait, resumed after a signal with what is left of its time-out.
#include "platform/wait_posix.h"

#include <poll.h>

#include <cerrno>

#include "platform/system.h"

namespace yorv::platform {

int WaitForDescriptor(int fd, short events, uint32_t timeoutMs) {
  uint32_t start = TickCount();
  for (;;) {
    uint32_t spent = TickCount() - start;
    pollfd p{fd, events, 0};
    int r = ::poll(&p, 1, spent >= timeoutMs ? 0 : (int)(timeoutMs - spent));
    if (r >= 0 || errno != EINTR) return r;
  }
}

} // namespace yorv::platform
