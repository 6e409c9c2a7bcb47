// Writing and reading the journal's text (layout in journal_file.h).
#include "journal/journal_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace yorv::journal {

namespace {

constexpr int kKeyFields = 4; // type | first | second | delay

bool blank(char ch) { return ch == ' ' || ch == '\t'; }

// A field: blanks, an optional sign, at least one digit, then only blanks. False with why when it
// is not a number or does not fit an int.
bool readNumber(std::string_view field, int& out, std::string& why) {
  size_t i = 0;
  while (i < field.size() && blank(field[i])) ++i;
  bool negative = i < field.size() && field[i] == '-';
  if (i < field.size() && (field[i] == '-' || field[i] == '+')) ++i;
  size_t digits = i;
  int64_t v = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    v = v * 10 + (field[i] - '0');
    if (v > int64_t{INT32_MAX} + 1) return why = "number out of range", false;
  }
  if (i == digits) return why = "not a number", false;
  while (i < field.size() && blank(field[i])) ++i;
  if (i != field.size()) return why = "not a number", false;
  if (negative) v = -v;
  if (v > INT32_MAX) return why = "number out of range", false;
  out = (int)v;
  return true;
}

bool isPen(EventType t) { return t >= EventType::kPenDown; }

// One event line (without its line end) into ev; false with why.
bool readEvent(std::string_view line, JournalEvent& ev, std::string& why) {
  if (line.size() > kLineMax) return why = "line longer than " + std::to_string(kLineMax) + " characters", false;
  int v[kKeyFields];
  for (int k = 0; k < kKeyFields; ++k) {
    size_t bar = k + 1 < kKeyFields ? line.find('|') : line.size();
    if (bar == std::string_view::npos) return why = "cut off: fewer than four fields", false;
    if (!readNumber(line.substr(0, bar), v[k], why)) return why = "field " + std::to_string(k + 1) + ": " + why, false;
    line.remove_prefix(std::min(bar + 1, line.size()));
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
