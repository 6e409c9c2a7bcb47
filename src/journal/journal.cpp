// The journal's state machine: recording, loading and saving through journal_file.h, playback one
// event per step message, the keyboard commands and the window title that shows what it does.
#include "journal/journal.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

#include "host/context.h"
#include "host/input.h"
#include "host/log.h"
#include "host/window.h"
#include "journal/journal_file.h"
#include "platform/display.h"
#include "platform/file.h"
#include "platform/message.h"
#include "platform/system.h"

namespace yorv::journal {

namespace {

// While recording, BlinkTitle alternates this text with the application's title.
constexpr const char* kRecordingMark = "***** Recording ****";
constexpr const char* kPlayingTitle = "***** Playing ******* ";

// One hook per process; finishPlayback calls it at the end of every playback.
void (*gEndHook)(AppContext&) = nullptr;

// The copy gives the display a null-terminated string, which a string_view does not guarantee.
void setTitle(std::string_view text) { platform::Display().setTitle(std::string(text).c_str()); }

// Idle again; the title the application shows comes back.
void toIdle(AppContext& c) {
  // The events are kept, so a recording that was stopped can still be saved.
  c.journal.mode = Mode::kIdle;
  setTitle(AppTitle(c));
}

// A playback ends: logged, idle, the page repainted when asked (not while the script that
// stopped the journal still runs), the title back, the host told.
void finishPlayback(AppContext& c, bool repaint) {
  JournalState& j = c.journal;
  // replayedLine is the journal line of the last event replayed, or 0 when none was.
  LogPrintf("Journal Ended (J-LNo:%d)\r\n", j.replayedLine);
  j.mode = Mode::kIdle;
  if (repaint) Repaint(c);
  // Only the P key sets announceEnd; a playback started from --play gets the application's title
  // back.
  setTitle(j.announceEnd ? "Journal Play Completed. " : AppTitle(c));
  // The hook runs after the mode is idle, so inside it Playing returns false.
  if (gEndHook) gEndHook(c);
}

void replay(AppContext& c, const JournalEvent& ev) {
  switch (ev.type) {
    case EventType::kKey:
    // Popup characters are replayed as ordinary keys.
    case EventType::kPopupChar: DeliverKey(c, ev.first); return;
    case EventType::kPenDown: DeliverPen(c, PenKind::kDown, ev.first, ev.second); return;
    case EventType::kDoubleTap: DeliverPen(c, PenKind::kDoubleTap, ev.first, ev.second); return;
    case EventType::kPenUp: DeliverPen(c, PenKind::kUp, ev.first, ev.second); return;
    case EventType::kPenMove: DeliverPen(c, PenKind::kMove, ev.first, ev.second); return;
    case EventType::kNone: break;
  }
  assert(!"the reader and the recorder keep only journaled types");
}

} // namespace

void ResetJournal(AppContext& c) { c.journal = JournalState{}; }
bool Recording(const AppContext& c) { return c.journal.mode == Mode::kRecording; }
bool Playing(const AppContext& c) { return c.journal.mode == Mode::kPlaying; }

// A second call while recording stops the recording and returns 0.
int StartRecording(AppContext& c) {
  JournalState& j = c.journal;
  if (j.mode == Mode::kPlaying) return 0; // the list is being replayed
  if (j.mode == Mode::kRecording) return toIdle(c), 0;
  j.events.clear();
  j.mode = Mode::kRecording;
  // The first event's delay is measured from this moment.
  j.lastEventTime = platform::TickCount();
  return 1;
}

void StopJournal(AppContext& c) {
  if (Playing(c)) return finishPlayback(c, false);
  toIdle(c);
}

// Identical non-character events in a row collapse into one that takes the newer delay and line:
// two pen moves to (30,40) leave one event.
void AppendEvent(std::vector<JournalEvent>& events, const JournalEvent& ev) {
  // Characters are never merged: two equal keys are two key presses.
  if (!events.empty() && ev.type != EventType::kKey && ev.type != EventType::kPopupChar) {
    JournalEvent& last = events.back();
    if (last.type == ev.type && last.first == ev.first && last.second == ev.second) {
      last.delay = ev.delay;
      last.line = ev.line;
      return;
    }
  }
  events.push_back(ev);
}

void RecordEvent(JournalState& j, EventType type, int first, int second, bool synthetic) {
  if (j.mode != Mode::kRecording || synthetic || type == EventType::kNone) return;
  if (type == EventType::kKey && first == kUnrecordedKey) return;
  // Types that come at or after kPenDown in the enum carry coordinates and are clamped to within
  // kCoordMax either way.
  if (type >= EventType::kPenDown) {
    first = std::clamp(first, -kCoordMax, kCoordMax);
    second = std::clamp(second, -kCoordMax, kCoordMax);
  }
  uint32_t now = platform::TickCount();
  // Unsigned subtraction survives a TickCount wrap, and the cap keeps the int cast from going
  // negative.
  int delay = (int)std::min<uint32_t>(now - j.lastEventTime, INT32_MAX);
  j.lastEventTime = now;
  AppendEvent(j.events, JournalEvent{type, first, second, delay, 0});
}

int SaveJournal(AppContext& c, std::string_view name) {
  JournalState& j = c.journal;
  // While recording, S only stops the recording and returns 0.
  if (j.mode == Mode::kRecording) return toIdle(c), 0;
  if (j.events.empty()) return 0;
  std::string path = platform::DevicePath(name);
  if (path.empty() || !platform::WriteFileAtomic(path, FormatJournal(j.events, platform::TickCount()))) {
    LogPrintf("Unable to Save Journal %s \n", path.c_str());
    return 0;
  }
  return 1;
}

int LoadJournalFile(AppContext& c, const std::string& path, std::string& error) {
  JournalState& j = c.journal;
  error.clear();
  if (j.mode == Mode::kRecording) return toIdle(c), 0;
  // Loading is refused during playback, which reads j.events and j.next.
  if (j.mode == Mode::kPlaying) return error = "Journal " + path + " not loaded: a journal is playing", 0;
  std::string text;
  int64_t size = platform::FileSizeOf(path);
  if (size > kFileMax) return error = "Unable to Load Journal " + path + ": larger than 64 MB", 0;
  if (!platform::ReadFile(path, text)) {
    // errno is read straight after the failed read, before another call can change it.
    const char* reason = std::strerror(errno);
    return error = "Unable to Load Journal " + path + ": " + reason, 0;
  }
  std::vector<JournalEvent> events;
  ReadFault fault;
  // Events are parsed into a local vector, so a bad file leaves the loaded journal as it was.
  if (!ParseJournal(text, events, fault))
    return error = "Unable to Load Journal " + path + ": line " + std::to_string(fault.line) + ": " + fault.why, 0;
  j.events = std::move(events);
  j.next = 0;
  return 1;
}

int LoadJournal(AppContext& c, std::string_view name) {
  std::string path = platform::DevicePath(name), error;
  if (!LoadJournalFile(c, path, error)) {
    if (!error.empty()) LogPrintf("%s \n", error.c_str());
    return 0;
  }
  LogPrintf("Journal  %s Loaded with %d events \n", path.c_str(), (int)c.journal.events.size());
  return 1;
}

int PlayJournal(AppContext& c) {
  JournalState& j = c.journal;
  if (j.mode == Mode::kRecording) return toIdle(c), 0;
  // While playing nothing restarts; the result says whether events remain.
  if (j.mode == Mode::kPlaying) return j.next < j.events.size();
  j.mode = Mode::kPlaying;
  j.next = 0;
  j.replayedLine = 0;
  j.announceEnd = false;
  // Every start bumps the number that its step messages carry, so a step still queued from an
  // earlier playback is ignored.
  ++j.playback;
  setTitle(kPlayingTitle);
  platform::PostMessage(kMsgJournalStep, j.playback);
  return 1;
}

void PlayStep(AppContext& c, uintptr_t playback) {
  JournalState& j = c.journal;
  if (j.mode != Mode::kPlaying || playback != j.playback) return; // left from an earlier playback
  // Playback ends on quit, on an error, or when no events remain; no repaint is done when
  // quitting.
  if (c.run.quit || c.run.pendingError || j.next >= j.events.size()) return finishPlayback(c, !c.run.quit);
  JournalEvent ev = j.events[j.next++];
  j.replayedLine = ev.line;
  // The next step is queued first: a modal loop the event opens takes it from its own pump.
  platform::PostMessage(kMsgJournalStep, j.playback);
  replay(c, ev);
}

void SetPlaybackEndHook(void (*hook)(AppContext&)) { gEndHook = hook; }

bool JournalKey(AppContext& c, int letter) {
  switch (letter) {
    case 'L': case 'l':
      setTitle("Loading Journal...");
      // The loading text stays up while LoadJournal runs; afterwards the result or the
      // application's title replaces it.
      setTitle(LoadJournal(c, kDefaultFile) ? "Journal Loaded. " : AppTitle(c));
      return true;
    case 'P': case 'p':
      // P pressed during a playback with events left also makes it announce its end.
      if (PlayJournal(c) && Playing(c)) c.journal.announceEnd = true;
      return true;
    case 'R': case 'r':
      // R is ignored during playback; while recording it stops the recording.
      if (!Playing(c)) StartRecording(c);
      return true;
    case 'S': case 's': // while recording, saving only stops the recording
      setTitle("Saving Journal...");
      setTitle(SaveJournal(c, kDefaultFile) ? "Journal Saved. " : AppTitle(c));
      return true;
  }
  return false;
}

void BlinkTitle(AppContext& c) {
  JournalState& j = c.journal;
  if (j.mode != Mode::kRecording) return;
  j.blink = !j.blink;
  // Called from every housekeeping run, so the mark changes about every 400 ms.
  setTitle(j.blink ? kRecordingMark : AppTitle(c));
}

} // namespace yorv::journal
