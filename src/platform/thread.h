// Threads, locks and events for the workers (transfers, listeners, script threads). Thin wrappers
// so that the rest of the program speaks in the terms of the handheld's services: an event can
// be waited for with a time-out, a thread can be waited for with a time-out.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace yorv::platform {

using Lock = std::mutex;
using LockGuard = std::lock_guard<std::mutex>;

constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

// A signalled/non-signalled flag. Auto-reset events release one waiter and clear themselves;
// manual-reset events stay set until Reset.
class Event {
 public:
  explicit Event(bool manualReset = false, bool initial = false) : manual_(manualReset), set_(initial) {}
  void Set();
  void Reset();
  bool Wait(uint32_t timeoutMs = kWaitForever); // true when signalled, false on time-out
 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool manual_;
  bool set_;
};

// A worker thread that can be waited for with a time-out. A thread that does not finish in time
// is left running (detached on destruction) rather than blocking shutdown for ever.
class Thread {
 public:
  Thread() = default;
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  // false when already running. A name (a literal of at most 15 characters) shows in debuggers and `ps`.
  bool Start(std::function<void()> body, const char* name = nullptr);
  bool Running() const;
  bool Join(uint32_t timeoutMs = kWaitForever); // true when the thread has ended
 private:
  std::thread t_;
  std::shared_ptr<Event> done_;
};

} // namespace yorv::platform
