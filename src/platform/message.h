// The one message queue of the program: messages posted by any thread, timers, and the input
// events of the display backend, all taken in order by the UI thread's GetMessage(). Message ids
// keep the numbering of the handheld platform the applications were written for, so ranges that
// scripts and the scanner library use (1536..1538, 2024, 2025) mean the same here.
#pragma once
#include <cstdint>

namespace yorv::platform {

struct Message {
  uint32_t id = 0;      // one of MessageId or a user number
  uintptr_t wparam = 0; // first parameter (key, timer id, event code)
  intptr_t lparam = 0;  // second parameter (packed x/y for the pen, a pointer for 2025)
  uint32_t time = 0;    // TickCount() when queued
};

enum MessageId : uint32_t {
  kMsgNull = 0x0000,
  kMsgCreate = 0x0001,
  kMsgDestroy = 0x0002,
  kMsgSize = 0x0005,          // lparam: width | height << 16 (client pixels)
  kMsgActivate = 0x0006,      // wparam: kActivateInactive / kActivateActive / kActivateClick
  kMsgPaint = 0x000F,
  kMsgClose = 0x0010,
  kMsgQuit = 0x0012,          // wparam: exit code; GetMessage returns false on it
  kMsgEraseBackground = 0x0014,
  kMsgSettingChange = 0x001A,
  kMsgKeyDown = 0x0100,       // wparam: VirtualKey; lparam: modifier bits (KeyMod)
  kMsgChar = 0x0102,          // wparam: character code; lparam: modifier bits
  kMsgCommand = 0x0111,       // wparam: menu id
  kMsgSysCommand = 0x0112,    // wparam: kSysCommandClose
  kMsgTimer = 0x0113,         // wparam: timer id
  kMsgMouseMove = 0x0200,     // lparam: x | y << 16 (physical pixels); wparam: KeyMod
  kMsgLeftDown = 0x0201,
  kMsgLeftUp = 0x0202,
  kMsgLeftDoubleClick = 0x0203,
  kMsgRightDown = 0x0204,
  kMsgRightUp = 0x0205,
  kMsgUser = 0x0400,
  kMsgBringToFront = 0x0401,  // another start of the program asked for the window
};

enum ActivateState : uintptr_t { kActivateInactive = 0, kActivateActive = 1, kActivateClick = 2 };
constexpr uintptr_t kSysCommandClose = 0xF060;

// Modifier bits carried with key, character and pen messages.
enum KeyMod : intptr_t {
  kModShift = 1 << 0,
  kModCtrl = 1 << 1,
  kModAlt = 1 << 2,
};

// Virtual keys of the platform layer (values of the handheld platform's virtual keys).
enum VirtualKey : uintptr_t {
  kVkBack = 0x08, kVkTab = 0x09, kVkReturn = 0x0D, kVkShift = 0x10, kVkControl = 0x11,
  kVkEscape = 0x1B, kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24,
  kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkDelete = 0x2E,
  kVkF1 = 0x70, kVkF12 = 0x7B,
};

constexpr intptr_t PackPoint(int x, int y) { return (intptr_t)((uint32_t)(x & 0xFFFF) | ((uint32_t)(y & 0xFFFF) << 16)); }
constexpr int PointX(intptr_t l) { return (int16_t)(l & 0xFFFF); }
constexpr int PointY(intptr_t l) { return (int16_t)((l >> 16) & 0xFFFF); }

// Queue operations. PostMessage, PostQuit, SetTimer and KillTimer are safe from any thread; the
// rest belong to the UI thread. Messages are taken in this order: posted messages, the quit
// request, input from the display backend, then due timers. GetMessage waits (in the backend)
// for the next of them and returns false once kMsgQuit is taken (msg then holds it, wparam = the
// exit code).
void PostMessage(uint32_t id, uintptr_t wparam = 0, intptr_t lparam = 0);
void PostQuit(int exitCode);    // a later PostQuit replaces the exit code; taken once
bool GetMessage(Message& msg);
bool PeekMessage(Message& msg); // like GetMessage without waiting; false only when nothing is
                                // ready (a kMsgQuit taken here returns true)
void ClearMessages();           // drops everything queued, the quit request and every timer
void FlushInputMessages();      // drops queued key, character and pen messages (UI thread)

// Timers: a due timer yields one kMsgTimer when nothing else is queued; missed periods collapse
// into one message, as on the handheld, and the next period starts when the message is taken.
// Setting an existing id restarts it with the new period; a period of 0 counts as 1 ms.
void SetTimer(uint32_t id, uint32_t periodMs);
void KillTimer(uint32_t id);

// For display backends only, on the UI thread while it is inside DisplayBackend::wait: queues an
// input message behind earlier input. It does not wake the backend (its caller is the waiter).
void QueueInput(uint32_t id, uintptr_t wparam = 0, intptr_t lparam = 0);

} // namespace yorv::platform

namespace yorv::platform {

// From now on SIGINT, SIGTERM and SIGHUP post kMsgClose instead of ending the process. Call it
// before any other thread starts.
void RouteQuitSignals();

} // namespace yorv::platform
