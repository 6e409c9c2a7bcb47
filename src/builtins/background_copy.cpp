// The background copy slots and their worker.
#include "builtins/background_copy.h"

#include <cstdio>
#include <vector>

#include "builtins/file_copy.h"
#include "builtins/script_events.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/system.h"

namespace yorv::builtins {

namespace {

// Runs each background copy on its own worker thread and shares one CopyJob between the slot and
// that worker. StartBackgroundCopy takes the first slot whose job is missing or ended, joins its
// old worker and starts work(). work() posts the start event, runs copy() and then posts one
// closing event chosen by the job's state. copy() streams the source into a Draft beside the
// destination and checks the atomic state between reads. CancelBackgroundCopy and
// StopBackgroundCopies only change that state; the worker sets ended after its last event, which
// frees the slot.
constexpr int64_t kKB = 1024;
constexpr int64_t kMsPerSecond = 1000;

// A slot whose job is null or ended counts as free.
bool busy(const CopySlot& s) { return s.job && !s.job->ended; }

void post(ScriptEventCode code, const CopyJob& job, std::string_view text = {}) {
  // Only events that carry text, the progress ones here, also name "fcopy".
  PostScriptEvent({code, job.slot, text.empty() ? std::string_view() : "fcopy", text});
}

// KB/s of `bytes` moved in `ms` (at least 1 ms).
int64_t rate(int64_t bytes, uint32_t ms) { return bytes * kMsPerSecond / kKB / (ms ? ms : 1); }

// The new version of the destination, removed unless committed.
struct Draft {
  std::string target, temp;
  platform::File file;
  bool open() {
    file = platform::FileCreateBeside(target, temp);
    return file.IsOpen();
  }
  bool commit() {
    bool ok = platform::FileCommitBeside(file, temp, target);
    // With temp empty, the destructor does not try to delete the renamed file.
    temp.clear(); // renamed, or removed by the failure
    return ok;
  }
  // Every early return from copy() leaves temp set, so the half-written draft goes and the stored
  // destination stays as it was.
  ~Draft() {
    if (!temp.empty()) platform::FileDelete(temp);
  }
};

// The copy itself: the bytes copied, or kCopyNoSource, kCopyNoDestination, kCopyStopped.
int64_t copy(CopyJob& job) {
  platform::File in = platform::FileOpen(job.from, platform::kFileRead);
  if (job.from.empty() || !in.IsOpen()) return kCopyNoSource;
  int64_t total = in.Size();
  Draft out{job.to, {}, {}};
  if (job.to.empty() || !out.open()) return kCopyNoDestination;
  std::vector<char> buffer(kCopyBuffer);
  uint32_t start = platform::TickCount(), reported = start;
  int64_t copied = 0, unreported = 0;
  for (;;) {
    // Checked before each read, so a cancel or shutdown stops the copy within one piece and the
    // draft is discarded.
    if (job.state != CopyState::kRunning) return kCopyStopped;
    long n = in.Read(buffer.data(), kCopyPiece);
    if (n < 0) return kCopyNoSource;
    if (n == 0) break;
    if (!out.file.WriteAll(buffer.data(), (size_t)n)) return kCopyNoDestination;
    copied += n;
    unreported += n;
    uint32_t now = platform::TickCount();
    // The unsigned subtraction still works when the tick count wraps.
    if (now - reported > kCopyReportMs) {
      post(kEventCopyProgress, job, CopyProgressText(copied, total, rate(unreported, now - reported)));
      reported = now;
      unreported = 0;
    }
  }
  uint32_t took = platform::TickCount() - start;
  // A final report covers the bytes left unreported, but only for copies longer than the report
  // interval; its rate is over the whole copy.
  if (took > kCopyReportMs && unreported > 0) post(kEventCopyProgress, job, CopyProgressText(copied, total, rate(copied, took)));
  return out.commit() ? copied : kCopyNoDestination;
}

void work(const std::shared_ptr<CopyJob>& job) {
  post(kEventCopyStarted, *job);
  int64_t result = copy(*job);
  // A shutdown ends the job with no closing event, and a cancel reports cancelled whatever copy()
  // returned.
  CopyState state = job->state;
  if (state == CopyState::kCancel) post(kEventCopyCancelled, *job);
  else if (state == CopyState::kRunning) post(result >= 0 ? kEventCopyDone : kEventCopyFailed, *job);
  // Set last, so the slot is not reused before the job's final event is posted.
  job->ended = true;
}

} // namespace

BackgroundCopies::~BackgroundCopies() { StopBackgroundCopies(*this); }

int32_t StartBackgroundCopy(BackgroundCopies& t, std::string_view from, std::string_view to) {
  for (CopySlot& s : t.slots) {
    if (busy(s)) continue;
    s.worker.Join(); // an ended job's worker is only returning
    auto job = std::make_shared<CopyJob>();
    job->from = from;
    job->to = to;
    job->toKey = platform::FilePathKey(job->to);
    job->slot = (int)(&s - t.slots.data());
    s.job = job;
    s.worker.Start([job] { work(job); }, "FCopyThread");
    // The worker usually posts its start event before fcopy returns.
    platform::SleepMs(kCopyStartPauseMs);
    return job->slot;
  }
  // All four slots busy.
  return kCopyNoDestination;
}

void CancelBackgroundCopy(BackgroundCopies& t, int n) {
  if (n < 0 || n >= kBackgroundCopies || !busy(t.slots[(size_t)n])) return;
  t.slots[(size_t)n].job->state = CopyState::kCancel;
}

void StopBackgroundCopies(BackgroundCopies& t) {
  for (CopySlot& s : t.slots)
    if (busy(s)) s.job->state = CopyState::kShutdown;
  // waited goes 0, 100, 200, …, so the loop gives up after about 10000 ms.
  for (uint32_t waited = 0;; waited += kCopyShutdownPollMs) {
    bool running = false;
    for (const CopySlot& s : t.slots) running |= busy(s);
    if (!running || waited >= kCopyShutdownWaitMs) break;
    platform::SleepMs(kCopyShutdownPollMs);
  }
  for (CopySlot& s : t.slots)
    if (s.job && s.job->ended) s.worker.Join(); // the others are left to end on their own
}

bool CopyWritesTo(const BackgroundCopies& t, const std::string& key) {
  if (key.empty()) return false;
  for (const CopySlot& s : t.slots)
    if (busy(s) && s.job->toKey == key) return true;
  return false;
}

std::string CopyProgressText(int64_t copied, int64_t total, int64_t kbPerSecond) {
  // 2048 KB/s prints as 2 MBytes/Sec; 1024 KB/s is not above 1024 and stays in KBytes.
  bool mega = kbPerSecond > kKB;
  char text[96];
  std::snprintf(text, sizeof text, mega ? "%dk/%dk (%5d MBytes/Sec)" : "%dk/%dk (%5d KBytes/Sec)", (int)(copied / kKB),
                (int)(total / kKB), (int)(mega ? kbPerSecond / kKB : kbPerSecond));
  return text;
}

} // namespace yorv::builtins
