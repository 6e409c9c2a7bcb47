// Termination signals become a close request in the message queue, so that an interrupted run
// shuts down in order (the bundle flushed, the database closed) instead of dying mid-write.
#include <pthread.h>
#include <signal.h>

#include <thread>

#include "platform/message.h"

namespace yorv::platform {

void RouteQuitSignals() {
  static bool routed = false;
  if (routed) return;
  routed = true;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  // Threads started later inherit the mask, so only the waiter below ever takes these signals.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set] {
    for (;;) {
      int sig = 0;
      if (sigwait(&set, &sig) == 0) PostMessage(kMsgClose);
    }
  }).detach();
}

} // namespace yorv::platform
