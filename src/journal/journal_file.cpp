// Writing and reading the journal's text (layout in journal_file.h).
#include "journal/journal_file.h"

#include <cstdint>
#include <cstdio>

namespace yorv::journal {

namespace {

constexpr int kFields = 4; // type | first | second | delay
constexpr const char* kCutOff = "cut off: fewer than four fields";

bool blank(char ch) { return ch == ' ' || ch == '\t'; }

// One field of an event line at p, read in one pass: blanks, an optional sign, at least one digit,
// blanks, then the field's end: a '|' (passed) for all but the last field, the line's end for the
// last. Returns null with out set, else why not (kCutOff when the line ended early).
const char* readField(const char*& p, const char* end, bool last, int& out) {
  while (p < end && blank(*p)) ++p;
  bool negative = p < end && *p == '-';
  if (p < end && (*p == '-' || *p == '+')) ++p;
  const char* digits = p;
  int64_t v = 0;
  for (; p < end && *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    if (v > int64_t{INT32_MAX} + 1) return "number out of range";
  }
  if (p == digits) return p == end && !last ? kCutOff : "not a number";
  while (p < end && blank(*p)) ++p;
  if (last ? p != end : (p == end || *p != '|')) return p == end ? kCutOff : "not a number";
  p += !last;
  v = negative ? -v : v;
  if (v > INT32_MAX) return "number out of range";
  out = (int)v;
  return nullptr;
}

bool isPen(EventType t) { return t >= EventType::kPenDown; }

// One event line (without its line end) into ev; false with why.
bool readEvent(std::string_view line, JournalEvent& ev, std::string& why) {
  if (line.size() > kLineMax) return why = "line longer than " + std::to_string(kLineMax) + " characters", false;
  int v[kFields];
  const char *p = line.data(), *end = p + line.size();
  for (int k = 0; k < kFields; ++k) {
    if (const char* fault = readField(p, end, k + 1 == kFields, v[k]))
      return why = fault == kCutOff ? fault : "field " + std::to_string(k + 1) + ": " + fault, false;
  }
  if (v[0] < 1 || v[0] > kEventTypeMax) return why = "unknown event type " + std::to_string(v[0]), false;
  ev.type = (EventType)v[0];
  if (isPen(ev.type) && (v[1] < -kCoordMax || v[1] > kCoordMax || v[2] < -kCoordMax || v[2] > kCoordMax))
    return why = "pen position off any screen", false;
  if (v[3] < 0) return why = "negative delay", false;
  ev.first = v[1];
  ev.second = v[2];
  ev.delay = v[3];
  return true;
}

} // namespace

std::string FormatJournal(const std::vector<JournalEvent>& events, uint32_t tick) {
  std::string text = ":Journal Record Start " + std::to_string(tick) + "\n";
  char line[64]; // four ints with separators fit whatever their values
  for (const JournalEvent& ev : events) {
    int n = std::snprintf(line, sizeof line, "%02d|%04d|%04d|%06d\n", (int)ev.type, ev.first, ev.second, ev.delay);
    text.append(line, (size_t)n);
  }
  return text;
}

bool ParseJournal(std::string_view text, std::vector<JournalEvent>& events, ReadFault& fault) {
  events.clear();
  int lineNo = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line[0] == ':') continue;
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    JournalEvent ev;
    if (!readEvent(line, ev, fault.why)) {
      fault.line = lineNo;
      events.clear();
      return false;
    }
    ev.line = lineNo;
    AppendEvent(events, ev);
  }
  return true;
}

} // namespace yorv::journal
