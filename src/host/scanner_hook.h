// Loading the scanner hook library and offering it the messages of its range.
#pragma once
#include <cstdint>
#include <string>

#include "platform/message.h"
#include "scanhook/hook_abi.h"

namespace yorv {

struct AppContext;

constexpr const char* kScannerHookLibrary = "yorvscan.dll";

struct ScannerHook {
  HookOnEventFn onEvent = nullptr;
  HookGetEventRangeFn getEventRange = nullptr;
  HookFreeFn free = nullptr;
  uint32_t low = 1, high = 0; // message range offered; empty until the library reports one
  uintptr_t state = 0;        // the library's own word
};

// Loads the library (into c.libs.scanHook), takes the entry points that exist and asks for the
// message range. Returns true when the library was found.
bool LoadScannerHook(AppContext& c, ScannerHook& hook, const std::string& name = kScannerHookLibrary);
// Offers a message to the hook when its number is in range; returns true when it was offered.
bool OfferToScannerHook(ScannerHook& hook, const platform::Message& m);
// HookFree with the state word, then unloads the library.
void FreeScannerHook(AppContext& c, ScannerHook& hook);

} // namespace yorv
