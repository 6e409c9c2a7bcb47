// fcopy in the background: four copy slots, each served by an "FCopyThread" worker that copies
// one host file onto another and reports through script events (script_events.h): 72 when it
// starts, 73 with its progress about every second, then 71 (done), 70 (failed) or 74 (cancelled).
// The worker touches only its job record and host files, never the interpreter or the page. The
// copies at once are in file_copy.h.
//
// As there, the destination's new version grows beside it and replaces it in one step, so a
// cancelled, failed or killed copy, or a copy of a file onto itself, leaves the stored file whole.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/thread.h"

namespace yorv::builtins {

constexpr int kBackgroundCopies = 4;          // slots 0..3
constexpr size_t kCopyBuffer = 32776;         // the worker's buffer; it moves kCopyPiece per read
constexpr uint32_t kCopyReportMs = 1000;      // progress at most this often
constexpr uint32_t kCopyStartPauseMs = 50;    // fcopy gives its worker this long before returning
constexpr uint32_t kCopyShutdownWaitMs = 10000;
constexpr uint32_t kCopyShutdownPollMs = 100;
constexpr int32_t kCopyStopped = -5;          // the worker's result when cancelled or shut down

// What a worker is asked: read between its reads.
enum class CopyState : int {
  kRunning = 0,
  kCancel = 1,   // *AbortFCopy: stop and post 74
  kShutdown = 2, // the application closes: stop and post nothing
};

// One copy. Shared by the slot and its worker, so that a worker still running when shutdown
// stops waiting for it never reads freed memory.
struct CopyJob {
  std::string from, to;                 // host paths
  std::string toKey;                    // platform::FilePathKey(to): the file it replaces
  int slot = 0;                         // 0..3
  std::atomic<CopyState> state{CopyState::kRunning};
  std::atomic<bool> ended{false};       // its last event is posted: the slot may be taken again
};

struct CopySlot {
  std::shared_ptr<CopyJob> job; // null until first used
  platform::Thread worker;       // "FCopyThread" of the last job; joined before the next starts
};

struct BackgroundCopies {
  std::array<CopySlot, kBackgroundCopies> slots; // by slot number
  ~BackgroundCopies(); // as StopBackgroundCopies
};

// Starts copying host path from onto host path to in the first free slot: the slot number, or
// -2 (kCopyNoDestination) when all four are busy.
int32_t StartBackgroundCopy(BackgroundCopies& t, std::string_view from, std::string_view to);
// *AbortFCopy: asks the copy in slot n to stop; nothing for an idle slot or n outside 0..3.
void CancelBackgroundCopy(BackgroundCopies& t, int n);
// At shutdown: every running copy is told to stop without a word, and waited for, polling every
// 100 ms, until all have ended or 10 s have passed.
void StopBackgroundCopies(BackgroundCopies& t);
// True while a running copy will replace the file of FilePathKey `key`.
bool CopyWritesTo(const BackgroundCopies& t, const std::string& key);

// The text of a progress event: "%dk/%dk (%5d KBytes/Sec)", or MBytes with the rate / 1024
// once it passes 1024 KB/s.
std::string CopyProgressText(int64_t copied, int64_t total, int64_t kbPerSecond);

} // namespace yorv::builtins
