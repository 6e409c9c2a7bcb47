// The scanner hook: loading, message offering, release.
#include "host/scanner_hook.h"

#include "host/context.h"

namespace yorv {

namespace {

// Forwards a post from the hook library into the host's message queue, so whatever the hook posts
// comes back through GetMessage in the message loop.
void postFromHook(uint32_t message, uintptr_t wparam, intptr_t lparam) {
  platform::PostMessage(message, wparam, lparam);
}

// Has static storage, so the pointer handed to HookGetEventRange and put in every YorvHookMessage
// stays valid after LoadScannerHook returns.
YorvHookWindow gHookWindow = {postFromHook};

} // namespace

bool LoadScannerHook(AppContext& c, ScannerHook& hook, const std::string& name) {
  // Reset first: when the open fails, onEvent stays null and the range stays empty (low 1 above
  // high 0), so OfferToScannerHook refuses every message.
  hook = {};
  c.libs.scanHook = platform::LibraryOpen(name);
  if (!c.libs.scanHook.IsOpen()) return false;
  // Each entry point is optional; a missing symbol leaves its pointer null and the matching call
  // is skipped.
  hook.onEvent = reinterpret_cast<HookOnEventFn>(c.libs.scanHook.Symbol("HookOnEvent"));
  hook.getEventRange = reinterpret_cast<HookGetEventRangeFn>(c.libs.scanHook.Symbol("HookGetEventRange"));
  hook.free = reinterpret_cast<HookFreeFn>(c.libs.scanHook.Symbol("HookFree"));
  // Without HookGetEventRange the range stays empty, so onEvent is never reached even when it
  // exists.
  if (hook.getEventRange) hook.getEventRange(&gHookWindow, &hook.low, &hook.high, &hook.state);
  return true;
}

bool OfferToScannerHook(ScannerHook& hook, const platform::Message& m) {
  // The range is inclusive: low 1024 and high 1030 offer ids 1024 through 1030.
  if (!hook.onEvent || m.id < hook.low || m.id > hook.high) return false;
  YorvHookMessage msg = {&gHookWindow, m.id, m.wparam, m.lparam};
  hook.onEvent(&msg, m.id);
  return true;
}

void FreeScannerHook(AppContext& c, ScannerHook& hook) {
  // HookFree runs while the library is still loaded, because its code lives there; clearing the
  // struct before Close drops pointers into the unloaded library.
  if (hook.free) hook.free(hook.state);
  hook = {};
  c.libs.scanHook.Close();
}

} // namespace yorv
