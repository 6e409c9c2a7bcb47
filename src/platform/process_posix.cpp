// The process table over posix_spawnp and waitpid. Waits with a time-out poll the child every
// few milliseconds; released children that still run are reaped by later calls (no zombies stay).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/process.h"
#include "platform/system.h"

extern char** environ;

namespace yorv::platform {
namespace {

constexpr uint32_t kPollMs = 2; // sleep between looks while waiting with a time-out

struct Child {
  pid_t pid = -1;
  bool ended = false;   // reaped; code is valid
  int code = 0;         // exit code once ended
  bool released = false; // nobody holds the handle any more
};

struct Table {
  std::mutex m;               // guards every field
  std::map<int, Child> kids;  // by handle
  int next = 1;               // next handle; handles are never reused
};

Table& table() {
  static Table* t = new Table; // never destroyed: children may outlive static destruction
  return *t;
}

int codeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 0;
}

// Reaps the child without blocking when it has ended. Caller holds the table lock.
bool poll(Child& k) {
  if (k.ended) return true;
  int status = 0;
  pid_t r = waitpid(k.pid, &status, WNOHANG);
  if (r == k.pid) {
    k.ended = true;
    k.code = codeOf(status);
  } else if (r < 0 && errno == ECHILD) {
    k.ended = true; // reaped elsewhere; the code is lost
  }
  return k.ended;
}

// Drops released children that have ended. Caller holds the table lock.
void sweep(Table& t) {
  for (auto it = t.kids.begin(); it != t.kids.end();)
    it = it->second.released && poll(it->second) ? t.kids.erase(it) : std::next(it);
}

Child* find(Table& t, int handle) {
  auto it = t.kids.find(handle);
  return it == t.kids.end() || it->second.released ? nullptr : &it->second;
}

} // namespace

int ProcessSpawn(const std::vector<std::string>& argv, int) {
  if (argv.empty() || argv[0].empty()) return -ENOENT;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
  if (err != 0) return -err;
  Table& t = table();
  std::lock_guard lock(t.m);
  sweep(t);
  int handle = t.next++;
  t.kids[handle] = Child{pid};
  return handle;
}

ProcessWaitResult ProcessWait(int handle, int timeoutMs) {
  uint32_t start = TickCount();
  Table& t = table();
  for (;;) {
    {
      std::lock_guard lock(t.m);
      Child* k = find(t, handle);
      if (!k) return ProcessWaitResult::BadHandle;
      if (poll(*k)) return ProcessWaitResult::Exited;
    }
    if (timeoutMs >= 0 && TickCount() - start >= (uint32_t)timeoutMs) return ProcessWaitResult::TimedOut;
    SleepMs(kPollMs);
  }
}

bool ProcessKill(int handle) {
  Table& t = table();
  std::lock_guard lock(t.m);
  Child* k = find(t, handle);
  if (!k || poll(*k) || kill(k->pid, SIGKILL) != 0) return false;
  int status = 0;
  if (waitpid(k->pid, &status, 0) == k->pid) k->code = codeOf(status);
  k->ended = true;
  return true;
}

int ProcessExitCode(int handle) {
  Table& t = table();
  std::lock_guard lock(t.m);
  Child* k = find(t, handle);
  if (!k) return -1;
  return poll(*k) ? k->code : kProcessStillActive;
}

void ProcessRelease(int handle) {
  Table& t = table();
  std::lock_guard lock(t.m);
  if (Child* k = find(t, handle)) k->released = true;
  sweep(t);
}

} // namespace yorv::platform
