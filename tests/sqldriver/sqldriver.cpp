// A stand-in external SQL driver ("yorvsqldrv.dll"): every entry point the runtime requires, over
// a fixed two-row table, answering with texts that show which entry ran. A query ending in
// "rowid=N" gives row N alone; the search-and-fill and clean-up entries record what they were
// given, which TestDriverCalls reports. Built a second time
// without YSQLGetVersion (YORV_DRIVER_NO_VERSION) to test the loader's missing-entry message.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Row {
  const char* id;
  const char* name;
};
constexpr Row kRows[] = {{"1", "one"}, {"2", "two"}};
constexpr const char* kNames[] = {"id", "name"};
constexpr int kRowCount = 2, kCols = 2, kSets = 10;

int gRow[kSets] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}; // -1: closed; gEnd: at the end
int gEnd[kSets];
bool gStarted[kSets];
std::string gCalls; // the search entries' arguments and the queries opened, one per line

// The search's result arrays, freed by the clean-up.
char* gIds[kRowCount];
char* gTexts[kRowCount];

void say(char* msg, int size, const char* what, const char* text) {
  if (msg && size > 0) std::snprintf(msg, (size_t)size, "%s%s", what, text ? text : "");
}
bool open(int rs) { return rs >= 0 && rs < kSets && gRow[rs] >= 0; }

} // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int YSQLAllocContext() { return 1; }
EXPORT int YSQLFreeContext() { return 1; }
EXPORT int YSQLOpenConnection() { return 1; }
EXPORT int YSQLCloseConnection() { return 1; }
EXPORT int IsConnectionValid() { return 1; }
EXPORT int YSQLRowsAffected(void*, int, int n, char* msg, int size) { return say(msg, size, "driver rows", nullptr), 40 + n; }
EXPORT int YSQLExecute(void*, int, int, const char* sql, char* msg, int size) { return say(msg, size, "driver exec: ", sql), 1; }
EXPORT int YSQLSetOptions(void*, int, int, const char* opt, char* msg, int size) {
  return say(msg, size, "driver option: ", opt), 1;
}
EXPORT int YSQLOpenRecSet(void*, int, int n, const char* sql, char* msg, int size) {
  if (n < 0 || n >= kSets) return say(msg, size, "driver: bad set", nullptr), -1;
  gRow[n] = 0;
  gEnd[n] = kRowCount;
  gStarted[n] = false;
  if (const char* at = std::strstr(sql, "rowid=")) {
    const int id = std::atoi(at + 6);
    const bool known = id >= 1 && id <= kRowCount;
    gRow[n] = known ? id - 1 : kRowCount;
    gEnd[n] = known ? id : kRowCount;
    gCalls += std::string("open ") + sql + "\n";
  }
  return n;
}
EXPORT int YSQLBulkCopy(void*, int, int, const char* table, const char*, char, char* msg, int size) {
  return say(msg, size, "driver bulk: ", table), 1;
}
EXPORT int YSQLCloseRecSet(void*, int rs) {
  if (rs >= 0 && rs < kSets) gRow[rs] = -1;
  return 1;
}
EXPORT int YSQLFetch(void*, int rs) {
  if (!open(rs)) return 0;
  if (gStarted[rs] && gRow[rs] < gEnd[rs]) ++gRow[rs];
  gStarted[rs] = true;
  return gRow[rs] < gEnd[rs] ? 1 : 0;
}
EXPORT int YSQLIsEOF(void*, int rs) { return !open(rs) || !gStarted[rs] || gRow[rs] >= gEnd[rs]; }
EXPORT int IsRecsetValid(void*, int rs) { return open(rs); }
EXPORT int YSQLIsRecsetOpen(void*, int rs) { return open(rs); }
EXPORT int YSQLRSFldCount(void*, int rs) { return open(rs) ? kCols : 0; }
EXPORT int YSQLRSFldType(void*, int rs, int col, int) { return open(rs) && col == 0 ? 1 : 3; }
EXPORT const char* YSQLRSFldName(void*, int rs, int col) { return open(rs) && col >= 0 && col < kCols ? kNames[col] : ""; }
EXPORT const char* YSQLRSFldValue(void*, int rs, int col) {
  if (!open(rs) || !gStarted[rs] || gRow[rs] >= gEnd[rs] || col < 0 || col >= kCols) return "";
  return col == 0 ? kRows[gRow[rs]].id : kRows[gRow[rs]].name;
}
// The rows whose name begins with search, at most maxRows: row ids and names.
EXPORT int YSQLSearchAndFillRecset(void*, int conn, int n, const char* table, const char* index, const char* search,
                                   int maxRows, char*** ids, char*** texts) {
  char line[512];
  std::snprintf(line, sizeof line, "search %d %d %s %s [%s] %d\n", conn, n, table, index, search, maxRows);
  gCalls += line;
  int count = 0;
  for (int k = 0; k < kRowCount && count < maxRows; ++k)
    if (std::strncmp(kRows[k].name, search, std::strlen(search)) == 0) {
      gIds[count] = strdup(kRows[k].id);
      gTexts[count] = strdup(kRows[k].name);
      ++count;
    }
  *ids = gIds;
  *texts = gTexts;
  return count;
}
EXPORT int YSQLCleanupSearchRecset(void*, int conn, int n, char** ids, char** texts, int count) {
  char line[128];
  std::snprintf(line, sizeof line, "cleanup %d %d %d %d\n", conn, n, ids == gIds && texts == gTexts, count);
  gCalls += line;
  for (int k = 0; k < count && k < kRowCount; ++k) {
    std::free(ids[k]);
    std::free(texts[k]);
    ids[k] = texts[k] = nullptr;
  }
  return 1;
}
// Not a driver entry: what the search entries and the row queries were given since the last call.
EXPORT const char* TestDriverCalls() {
  static std::string last;
  last = gCalls;
  gCalls.clear();
  return last.c_str();
}
EXPORT int YSQLGetFieldValue() { return 0; }
#ifndef YORV_DRIVER_NO_VERSION
EXPORT int YSQLGetVersion(void*, int, int, char* buf, int size) { return say(buf, size, "TESTDRV 1.0", nullptr), 1; }
#endif
