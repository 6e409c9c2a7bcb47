// A stand-in external SQL driver ("yorvsqldrv.dll"): every entry point the runtime requires, over
// a fixed two-row table, answering with texts that show which entry ran. Built a second time
// without YSQLGetVersion (YORV_DRIVER_NO_VERSION) to test the loader's missing-entry message.
#include <cstdio>
#include <cstring>

namespace {

struct Row {
  const char* id;
  const char* name;
};
constexpr Row kRows[] = {{"1", "one"}, {"2", "two"}};
constexpr const char* kNames[] = {"id", "name"};
constexpr int kRowCount = 2, kCols = 2, kSets = 10;

int gRow[kSets] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1}; // -1: closed; kRowCount: at the end
bool gStarted[kSets];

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
EXPORT int YSQLOpenRecSet(void*, int, int n, const char*, char* msg, int size) {
  if (n < 0 || n >= kSets) return say(msg, size, "driver: bad set", nullptr), -1;
  gRow[n] = 0;
  gStarted[n] = false;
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
  if (gStarted[rs] && gRow[rs] < kRowCount) ++gRow[rs];
  gStarted[rs] = true;
  return gRow[rs] < kRowCount ? 1 : 0;
}
EXPORT int YSQLIsEOF(void*, int rs) { return !open(rs) || !gStarted[rs] || gRow[rs] >= kRowCount; }
EXPORT int IsRecsetValid(void*, int rs) { return open(rs); }
EXPORT int YSQLIsRecsetOpen(void*, int rs) { return open(rs); }
EXPORT int YSQLRSFldCount(void*, int rs) { return open(rs) ? kCols : 0; }
EXPORT int YSQLRSFldType(void*, int rs, int col, int) { return open(rs) && col == 0 ? 1 : 3; }
EXPORT const char* YSQLRSFldName(void*, int rs, int col) { return open(rs) && col >= 0 && col < kCols ? kNames[col] : ""; }
EXPORT const char* YSQLRSFldValue(void*, int rs, int col) {
  if (!open(rs) || !gStarted[rs] || gRow[rs] >= kRowCount || col < 0 || col >= kCols) return "";
  return col == 0 ? kRows[gRow[rs]].id : kRows[gRow[rs]].name;
}
EXPORT int YSQLSearchAndFillRecset() { return 0; }
EXPORT int YSQLCleanupSearchRecset() { return 1; }
EXPORT int YSQLGetFieldValue() { return 0; }
#ifndef YORV_DRIVER_NO_VERSION
EXPORT int YSQLGetVersion(void*, int, int, char* buf, int size) { return say(buf, size, "TESTDRV 1.0", nullptr), 1; }
#endif
