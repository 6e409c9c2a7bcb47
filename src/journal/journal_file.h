// The journal file: a text file of input events, written by jsave and Shift+Ctrl+S and read by
// jload, Shift+Ctrl+L and `yorvrun --play`. The journal's state and playback: journal.h.
//
//   :Journal Record Start 1234567          header: the tick count when saved (ms since start)
//   03|0010|0020|000150                    one line per event: "%02d|%04d|%04d|%06d"
//   ^  ^    ^    ^                           type | first value | second value | delay (ms)
//   0  3    8    13                          the columns the fields start at when they fit
//
// Reading skips lines that begin with ':' and blank lines. An event line holds four decimal
// integers (leading blanks and a sign allowed) separated by '|'. A value wider than its column
// widens the line instead of running into the next field, so the fields are found by their
// separators; for a line whose values fit, that is the same as reading the columns.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal.h"

namespace yorv::journal {

constexpr size_t kLineMax = 250;                 // characters of an event line
constexpr int kCoordMax = 32767;                 // |x|, |y| of a pen event: what a window message carries
constexpr int64_t kFileMax = int64_t{64} << 20;  // larger journal files are refused unread

// Why a journal text was refused: the first bad line (1-based, the header is line 1).
struct ReadFault {
  int line = 0;
  std::string why;
};

// The text of a journal as saved, with tick as the header's tick count.
std::string FormatJournal(const std::vector<JournalEvent>& events, uint32_t tick);

// Reads a journal text into events (replaced), through the recording filter (AppendEvent), each
// event with its line number. Returns false, with events empty and the first bad line in fault,
// when any line is neither a comment, blank, nor a well-formed event: a journal is taken whole or
// not at all, so an author never replays half of one unknowingly.
bool ParseJournal(std::string_view text, std::vector<JournalEvent>& events, ReadFault& fault);

} // namespace yorv::journal
