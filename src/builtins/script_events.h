// Script events that the built-ins' workers (the background copy, unpacking for the sync) send
// to the page. They go through the main thread's message queue as system events, which the
// host's loop hands to the page; a worker never runs a handler or touches the interpreter itself.
#pragma once
#include <string_view>

namespace yorv::builtins {

// The event codes, with the parameter each carries.
enum ScriptEventCode : int {
  kEventSyncStep = 30,      // a sync step (the step kind; 4 = download)
  kEventCopyFailed = 70,    // a background copy ended in failure (its slot)
  kEventCopyDone = 71,      // a background copy ended with its bytes copied (its slot)
  kEventCopyStarted = 72,   // a background copy started (its slot)
  kEventCopyProgress = 73,  // a background copy's progress (its slot; source "fcopy", the text)
  kEventCopyCancelled = 74, // a background copy was cancelled (its slot)
};

struct ScriptEvent {
  ScriptEventCode code;
  int param;               // as the code says
  std::string_view source; // "" when the event names none
  std::string_view text;
};

// Posts an event; safe from any thread. The message carries the code and the parameter: the
// source and the text have nowhere to go until the context's message queues are built, so the
// page learns a copy's progress, not its text.
using ScriptEventPoster = void (*)(const ScriptEvent& e);
void PostToMainThread(const ScriptEvent& e);
// Where events go: PostToMainThread; tests swap it (only while no worker runs) to watch them.
extern ScriptEventPoster gPostScriptEvent;

inline void PostScriptEvent(const ScriptEvent& e) { gPostScriptEvent(e); }

} // namespace yorv::builtins
