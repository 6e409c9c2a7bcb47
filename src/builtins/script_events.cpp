// Script events to the main thread's message queue.
#include "builtins/script_events.h"

#include "host/window.h"
#include "platform/message.h"

namespace yorv::builtins {

void PostToMainThread(const ScriptEvent& e) {
  platform::PostMessage(kMsgSystemEvent, (uintptr_t)e.code, (intptr_t)e.param);
}

ScriptEventPoster gPostScriptEvent = PostToMainThread;

} // namespace yorv::builtins
