// The interface between yorvrun and the scanner hook library, as plain C so that the library can
// be built apart. The runtime loads the library once after the first page, asks it for the range
// of message numbers it wants, offers it every queued message in that range before handling it,
// and frees it at the end. The window handle the library gets is a record through which it can
// post messages (typed characters) to the runtime's queue.
#pragma once
#include <cstdint>

extern "C" {

struct YorvHookWindow {
  void (*post)(uint32_t message, uintptr_t wparam, intptr_t lparam); // safe from any thread
};

struct YorvHookMessage {
  YorvHookWindow* window;
  uint32_t message;
  uintptr_t wparam;
  intptr_t lparam;
};

typedef int (*HookGetEventRangeFn)(YorvHookWindow* window, uint32_t* low, uint32_t* high, uintptr_t* state);
typedef int (*HookOnEventFn)(const YorvHookMessage* msg, uint32_t number);
typedef int (*HookFreeFn)(uintptr_t state);

} // extern "C"
