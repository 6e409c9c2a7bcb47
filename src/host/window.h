// The main window's message handling: the window procedure, key, character and pen mapping, and
// the periodic tick that the 1 ms timer drives.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/message.h"

namespace yorv {

struct AppContext;

constexpr uint32_t kTickTimerId = 555;   // window timer of the periodic tick
constexpr uint32_t kTickPeriodMs = 1;
constexpr uint32_t kMsgSystemEvent = 2024; // wparam: event code, lparam: parameter
constexpr uint32_t kMsgRoutineCall = 2025; // lparam: heap text "Name(args)" (new char[]), freed here
constexpr uint32_t kMsgJournalStep = 2026; // wparam: the journal's playback number (journal.h)
constexpr const char* kWindowTitle = "Yorv"; // until a page or "*TITLE" sets one
constexpr int kPenMoveSlop = 2;          // pen moves within this many pixels of the down point are dropped

// Key codes of the runtime (the page's key handler receives these or plain characters).
enum KeyCode : int {
  kKeyEnter = 13, kKeyBackspace = 14, kKeyEscape = 15, kKeyPageUp = 16, kKeyPageDown = 17,
  kKeyHome = 18, kKeyEnd = 19, kKeyLeft = 20, kKeyRight = 21, kKeyDelete = 22, kKeyUp = 23,
  kKeyDown = 24, kKeyShiftUp = 25, kKeyShiftDown = 26, kKeyShiftLeft = 27, kKeyShiftRight = 28,
  kKeyShiftTab = 29, kKeyTab = 30,
};

// Menu command ids of the main window.
enum MenuId : int {
  kMenuKey1 = 40001, kMenuCopy = 40015, kMenuPaste = 40016, kMenuCut = 40017, kMenuClose = 40018,
};

// A virtual key to a runtime key code, 0 when the key has none.
int MapVirtualKey(uintptr_t vk, bool shift);

// Physical window pixels to logical surface coordinates.
void ScaleToLogical(const AppContext& c, intptr_t lparam, int& x, int& y);
// A pen move is a move only while the pen is down and once it leaves the slop square around the
// down point (a pen does not hover; a shaking hand is not a drag).
bool PenMoveCounts(const AppContext& c, intptr_t lparam);

// The title the application shows: the "*TITLE" text once set, else the page's caption, else
// kWindowTitle. The journal shows its own texts for a while and comes back to this one.
std::string_view AppTitle(const AppContext& c);

// Handles one message of the main window. Returns true when handled, false for default handling.
bool WindowProc(AppContext& c, const platform::Message& m);

// One run of the periodic tick (the 1 ms timer while painting is enabled).
void PeriodicTick(AppContext& c);

// Paints the page into the frame buffer and copies it to the window.
void Repaint(AppContext& c);

} // namespace yorv
