// String and number built-ins. Positions are byte offsets; texts are byte strings, so nothing here
// looks at UTF-8 sequences (ucase$ and the trims leave bytes above 127 alone).
#include "builtins/strings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "builtins/hex.h"
#include "builtins/numfmt.h"
#include "host/context.h"
#include "platform/system.h"
#include "script/errors.h"

namespace yorv::builtins {

// The view covers the whole capacity rather than the text length. It points into t's buffer, so
// use it before t is resized or assigned again.
std::string_view BinaryBytes(script::InterpState& st, script::Text& t) {
  if (!script::MaterialiseText(st, t)) return {};
  return {t.data(), (size_t)t.cap};
}

int32_t FillBuffer(AppContext& c, script::Text& t, std::string_view bytes) {
  // An error is raised here only when none is pending, so an error already set by MaterialiseText
  // is kept.
  if (t.cap <= 0 || !script::MaterialiseText(c.interp, t)) {
    if (!c.interp.error.number) script::RaiseError(c.interp, script::kErrBounds);
    return 0;
  }
  size_t n = std::min(bytes.size(), (size_t)t.cap);
  char* buf = t.data();
  // Clearing cap + 1 bytes also clears the terminating byte. With cap 8 and 3 bytes given, 5 zeros
  // and the NUL follow the copy.
  std::memset(buf, 0, (size_t)t.cap + 1);
  std::memcpy(buf, bytes.data(), n);
  return (int32_t)n;
}

namespace {

constexpr int32_t kFtoaDefaultDecimals = 2;
constexpr int32_t kFtoaMaxDecimals = 12;
constexpr uint32_t kRandMul = 214013; // the C runtime's linear congruential generator
constexpr uint32_t kRandAdd = 2531011;

// Blanks of the trims: bytes 1..32. The handheld compared signed bytes and so also cut bytes
// 128..255; that breaks UTF-8 text at the edges, so only 1..32 count here.
bool blank(char ch) { return (unsigned char)ch >= 1 && (unsigned char)ch <= 32; }

// Only a..z change; bytes above 127 pass through unchanged.
char upper(char ch) { return ch >= 'a' && ch <= 'z' ? (char)(ch - 32) : ch; }

// Bytes 1, 2 or 4 of a getintstr/setintstr size argument.
int32_t intBytes(int32_t size) { return size == 1 || size == 2 ? size : 4; }

// offset .. offset + bytes must lie strictly below the capacity (the byte at cap is the NUL).
bool intFits(const script::Text& b, int32_t offset, int32_t bytes) {
  // The sum is taken in 64 bits so an offset near INT32_MAX cannot wrap. With cap 8 and 4 bytes,
  // offset 3 is accepted and offset 4 is refused.
  return offset >= 0 && (int64_t)offset + bytes < (int64_t)b.cap;
}

} // namespace

int32_t Len(std::string_view s) { return (int32_t)s.size(); }

int32_t Asc(std::string_view s) { return s.empty() ? 0 : (unsigned char)s[0]; }

std::string Chr(int32_t code) {
  // Only the low byte counts: 321 gives "A", and 256 gives "" because its low byte is 0.
  char ch = (char)(code & 0xFF);
  return ch ? std::string(1, ch) : std::string();
}

std::string_view Left(std::string_view s, int32_t n) {
  if (n <= 0 || (size_t)n >= s.size()) return s;
  return s.substr(0, (size_t)n);
}

std::string_view Right(std::string_view s, int32_t n) {
  if (n <= 0 || (size_t)n >= s.size()) return s;
  return s.substr(s.size() - (size_t)n);
}

std::string_view Mid(std::string_view s, int32_t start, int32_t count) {
  // A start outside the text falls back to 0 rather than giving "": Mid("hello", 9, 2) is "he".
  // substr clips the count to what is left after start.
  if (start < 0 || (size_t)start > s.size()) start = 0;
  size_t n = count < 0 || (size_t)count > s.size() ? s.size() : (size_t)count;
  return s.substr((size_t)start, n);
}

std::string MidB(std::string_view buffer, int32_t start, int32_t count) {
  if (start < 0 || (size_t)start > buffer.size()) start = 0;
  // With an 8-byte buffer, start 6 and count 5 leaves 2 bytes; a count of 0 or less also takes the
  // rest.
  size_t rest = buffer.size() - (size_t)start;
  size_t n = count <= 0 || (size_t)count >= rest ? rest : (size_t)count;
  return std::string(buffer.substr((size_t)start, n));
}

std::string LTrim(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string RTrim(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && blank(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

// The right side is trimmed first, and the left trim then works on that copy.
std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string UCase(std::string_view s) {
  std::string r(s);
  for (char& ch : r) ch = upper(ch);
  return r;
}

std::string LCase(std::string_view s) {
  std::string r(s);
  for (char& ch : r) ch = LowerAscii(ch);
  return r;
}

char LowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? (char)(ch + 32) : ch; }

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool StartsNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameNoCase(s.substr(0, prefix.size()), prefix);
}

std::string Space(int32_t n) { return n > 0 ? std::string((size_t)n, ' ') : std::string(); }

// from is absolute and rest starts there, so the offset found is added back to from.
// Find("abcabc", "bc", 2, 0, 0) searches "cabc", finds 2 and returns 4. With mode 1 the last match
// at or after start is returned.
int32_t Find(std::string_view text, std::string_view pattern, int32_t start, int32_t mode, int32_t reserved) {
  if (reserved) return -1;
  if (pattern.empty()) return mode == 1 ? (int32_t)text.size() : 0;
  size_t from = start < 0 ? 0 : std::min((size_t)start, text.size());
  std::string_view rest = text.substr(from);
  size_t at = mode == 1 ? rest.rfind(pattern) : rest.find(pattern);
  return at == std::string_view::npos ? -1 : (int32_t)(from + at);
}

int32_t CountOverlapping(std::string_view text, std::string_view from) {
  if (from.empty()) return 0;
  int32_t n = 0;
  // The search advances by one byte, so overlapping matches count.
  for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, at + 1)) ++n;
  return n;
}

