// One running copy per device root. The first start holds a lock file and listens on a local
// socket; a later start finds the lock taken, asks the running copy to come to the front through
// the socket and ends. The running copy receives that as kMsgBringToFront in its queue.
#pragma once
#include <string>
#include <string_view>

namespace yorv::platform {

enum class InstanceClaim {
  First,    // this process is the running copy
  Notified, // another copy runs and was asked to come to the front
  Failed,   // another copy holds the lock but could not be reached, or the lock failed
};

// name: the instance mark ("YMICORBROW"); tries to reach a running copy up to `attempts` times,
// waitMs apart. The root is the device root, created when missing; every spelling of one folder
// is one root. On Failed, error names the file and the system's reason ("cannot open the
// instance lock ROOT/NAME.lock: Permission denied").
InstanceClaim ClaimInstance(std::string_view name, int attempts, int waitMs, std::string& error);
void ReleaseInstance();

} // namespace yorv::platform
