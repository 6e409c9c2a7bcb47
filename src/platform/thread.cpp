// Events and joinable-with-time-out threads.
#include "platform/thread.h"

#include <pthread.h>

#include <chrono>

namespace yorv::platform {

void Event::Set() {
  {
    // The flag is set under the lock before notifying, so a waiter between its check and its wait
    // cannot miss it.
    std::lock_guard<std::mutex> g(m_);
    set_ = true;
  }
  // A manual event releases every waiter; an auto event releases one, since only one can consume
  // the signal.
  if (manual_) cv_.notify_all();
  else cv_.notify_one();
}

void Event::Reset() {
  std::lock_guard<std::mutex> g(m_);
  set_ = false;
}

bool Event::Wait(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> g(m_);
  auto ready = [this] { return set_; };
  if (timeoutMs == kWaitForever) cv_.wait(g, ready);
  else if (!cv_.wait_for(g, std::chrono::milliseconds(timeoutMs), ready)) return false;
  // An auto-reset event is cleared by the waiter it releases, so each Set lets through one Wait.
  if (!manual_) set_ = false;
  return true;
}

Thread::~Thread() {
  if (t_.joinable()) {
    // done_ is manual-reset, so Wait(0) only tests it without consuming the signal.
    if (done_ && done_->Wait(0)) t_.join();
    else t_.detach(); // still running: never block the caller's teardown
  }
}

bool Thread::Start(std::function<void()> body, const char* name) {
  if (Running()) return false;
  // A finished earlier thread is joined first, because assigning to a joinable std::thread ends
  // the program.
  if (t_.joinable()) t_.join();
  done_ = std::make_shared<Event>(true);
  // The lambda holds its own shared_ptr to the Event, so a detached thread can still signal it
  // after the Thread object is gone.
  t_ = std::thread([body = std::move(body), done = done_, name] {
    if (name) pthread_setname_np(pthread_self(), name);
    body();
    done->Set();
  });
  return true;
}

bool Thread::Running() const { return t_.joinable() && done_ && !done_->Wait(0); }

bool Thread::Join(uint32_t timeoutMs) {
  if (!t_.joinable()) return true;
  if (!done_->Wait(timeoutMs)) return false;
  t_.join();
  return true;
}

} // namespace yorv::platform