size_t ReplacedLength(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return text.size();
  size_t n = 0;
  // Here the search advances by the pattern length, as ReplaceAll does. For "aaa", "aa" and "x", n
  // is 1, giving 3 - 2 + 1 = 2 ("xa").
  for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, at + from.size())) ++n;
  return text.size() - n * from.size() + n * to.size();
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to, int32_t reserved) {
  if (from.empty() || reserved) return std::string(text);
  std::string r;
  size_t pos = 0;
  // The search resumes after each match, so text inserted by `to` is never searched again.
  for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, pos)) {
    r.append(text.substr(pos, at - pos)).append(to);
    pos = at + from.size();
  }
  r.append(text.substr(pos));
  return r;
}

int32_t ReplaceVar(AppContext& c, script::Text& v, std::string_view from, std::string_view to, int32_t reserved) {
  if (from.empty() || reserved) return 0;
  std::string_view text = v.view();
  int32_t n = CountOverlapping(text, from);
  // The final length is checked before anything is built. The count returned is the overlapping
  // one, so "aaa" with "aa" returns 2 while one replacement is made.
  if (n == 0 || !script::TextFits(c.interp, ReplacedLength(text, from, to))) return 0;
  std::string r = ReplaceAll(text, from, to, 0);
  return script::AssignText(c.interp, v, r) ? n : 0;
}

int32_t Concat(AppContext& c, script::Text& v, std::string_view s) {
  size_t len = v.size();
  // A negative capacity counts as 0. The NUL written at len + s.size() is within the buffer's cap
  // + 1 bytes.
  if (len + s.size() > (size_t)std::max(v.cap, 0)) {
    script::RaiseError(c.interp, script::kErrBounds);
    return 0;
  }
  if (!script::MaterialiseText(c.interp, v)) return 0;
  char* p = v.data();
  std::memcpy(p + len, s.data(), s.size());
  p[len + s.size()] = 0;
  // The length stops at the first NUL in s, so appending "ab\0c" copies 4 bytes but adds 2 to the
  // length.
  v.SetLength(len + strnlen(s.data(), s.size()));
  return 1;
}

