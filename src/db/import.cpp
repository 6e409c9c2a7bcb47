// The "copy" import (see import.h).
#include "db/import.h"

#include <cctype>
#include <cstring>

#include "db/execute.h"
#include "platform/file.h"

namespace yorv::db {

namespace {

constexpr size_t kReadChunk = 64 * 1024;

// Owns a sqlite3_mprintf result and frees it when the scope ends; sqlite3_free accepts null, so a
// failed mprintf needs no special case.
struct SqliteText {
  char* text;
  ~SqliteText() { sqlite3_free(text); }
};

std::string printfError(sqlite3* db) { return std::string("Error: ") + sqlite3_errmsg(db) + "\n"; }

void run(Workspace& ws, const char* sql) { sqlite3_exec(ws.db.get(), sql, nullptr, nullptr, nullptr); }

std::string_view skipBlanks(std::string_view s) {
  while (!s.empty() && std::isspace((unsigned char)s.front())) s.remove_prefix(1);
  return s;
}

// The next blank-separated word of s, taken off s.
std::string_view word(std::string_view& s) {
  // When only blanks remain, the word is empty and s is left empty.
  s = skipBlanks(s);
  size_t n = 0;
  while (n < s.size() && !std::isspace((unsigned char)s[n])) ++n;
  std::string_view w = s.substr(0, n);
  s.remove_prefix(n);
  return w;
}

// The table name: a word, or the text between [ and ], at most kImportTableMax characters.
std::string tableName(std::string_view& s) {
  s = skipBlanks(s);
  std::string_view name;
  // "[my table] from 'a.txt'" gives "my table"; a '[' with no ']' takes the rest of the text as
  // the name, and a longer name is cut to kImportTableMax characters.
  if (!s.empty() && s[0] == '[') {
    size_t close = s.find(']');
    name = s.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    s.remove_prefix(close == std::string_view::npos ? s.size() : close + 1);
  } else {
    name = word(s);
  }
  return std::string(name.substr(0, kImportTableMax));
}

// The file name: the text between single quotes, or a word.
std::string fileName(std::string_view s) {
  s = skipBlanks(s);
  // A quote with no closing quote takes the rest of the text, so 'a b.txt keeps its blank.
  if (!s.empty() && s[0] == '\'') {
    s.remove_prefix(1);
    return std::string(s.substr(0, s.find('\'')));
  }
  return std::string(word(s));
}

// One line inserted: fields bound, stepped (with the busy retries) and reset. An empty message
// when it went in.
void insertLine(Workspace& ws, sqlite3_stmt* insert, int n, const LineReader& in, std::string_view file,
                std::vector<std::string_view>& fields, std::string& msg) {
  // A NUL byte would cut the bound text short in SQLite, so the line is refused before it is
  // split.
  if (std::memchr(in.line.data(), 0, in.line.size())) {
    msg = "Error:" + std::string(file) + " line " + std::to_string(in.number) + ": NUL character in data\n";
    return;
  }
  SplitFields(in.line, fields);
  // The field count must equal the table's column count: "a\tb" into a three-column table gives "
  // line N: expected 3 columns of data but found 2".
  if ((int)fields.size() != n) {
    char buf[128];
    std::snprintf(buf, sizeof buf, " line %d: expected %d columns of data but found %d\n", in.number, n, (int)fields.size());
    msg = "Error:" + std::string(file) + buf;
    return;
  }
  // SQLITE_STATIC binds without copying: the views point into in.line, which NextLine does not
  // touch again until after the step and reset below.
  for (int k = 0; k < n; ++k)
    sqlite3_bind_text(insert, k + 1, fields[(size_t)k].data(), (int)fields[(size_t)k].size(), SQLITE_STATIC);
  // The step's result is not examined here, because sqlite3_reset returns the error of a failed
  // step (a constraint failure, say), and that is where it is turned into the message.
  RetryBusy(ws, [&] { return sqlite3_step(insert); });
  if (sqlite3_reset(insert) != SQLITE_OK) msg = printfError(ws.db.get());
}

} // namespace

// Appends bytes up to the next LF from buffered, refilling buffered in kReadChunk pieces once it
// is used up; a last line without an LF is still returned once the source reports its end.
LineRead NextLine(LineReader& r) {
  r.line.clear();
  for (;;) {
    const char* at = r.buffered.data() + r.pos;
    size_t left = r.buffered.size() - r.pos;
    const char* lf = (const char*)std::memchr(at, '\n', left);
    size_t take = lf ? (size_t)(lf - at) : left;
    // The limit is checked before the append, so memory never grows past kImportLineMax. number is
    // not raised on this path, which is why ImportLines reports number + 1.
    if (r.line.size() + take > kImportLineMax) return LineRead::kTooLong;
    r.line.append(at, take);
    r.pos += lf ? take + 1 : take;
    // Stops at an LF. At the end, leftover text such as "x" (no LF) is returned as a line; if
    // nothing is left, the next check gives kEnd.
    if (lf || (r.end && !r.line.empty())) break;
    if (r.end) return LineRead::kEnd;
    r.buffered.resize(kReadChunk);
    long got = r.read(r.buffered.data(), kReadChunk);
    if (got < 0) return LineRead::kError;
    r.buffered.resize((size_t)got);
    r.pos = 0;
    // Only a read of zero bytes marks the end; a short read just means another pass.
    r.end = got == 0;
  }
  ++r.number;
  // Everything from the first CR on is dropped. This removes the CR of a CRLF ending, and also the
  // text after a lone CR inside a line.
  if (size_t cr = r.line.find('\r'); cr != std::string::npos) r.line.resize(cr);
  return LineRead::kLine;
}

// There is always one field more than there are tabs. An empty line gives one empty field, so it
// imports into a one-column table but fails the count check for wider ones.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  for (;;) {
    size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return;
    line.remove_prefix(tab + 1);
  }
}

