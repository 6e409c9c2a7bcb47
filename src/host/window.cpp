// The window procedure and the periodic tick. Everything here runs on the UI thread.
#include "host/window.h"

#include <cstdlib>
#include <memory>

#include "forms/events.h"
#include "gfx/surface.h"
#include "host/app.h"
#include "host/context.h"
#include "host/input.h"
#include "journal/journal.h"
#include "platform/display.h"
#include "platform/system.h"
#include "script/callbacks.h"

namespace yorv {

namespace {

using namespace platform;

// Compared with a strict "greater than", so housekeeping waits until more than 400 ms have passed.
constexpr uint32_t kHousekeepingMs = 400;
constexpr uint32_t kPenRepeatMs = 100;
// Event codes passed to forms::RaiseSystemEvent.
constexpr int kSystemEventResize = 7;
constexpr int kSystemEventActivate = 8;
constexpr int kSystemEventDeactivate = 9;
constexpr int kSystemEventClose = 2;

// Virtual key -> key code, with the code under Shift (0: same as without).
struct KeyRow {
  uintptr_t vk;
  int code;
  int shifted;
};
// MapVirtualKey scans this table in order and takes the first row whose vk matches.
constexpr KeyRow kKeys[] = {
    {kVkPrior, kKeyPageUp, 0}, {kVkNext, kKeyPageDown, 0}, {kVkHome, kKeyHome, 0},
    {kVkEnd, kKeyEnd, 0},      {kVkLeft, kKeyLeft, kKeyShiftLeft}, {kVkRight, kKeyRight, kKeyShiftRight},
    {kVkUp, kKeyUp, kKeyShiftUp}, {kVkDown, kKeyDown, kKeyShiftDown}, {kVkDelete, kKeyDelete, 0},
    {kVkTab, kKeyTab, kKeyShiftTab},
};

// Ctrl with a letter types the letter's place in the alphabet: C is 3, V is 22, X is 24.
constexpr int kCtrlC = 3, kCtrlV = 22, kCtrlX = 24;
constexpr int kCtrlL = 12, kCtrlP = 16, kCtrlR = 18, kCtrlS = 19; // Ctrl with the journal's letters

// Shift and Ctrl held: the letters L, P, R and S are the journal's.
bool journalKeys(intptr_t mods) { return (mods & (kModShift | kModCtrl)) == (kModShift | kModCtrl); }

// The character that Ctrl with one of the journal's letters types; the key did the work.
bool journalChar(int ch) {
  // When Shift and Ctrl are held, onKeyDown has already passed the letter to journal::JournalKey,
  // which handles all four; dropping the character here keeps the page from also receiving it.
  return ch == kCtrlL || ch == kCtrlP || ch == kCtrlR || ch == kCtrlS;
}

// Cut: copy the selection, then the delete key removes it.
void cutSelection(AppContext& c) {
  // The copy has to come first, because the delete key removes the selection.
  forms::CopySelection(c);
  DeliverKey(c, kKeyDelete);
}

// Control characters become runtime key codes: '\b' (8) becomes kKeyBackspace (14) and 27 becomes
// kKeyEscape (15); any other character is delivered unchanged.
void onChar(AppContext& c, int ch, intptr_t mods) {
  if (journalKeys(mods) && journalChar(ch)) return;
  switch (ch) {
    case kCtrlC: forms::CopySelection(c); return;
    case kCtrlV: forms::PasteClipboard(c); return;
    case kCtrlX: cutSelection(c); return;
    // Tab reaches the page through onKeyDown as kKeyTab or kKeyShiftTab, so the character is
    // dropped here.
    case '\t': return;
    case '\b': ch = kKeyBackspace; break;
    case 27: ch = kKeyEscape; break;
    case '\n': ch = kKeyEnter; break;
  }
  DeliverKey(c, ch);
}

void onKeyDown(AppContext& c, uintptr_t vk, intptr_t mods) {
  // Only A to Z with both Shift and Ctrl go to the journal; a letter it does not take falls
  // through to MapVirtualKey.
  if (journalKeys(mods) && vk >= 'A' && vk <= 'Z' && journal::JournalKey(c, (int)vk)) return;
  // A key with no runtime code (MapVirtualKey returns 0) delivers nothing.
  if (int code = MapVirtualKey(vk, mods & kModShift)) DeliverKey(c, code);
}

void onCommand(AppContext& c, int id) {
  switch (id) {
    // Delivers code 1, the same code that MapVirtualKey gives F1.
    case kMenuKey1: DeliverKey(c, 1); return;
    case kMenuCopy: forms::CopySelection(c); return;
    case kMenuPaste: forms::PasteClipboard(c); return;
    case kMenuCut: cutSelection(c); return;
    case kMenuClose: CloseRoutine(c); return;
  }
  // Any other id is stored for the page's menu event, and the page is repainted only when that
  // event reports a change.
  c.run.menuCommand = id;
  if (forms::RaiseMenuEvent(c)) Repaint(c);
}

void onPen(AppContext& c, const Message& m) {
  int x, y;
  // The logical point is computed before the switch, while c.pen keeps the raw physical point,
  // because PenMoveCounts compares raw positions.
  ScaleToLogical(c, m.lparam, x, y);
  switch (m.id) {
    case kMsgLeftDown:
      c.pen = {PointX(m.lparam), PointY(m.lparam), true};
      DeliverPen(c, PenKind::kDown, x, y);
      return;
    case kMsgLeftUp:
      c.pen.down = false;
      DeliverPen(c, PenKind::kUp, x, y);
      return;
    case kMsgMouseMove:
      // Moves while the pen is up, or inside the slop square, are dropped.
      if (PenMoveCounts(c, m.lparam)) DeliverPen(c, PenKind::kMove, x, y);
      return;
    case kMsgLeftDoubleClick: DeliverPen(c, PenKind::kDoubleTap, x, y); return;
    case kMsgRightDown: DeliverPen(c, PenKind::kRightDown, x, y); return;
    case kMsgRightUp: DeliverPen(c, PenKind::kRightUp, x, y); return;
  }
}

void onSize(AppContext& c, intptr_t lparam) {
  // Width is rounded down to even, as at start-up: 241 becomes 240.
  int w = PointX(lparam) & ~1, h = PointY(lparam);
  if (w <= 0 || h <= 0) return;
  c.display.physWidth = w;
  c.display.physHeight = h;
  // When the surface cannot be made, no relayout, resize event or repaint follows.
  if (!gfx::CreateSurface(c, w, h)) return;
  forms::Relayout(c);
  forms::RaiseSystemEvent(c, kSystemEventResize, 0);
  Repaint(c);
}

} // namespace

// Integer scaling that truncates: with a 240-wide surface in a 480-pixel window, x 101 becomes 50.
// A zero physical size leaves the coordinate unscaled.
void ScaleToLogical(const AppContext& c, intptr_t lparam, int& x, int& y) {
  x = PointX(lparam);
  y = PointY(lparam);
  if (c.display.physWidth > 0) x = x * c.display.width / c.display.physWidth;
  if (c.display.physHeight > 0) y = y * c.display.height / c.display.physHeight;
}

// With the pen down at (10,10), a move to (12,11) is dropped; a move to (13,10) counts.
bool PenMoveCounts(const AppContext& c, intptr_t lparam) {
  return c.pen.down && (std::abs(PointX(lparam) - c.pen.downX) > kPenMoveSlop ||
                        std::abs(PointY(lparam) - c.pen.downY) > kPenMoveSlop);
}

int MapVirtualKey(uintptr_t vk, bool shift) {
  // F1 through F12 become codes 1 through 12.
  if (vk >= kVkF1 && vk <= kVkF12) return (int)(vk - kVkF1) + 1;
  for (const KeyRow& row : kKeys)
    if (row.vk == vk) return shift && row.shifted ? row.shifted : row.code;
  return 0;
}

std::string_view AppTitle(const AppContext& c) {
  // Once set, the fixed title wins over the page caption.
  if (c.osvars.titleFixed) return c.osvars.title;
  return c.nav.caption.empty() ? std::string_view(kWindowTitle) : std::string_view(c.nav.caption);
}

void Repaint(AppContext& c) {
  // The flag is cleared before painting, so a flag set during or after this paint still reaches
  // PeriodicTick's final check.
  c.page.repaint = false;
  forms::PaintPage(c);
  gfx::PresentSurface(c);
}

void PeriodicTick(AppContext& c) {
  // If the tick is reached again while inTick is set, that inner call returns at once.
  if (!c.display.paintEnabled || c.timers.inTick) return;
  c.timers.inTick = true;
  script::DeliverCallbacks(c);
  // After callbacks that asked to quit or raised an error, the rest of the tick is skipped.
  if (!c.run.quit && !c.run.pendingError) {
    uint32_t now = TickCount();
    // Unsigned subtraction keeps the interval right when TickCount wraps past zero.
    if (now - c.timers.last400 > kHousekeepingMs) {
      c.timers.last400 = now;
      forms::Housekeeping(c);
      journal::BlinkTitle(c);
    }
    forms::AdvanceScrollView(c);
    // A scriptInterval of 0 turns off the script timer.
    if (c.timers.scriptInterval > 0 && now - c.timers.lastScriptTimer >= c.timers.scriptInterval) {
      c.timers.lastScriptTimer = now;
      if (forms::RaiseTimerEvent(c)) Repaint(c);
    }
    // While forms reports a held pen, the pen-down is repeated once more than 100 ms have passed.
    if (now - c.timers.last100 > kPenRepeatMs && forms::PenRepeating(c)) {
      c.timers.last100 = now;
      forms::RepeatPenDown(c);
    }
    if (c.page.repaint) Repaint(c); // a script changed an object since the last paint
  }
  c.timers.inTick = false;
}

bool WindowProc(AppContext& c, const Message& m) {
  // A pending error closes the application before the next message of any kind is handled.
  if (c.run.pendingError && !c.run.quit) CloseRoutine(c);
  switch (m.id) {
    // Posts the quit with the stored exit code; the message loop then stops.
    case kMsgDestroy: PostQuit(c.run.exitCode); return true;
    case kMsgSize: onSize(c, m.lparam); return true;
    case kMsgActivate:
      // On deactivate the event is raised while the window is still marked active. On activate the
      // flag is set first, then the event is raised, then the page is repainted.
      if (m.wparam == kActivateInactive) {
        forms::RaiseSystemEvent(c, kSystemEventDeactivate, 0);
        c.display.active = false;
      } else if (m.wparam == kActivateActive) {
        c.display.active = true;
        forms::RaiseSystemEvent(c, kSystemEventActivate, 0);
        Repaint(c);
      }
      return true;
    // Only copies the existing frame buffer to the window; the page is not painted again.
    case kMsgPaint: gfx::PresentSurface(c); return true;
    case kMsgClose: CloseRoutine(c); return true;
    // Returning true means no default erase runs.
    case kMsgEraseBackground: return true;
    case kMsgBringToFront: Display().raise(); return true;
    case kMsgKeyDown: onKeyDown(c, m.wparam, m.lparam); return true;
    case kMsgChar: onChar(c, (int)m.wparam, m.lparam); return true;
    case kMsgTimer:
      if (m.wparam == kTickTimerId) PeriodicTick(c);
      return true;
    case kMsgCommand: onCommand(c, (int)m.wparam); return true;
    case kMsgSysCommand:
      // Other system commands go to default handling.
      if (m.wparam != kSysCommandClose) return false;
      forms::RaiseSystemEvent(c, kSystemEventClose, 0);
      // dontExit is read after the close event, so the page's handler can set it.
      if (c.run.dontExit) return true; // the application refuses to close
      CloseRoutine(c);
      return true;
    case kMsgMouseMove: case kMsgLeftDown: case kMsgLeftUp: case kMsgLeftDoubleClick:
    case kMsgRightDown: case kMsgRightUp:
      onPen(c, m);
      return true;
    case kMsgSystemEvent:
      if (forms::RaiseSystemEvent(c, (int)m.wparam, (long)m.lparam)) Repaint(c);
      return true;
    case kMsgJournalStep: journal::PlayStep(c, m.wparam); return true;
    case kMsgRoutineCall: {
      // Takes ownership of the posted new char[] text, so it is deleted on every path, including a
      // null pointer.
      std::unique_ptr<char[]> call(reinterpret_cast<char*>(m.lparam));
      if (call) script::RunRoutineCall(c, call.get());
      return true;
    }
  }
  // Unknown messages return false, which asks for default handling.
  return false;
}

} // namespace yorv