int32_t StrExpand(AppContext& c, script::Value& v, int32_t size) {
  if (size < 0) size = 0;
  // size + 1 is capped at INT32_MAX so the addition cannot overflow.
  int32_t want = size >= INT32_MAX ? INT32_MAX : size + 1;
  if (v.type == script::kTypeString) {
    if (size > 0 && want > v.text.cap && !script::ResizeText(c.interp, v.text, want)) return 0;
    return v.text.cap;
  }
  if (v.type == script::kTypeStringArray) {
    if (size == 0 || !v.elems) return 0;
    // The total for all elements is checked before any element is grown.
    if ((uint64_t)v.elems->strings.size() * (uint64_t)want > c.interp.maxArrayBytes) { // every element may fill up
      script::RaiseError(c.interp, script::kErrNoMemory);
      return 0;
    }
    for (script::Text& t : v.elems->strings)
      if (t.cap < want && !script::ResizeText(c.interp, t, want)) return 0;
    return want;
  }
  script::RaiseError(c.interp, script::kErrStringExpected);
  return 0;
}

int32_t GetIntStr(const script::Text& b, int32_t offset, int32_t size, int32_t bigEndian) {
  int32_t n = intBytes(size);
  if (!intFits(b, offset, n)) return 0;
  if (!b.buf) return 0; // a buffer never written holds zeros
  const unsigned char* p = (const unsigned char*)b.c_str() + offset;
  uint32_t v = 0;
  // bigEndian reverses the byte order. The bytes 12 34 with size 2 read as 0x3412, or 0x1234 with
  // bigEndian.
  for (int32_t i = 0; i < n; ++i) v |= (uint32_t)p[bigEndian ? n - 1 - i : i] << (8 * i);
  return (int32_t)v; // 1 and 2 bytes stay unsigned; 4 bytes are read as signed
}

int32_t SetIntStr(AppContext& c, script::Text& b, int32_t offset, int32_t value, int32_t size) {
  // Offset -1 continues where the last setintstr ended. After offset 0 with size 2, the next -1
  // write starts at byte 2.
  if (offset == -1) offset = c.builtins.intStrPos;
  int32_t n = intBytes(size);
  if (!intFits(b, offset, n) || !script::MaterialiseText(c.interp, b)) return 0;
  unsigned char* p = (unsigned char*)b.data() + offset;
  // Bytes are always written low byte first; there is no order argument here.
  for (int32_t i = 0; i < n; ++i) p[i] = (unsigned char)((uint32_t)value >> (8 * i));
  c.builtins.intStrPos = offset + n;
  return 1;
}

int32_t StrToInt(std::string_view s) {
  // Hex digits are read up to the first non-hex character and wrap in 32 bits, so "&hFFFFFFFF"
  // gives -1.
  if (s.size() >= 2 && ((s[0] == '&' && LowerAscii(s[1]) == 'h') || (s[0] == '0' && LowerAscii(s[1]) == 'x'))) {
    uint32_t v = 0;
    for (size_t i = 2; i < s.size() && HexDigit(s[i]) >= 0; ++i) v = v * 16 + (uint32_t)HexDigit(s[i]);
    return (int32_t)v;
  }
  if (s.size() >= 2 && s[0] == '&' && LowerAscii(s[1]) == 'b') {
    uint32_t v = 0;
    // Every character other than '1' counts as a 0 digit and does not stop the loop: "&b1x1" gives
    // 5.
    for (size_t i = 2; i < s.size(); ++i) v = v * 2 + (s[i] == '1' ? 1 : 0);
    return (int32_t)v;
  }
  return script::ParseInt(std::string(s).c_str());
}

int32_t IntPart(double x) { return script::TruncToInt(x); }

std::string Ftoa(const AppContext& c, double x, int32_t decimals) {
  // For 3 decimals, snprintf builds the format "%.3f".
  if (decimals <= 0 || decimals > kFtoaMaxDecimals) decimals = kFtoaDefaultDecimals;
  char fmt[16];
  std::snprintf(fmt, sizeof fmt, "%%.%df", decimals);
  return FormatReal(c, fmt, x);
}

int32_t Rand(AppContext& c) {
  c.randomSeed = c.randomSeed * kRandMul + kRandAdd;
  // Bits 16 to 30 of the new seed give the result in 0..32767.
  return (int32_t)((c.randomSeed >> 16) & 0x7FFF);
}

int32_t GetTicks(AppContext&) { return (int32_t)platform::TickCount(); }

int32_t SleepBuiltin(AppContext&, int32_t ms) {
  // Zero or negative times return at once, still giving 1.
  if (ms > 0) platform::SleepMs((uint32_t)ms);
  return 1;
}

} // namespace yorv::builtins
