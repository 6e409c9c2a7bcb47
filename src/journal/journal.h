// The input journal: records the user's keys and pen events while an application runs, saves and
// loads them as a file (journal_file.h) and replays them through the same input entry points as
// live input (host/input.h), so pages and scripts cannot tell them apart. Driven by Shift+Ctrl+L,
// P, R and S in the window procedure and by the built-ins jrec, jstop, jstate, jsave, jload
// (journal_builtins.cpp) and the jplay statement.
//
// Playback runs one event per kMsgJournalStep message: the step posts the next step before it
// delivers its event, so a modal loop that a replayed event opens (a message box) goes on
// replaying through its own message pump and needs nothing of the journal.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yorv {
struct AppContext;
}

namespace yorv::journal {

constexpr const char* kDefaultFile = "\\Def.jrn"; // the keyboard's journal, in the device root
constexpr int kUnrecordedKey = 11;                // key code the journal never records

enum class Mode : int { kIdle = 0, kRecording = 1, kPlaying = 2 }; // as jstate returns it

// The type numbers of the file, each replayed through its input entry point.
enum class EventType : int {
  kNone = 0,      // not journaled (the right button)
  kKey = 1,       // runtime key code or typed character: DeliverKey
  kPopupChar = 2, // a character typed into a pop-up's text field; pop-ups take typed characters
                  // through the key entry point here, so it replays there too
  kPenDown = 3,   // x, y: DeliverPen
  kDoubleTap = 4,
  kPenUp = 5,
  kPenMove = 6,
};
constexpr int kEventTypeMax = 6;

struct JournalEvent {
  EventType type = EventType::kNone;
  int first = 0;  // key code or character; x (logical pixels)
  int second = 0; // 0 for keys; y
  int delay = 0;  // ms since the previous event, or since recording started; playback does not wait
  int line = 0;   // line of the file it was loaded from (the header is line 1); 0 when recorded
};

struct JournalState {
  Mode mode = Mode::kIdle;
  std::vector<JournalEvent> events; // in recording order
  size_t next = 0;                  // playing: index of the event to replay next
  int replayedLine = 0;             // playing: file line of the event replayed last
  uint32_t lastEventTime = 0;       // recording: TickCount of the last event, or of the start
  uint32_t playback = 0;            // number of the current playback; steps of an earlier one are dropped
  bool blink = false;               // recording: the title shows the recording mark now
  bool announceEnd = false;         // the keyboard started the playback: the title says when it ends
};

// Idle, nothing held (an application opens, the program shuts down).
void ResetJournal(AppContext& c);
bool Recording(const AppContext& c);
bool Playing(const AppContext& c);

// Starts recording afresh (the events held are dropped); when recording already, stops instead.
// Refused while playing. Returns 1 when recording started, else 0.
int StartRecording(AppContext& c);
// Back to idle: recording stops, a playback ends (as at its end, below); the title is restored.
void StopJournal(AppContext& c);

// Called by the input entry points for each live event: appended while recording. A synthetic key
// or pop-up character (one the runtime made itself) and key code 11 are not recorded; an event
// that repeats the last one (type and both values) is dropped, except for keys. Pen coordinates
// are kept within kCoordMax, so everything recorded reads back.
void RecordEvent(JournalState& j, EventType type, int first, int second, bool synthetic);

// The filter every event passes on its way into the list, recorded or loaded: a non-key event
// equal to the last one (type and both values) is not appended; the last one takes its delay and
// line instead.
void AppendEvent(std::vector<JournalEvent>& events, const JournalEvent& ev);

// Saves the events held to the file (a device path, as file built-ins take them). While
// recording, only stops the recording. Returns 1 when written (the stored file is replaced only
// by a complete one); 0 with nothing held, while recording, or when the file cannot be written.
int SaveJournal(AppContext& c, std::string_view name);
// Loads a journal file by device path; logs why when it cannot. While recording or playing, only
// stops the recording or refuses. Returns 1 when loaded, 0 when the events held stay as they were.
int LoadJournal(AppContext& c, std::string_view name);
// The same for a host path, with the reason in error and no log line (yorvrun --play).
int LoadJournalFile(AppContext& c, const std::string& path, std::string& error);

// Starts replaying the events held from the first (the steps follow as messages). While
// recording, only stops the recording and returns 0; while playing, the playback goes on and 1
// is returned.
int PlayJournal(AppContext& c);
// The step message: replays the next event of playback number `playback`, or ends the playback
// when none is left, the program is closing or a script error is pending. At the end "Journal
// Ended (J-LNo:%d)" is logged, the page repainted and the title restored.
void PlayStep(AppContext& c, uintptr_t playback);
// The host's hook, called once each time a playback ends (null: none).
void SetPlaybackEndHook(void (*hook)(AppContext& c));

// Shift+Ctrl and a letter: L loads "Def.jrn", P plays, R starts (or stops) recording unless
// playing, S saves to "Def.jrn"; the window title tells what happened. False for other letters.
bool JournalKey(AppContext& c, int letter);
// The 400 ms tick: while recording, the title alternates with "***** Recording ****".
void BlinkTitle(AppContext& c);

} // namespace yorv::journal
