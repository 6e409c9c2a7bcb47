// The one message queue: messages posted by any thread, the quit request, input queued by the
// display backend and the timers, handed out in that order by GetMessage/PeekMessage. Waiting
// is the display backend's (display.h): the UI thread blocks in its wait() until input, a wake()
// from a poster, or the due time of the next timer.
#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/display.h"
#include "platform/message.h"
#include "platform/system.h"

namespace yorv::platform {
namespace {

struct Timer {
  uint32_t id = 0;
  uint32_t period = 1; // ms, >= 1
  uint32_t due = 0;    // TickCount() at which it fires next (compared modulo 2^32)
};

struct Queue {
  std::mutex m;                 // guards every field below
  std::deque<Message> posted;   // PostMessage, any thread
  std::deque<Message> input;    // QueueInput, from the backend on the UI thread
  bool quit = false;            // PostQuit seen and not taken yet
  int exitCode = 0;             // of the last PostQuit
  std::vector<Timer> timers;    // at most one per id
};

// Never destroyed: workers may still post while static destructors run at exit.
Queue& queue() {
  static Queue* q = new Queue;
  return *q;
}

// Ticks wrap at 2^32; a due time up to 2^31 ms in the past still counts as due.
bool reached(uint32_t now, uint32_t due) { return (int32_t)(now - due) >= 0; }

// Posted messages, then the quit request, then input. Caller holds q.m.
bool takeQueued(Queue& q, Message& msg) {
  std::deque<Message>* from = !q.posted.empty() ? &q.posted : nullptr;
  if (!from && q.quit) {
    q.quit = false;
    msg = Message{kMsgQuit, (uintptr_t)q.exitCode, 0, TickCount()};
    return true;
  }
  if (!from && !q.input.empty()) from = &q.input;
  if (!from) return false;
  msg = from->front();
  from->pop_front();
  return true;
}

// The most overdue due timer, restarted one period from now so that missed periods collapse
// into this one message. Otherwise timeoutMs gets the time to the next due timer (-1: none).
// Caller holds q.m.
bool takeTimer(Queue& q, Message& msg, int& timeoutMs) {
  uint32_t now = TickCount();
  Timer* pick = nullptr;
  timeoutMs = -1;
  for (Timer& t : q.timers) {
    if (reached(now, t.due)) {
      if (!pick || (int32_t)(t.due - pick->due) < 0) pick = &t;
    } else {
      int left = (int)(t.due - now);
      timeoutMs = timeoutMs < 0 ? left : std::min(timeoutMs, left);
    }
  }
  if (!pick) return false;
  pick->due = now + pick->period;
  msg = Message{kMsgTimer, pick->id, 0, now};
  return true;
}

// Input is polled from the backend only when nothing posted is ready, so a flood of posts delays
// input, never the other way round (as on the handheld).
bool next(Message& msg, bool block) {
  Queue& q = queue();
  for (;;) {
    {
      std::lock_guard lock(q.m);
      if (takeQueued(q, msg)) return true;
    }
    Display().wait(0);
    int timeoutMs;
    {
      std::lock_guard lock(q.m);
      if (takeQueued(q, msg) || takeTimer(q, msg, timeoutMs)) return true;
    }
    if (!block) return false;
    Display().wait(timeoutMs);
  }
}

} // namespace

void PostMessage(uint32_t id, uintptr_t wparam, intptr_t lparam) {
  Queue& q = queue();
  {
    std::lock_guard lock(q.m);
    q.posted.push_back(Message{id, wparam, lparam, TickCount()});
  }
  Display().wake();
}

void PostQuit(int exitCode) {
  Queue& q = queue();
  {
    std::lock_guard lock(q.m);
    q.quit = true;
    q.exitCode = exitCode;
  }
  Display().wake();
}

void QueueInput(uint32_t id, uintptr_t wparam, intptr_t lparam) {
  Queue& q = queue();
  std::lock_guard lock(q.m);
  q.input.push_back(Message{id, wparam, lparam, TickCount()});
}

bool GetMessage(Message& msg) { return next(msg, true) && msg.id != kMsgQuit; }

bool PeekMessage(Message& msg) { return next(msg, false); }

void ClearMessages() {
  Queue& q = queue();
  std::lock_guard lock(q.m);
  q.posted.clear();
  q.input.clear();
  q.quit = false;
  q.exitCode = 0;
  q.timers.clear();
}

void FlushInputMessages() {
  Display().wait(0); // input the backend holds becomes queued input first
  auto isInput = [](const Message& m) {
    return m.id == kMsgKeyDown || m.id == kMsgChar || (m.id >= kMsgMouseMove && m.id <= kMsgRightUp);
  };
  Queue& q = queue();
  std::lock_guard lock(q.m);
  std::erase_if(q.posted, isInput);
  std::erase_if(q.input, isInput);
}

void SetTimer(uint32_t id, uint32_t periodMs) {
  Queue& q = queue();
  {
    std::lock_guard lock(q.m);
    Timer t{id, std::max(periodMs, 1u), TickCount() + std::max(periodMs, 1u)};
    auto it = std::find_if(q.timers.begin(), q.timers.end(), [id](const Timer& x) { return x.id == id; });
    if (it != q.timers.end()) *it = t;
    else q.timers.push_back(t);
  }
  // A UI thread blocked without a time-out must learn about the new due time.
  Display().wake();
}

void KillTimer(uint32_t id) {
  Queue& q = queue();
  std::lock_guard lock(q.m);
  std::erase_if(q.timers, [id](const Timer& t) { return t.id == id; });
}

} // namespace yorv::platform