bool PrepareImport(Workspace& ws, std::string_view table, ImportTarget& target, std::string& msg) {
  msg.clear();
  sqlite3* db = ws.db.get();
  std::string name(table);
  // %q doubles any single quote in the table name, so the name cannot end the quoted literal
  // early.
  SqliteText select{sqlite3_mprintf("SELECT * FROM '%q'", name.c_str())};
  sqlite3_stmt* raw = nullptr;
  if (!select.text || sqlite3_prepare_v2(db, select.text, -1, &raw, nullptr) != SQLITE_OK) return msg = printfError(db), false;
  target.columns = sqlite3_column_count(raw);
  sqlite3_finalize(raw);
  // A zero column count returns false with msg still empty, which the header documents.
  if (target.columns == 0) return false;
  // The text becomes the format string of the next sqlite3_mprintf, so %q is its only conversion
  // and the table name is quoted the same way as in the SELECT.
  std::string values = "INSERT INTO '%q' VALUES(?";
  for (int k = 1; k < target.columns; ++k) values += ",?";
  values += ")";
  SqliteText insert{sqlite3_mprintf(values.c_str(), name.c_str())};
  if (!insert.text || sqlite3_prepare_v2(db, insert.text, -1, &raw, nullptr) != SQLITE_OK) return msg = printfError(db), false;
  target.insert.reset(raw);
  return true;
}

// BEGIN makes every insert part of one transaction, so the first bad line's ROLLBACK also undoes
// the lines inserted before it.
int ImportLines(Workspace& ws, ImportTarget& target, std::string_view file, LineReader& in, std::string& msg) {
  msg.clear();
  run(ws, "BEGIN");
  std::vector<std::string_view> fields;
  for (;;) {
    LineRead got = NextLine(in);
    if (got == LineRead::kEnd) break;
    if (got == LineRead::kTooLong)
      msg = "Error:" + std::string(file) + " line " + std::to_string(in.number + 1) + ": line longer than " +
            std::to_string(kImportLineMax) + " bytes\n";
    else if (got == LineRead::kError)
      msg = "Error:" + std::string(file) + " line " + std::to_string(in.number + 1) + ": read failed\n";
    else
      insertLine(ws, target.insert.get(), target.columns, in, file, fields, msg);
    if (!msg.empty()) {
      // The statement is reset before ROLLBACK so it is no longer in the middle of a step when the
      // transaction ends.
      sqlite3_reset(target.insert.get());
      run(ws, "ROLLBACK");
      return 0;
    }
  }
  sqlite3_reset(target.insert.get());
  run(ws, "COMMIT");
  // Every non-empty message has already returned above, so this returns 1.
  return msg.empty() ? 1 : 0;
}

int ImportCommand(Workspace& ws, std::string_view sql, std::string& msg) {
  msg.clear();
  std::string_view rest = sql.substr(4); // "copy"
  // "copy [t 1] from 'a b.txt'" gives table "t 1", then the next word is skipped, then file "a
  // b.txt".
  std::string table = tableName(rest);
  // The word is discarded whatever it is; it is not checked to be "from".
  word(rest); // "from"
  std::string file = fileName(rest);
  ImportTarget target;
  if (!PrepareImport(ws, table, target, msg)) return 0;
  platform::File f = platform::FileOpen(platform::DevicePath(file), platform::kFileRead);
  if (!f.IsOpen()) return msg = "cannot open file: " + file + "\n", 0;
  LineReader in;
  // The reader captures f by reference; `in` lives only inside this call, so f outlives every
  // read.
  in.read = [&f](char* buf, size_t n) { return f.Read(buf, n); };
  return ImportLines(ws, target, file, in, msg);
}

} // namespace yorv::db
