// The tab-separated table import ("copy TABLE from 'FILE'" run through execute): the command's
// words, the line reader and the insert of every line in one transaction, rolled back whole on
// the first bad line.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "db/workspace.h"

namespace yorv::db {

constexpr size_t kImportTableMax = 240;      // characters of the table name kept
constexpr size_t kImportLineMax = 16u << 20; // longer lines stop the import: memory stays bounded

// Reads lines from a byte source: read(buf, n) gives the bytes read, 0 at the end, -1 on error.
// A line ends at LF; its text ends at the first CR.
struct LineReader {
  std::function<long(char* buf, size_t n)> read;
  std::string buffered;  // bytes read and not yet taken
  size_t pos = 0;        // first byte of buffered not yet taken
  bool end = false;      // the source has no more bytes
  std::string line;      // the last line read, without its end
  int number = 0;        // its number, from 1
};
enum class LineRead { kLine, kEnd, kTooLong, kError };
LineRead NextLine(LineReader& r);

// The fields of a line, split at TAB characters (views into line).
void SplitFields(std::string_view line, std::vector<std::string_view>& fields);

// The insert statement of an import and the table's column count.
struct ImportTarget {
  Statement insert;
  int columns = 0;
};
// Learns the table's columns and prepares the insert. False with "Error: MESSAGE\n" in msg, or
// with msg empty for a table without columns.
bool PrepareImport(Workspace& ws, std::string_view table, ImportTarget& target, std::string& msg);
// Every line of `in` into the target inside BEGIN ... COMMIT, or ROLLBACK with the message at the
// first bad line. 1 when msg stays empty, else 0. fileName names the file in messages.
int ImportLines(Workspace& ws, ImportTarget& target, std::string_view fileName, LineReader& in, std::string& msg);

// The whole "copy" command: its words, the file opened, ImportLines. As ImportLines; "cannot
// open file: NAME\n" when the file cannot be read.
int ImportCommand(Workspace& ws, std::string_view sql, std::string& msg);

} // namespace yorv::db
