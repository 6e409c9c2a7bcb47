// Single running copy per device root: a lock file held for the life of the process, and a local
// socket (in the abstract namespace, named after the mark and the lock file's identity) on which a
// later start asks the running copy to come to the front. The socket is named by the lock file's
// device and inode, so every spelling of the root (a//b/, a link to it) meets the same copy.
#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>

#include "platform/file.h"
#include "platform/message.h"
#include "platform/system.h"

namespace yorv::platform {

namespace {

int gLockFd = -1;
int gListenFd = -1;
std::thread gListener;

sockaddr_un socketAddress(std::string_view name, const struct stat& lock, socklen_t& len) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::string id = "yorv-" + std::string(name) + "-" + std::to_string(lock.st_dev) + "-" + std::to_string(lock.st_ino);
  size_t n = std::min(id.size(), sizeof addr.sun_path - 2);
  memcpy(addr.sun_path + 1, id.data(), n); // sun_path[0] = 0: abstract name, no file to clean up
  len = (socklen_t)(offsetof(sockaddr_un, sun_path) + 1 + n);
  return addr;
}

std::string failure(const std::string& what) { return what + ": " + std::strerror(errno); }

void listen(int fd) {
  for (;;) {
    int conn = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (conn < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return; // socket shut down: the process is ending
    }
    char ch;
    if (::read(conn, &ch, 1) == 1) PostMessage(kMsgBringToFront);
    ::close(conn);
  }
}

// Asks the copy listening for this lock to come to the front. False with errno set when no one
// answers.
bool notify(std::string_view name, const struct stat& lock) {
  socklen_t len;
  sockaddr_un addr = socketAddress(name, lock, len);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool ok = ::connect(fd, (sockaddr*)&addr, len) == 0 && ::write(fd, "F", 1) == 1;
  int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

} // namespace

InstanceClaim ClaimInstance(std::string_view name, int attempts, int waitMs, std::string& error) {
  std::string path = DevicePath("\\" + std::string(name) + ".lock");
  if (!MakeDirs(DeviceRoot())) {
    error = failure("cannot create the device root " + DeviceRoot());
    return InstanceClaim::Failed;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = failure("cannot open the instance lock " + path);
    return InstanceClaim::Failed;
  }
  struct stat lock;
  if (::fstat(fd, &lock) != 0) {
    error = failure("cannot read the instance lock " + path);
    ::close(fd);
    return InstanceClaim::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) {
      error = failure("cannot lock " + path);
      ::close(fd);
      return InstanceClaim::Failed;
    }
    ::close(fd);
    for (int i = 0; i < attempts; ++i) {
      if (notify(name, lock)) return InstanceClaim::Notified;
      if (i + 1 < attempts) SleepMs((uint32_t)waitMs);
    }
    error = failure("another copy holds " + path + " and does not answer");
    return InstanceClaim::Failed;
  }
  gLockFd = fd;
  socklen_t len;
  sockaddr_un addr = socketAddress(name, lock, len);
  gListenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (gListenFd >= 0 && ::bind(gListenFd, (sockaddr*)&addr, len) == 0 && ::listen(gListenFd, 4) == 0) {
    gListener = std::thread(listen, gListenFd);
  } else if (gListenFd >= 0) {
    ::close(gListenFd); // we still are the one copy; a later start just cannot raise us
    gListenFd = -1;
  }
  return InstanceClaim::First;
}

void ReleaseInstance() {
  if (gListenFd >= 0) {
    ::shutdown(gListenFd, SHUT_RDWR);
    if (gListener.joinable()) gListener.join();
    ::close(gListenFd);
    gListenFd = -1;
  }
  if (gLockFd >= 0) {
    ::close(gLockFd); // releases the lock
    gLockFd = -1;
  }
}

} // namespace yorv::platform
