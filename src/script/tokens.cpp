// GetToken and its helpers: character classes, coded units, string literals with escapes, numbers
// with the 0x / 0b prefixes, names with brackets and computed {...} parts, position markers.
// Every script buffer ends in kBufferPadding zero bytes, so a unit that starts inside the text
// (at most 6 + 255 bytes long) never reads outside the buffer, and a NUL ends every scan.
#include "script/tokens.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/context.h"
#include "script/errors.h"
#include "script/code.h"
#include "script/expr.h"
#include "script/value.h"

namespace yorv::script {

namespace {

constexpr const std::array<uint8_t, 256>& kClasses = kCharClass;

using Byte = unsigned char;

inline int hexValue(Byte ch) {
  if (ch <= '9') return ch - '0';
  return (ch | 0x20) - 'a' + 10;
}

inline const Byte* skipBlanks(const Byte* p) { return (const Byte*)SkipBlanks((const char*)p); }

void setText(TokenState& t, const char* s, size_t n) {
  std::memcpy(t.text, s, n);
  t.text[n] = 0;
  t.len = (int32_t)n;
}

// The text of a number or name, cut at kNameMax characters (error 68 when it is longer).
void setNameText(InterpState& st, const char* s, size_t n) {
  if (n > (size_t)kNameMax) {
    RaiseError(st, kErrLiteralTooLong);
    n = kNameMax;
  }
  setText(st.tok, s, n);
}

// A string literal from the opening quote at p. Escapes: \r \n \t, \xHH, any other character
// stands for itself. The text is cut at kLiteralMax characters (overflow reported); an unclosed
// literal ends at the end of the text. Returns the position after the closing quote.
const Byte* readLiteral(const Byte* p, char* out, int32_t& n, bool& overflow) {
  ++p;
  n = 0;
  overflow = false;
  for (Byte ch; (ch = *p) != 0 && ch != '"';) {
    if (ch == '\\') {
      Byte e = p[1];
      if (e == 0) {
        ++p;
        break;
      }
      p += 2;
      switch (e) {
        case 'r': ch = '\r'; break;
        case 'n': ch = '\n'; break;
        case 't': ch = '\t'; break;
        case 'x':
          if (kClasses[p[0]] & kChHexDigit) {
            int v = hexValue(*p++);
            if (kClasses[p[0]] & kChHexDigit) v = v * 16 + hexValue(*p++);
            ch = (Byte)v;
          } else {
            ch = 'x';
          }
          break;
        default: ch = e; break;
      }
    } else {
      ++p;
    }
    if (n < kLiteralMax) out[n++] = (char)ch;
    else overflow = true;
  }
  out[n] = 0;
  if (*p == '"') ++p;
  return p;
}

// Past a string literal (blanks first) without reading it: where readLiteral would end.
const Byte* skipLiteral(const Byte* p) {
  p = skipBlanks(p);
  if (*p != '"') return p;
  for (++p; *p && *p != '"'; ++p)
    if (*p == '\\' && *++p == 0) break;
  return *p == '"' ? p + 1 : p;
}

// Reads a position marker's string operand (at p) into the position text.
const Byte* readPosition(InterpState& st, const Byte* p) {
  TokenState& t = st.tok;
  t.positionAt = nullptr;
  p = skipBlanks(p);
  if (*p != '"') return p;
  char text[kLiteralMax + 1];
  int32_t n = 0;
  bool overflow = false;
  p = readLiteral(p, text, n, overflow);
  size_t keep = std::min<size_t>((size_t)n, kPositionTextMax);
  std::memcpy(t.position, text, keep);
  t.position[keep] = 0;
  return p;
}

} // namespace

void NoteMarker(InterpState& st, const char* at) {
  bool hook = st.tok.scanMode == ScanMode::kExecuting && st.lineHook;
  if (!hook && st.tok.at.base == st.script.text) {
    st.tok.positionAt = at;
    return;
  }
  readPosition(st, (const Byte*)at);
  if (hook) st.lineHook(Host(st), st.tok.position);
}

namespace {

// A position marker read from the text: noted, and the program pointer moved past it.
const Byte* positionMarker(InterpState& st, const Byte* p) {
  NoteMarker(st, (const char*)p);
  return skipLiteral(p);
}

// 0x / 0b literal after its prefix: hex digits are collected (either case) and converted in the
// base up to the first digit that is not one of it, saturating at 32 bits like strtoul.
const Byte* radixLiteral(InterpState& st, const Byte* p, int base) {
  uint64_t v = 0;
  bool stopped = false;
  int count = 0;
  for (; kClasses[*p] & kChHexDigit; ++p) {
    if (++count > kNameMax) {
      RaiseError(st, kErrLiteralTooLong);
      continue;
    }
    int d = hexValue(*p);
    if (stopped || d >= base) {
      stopped = true;
      continue;
    }
    v = v * (uint64_t)base + (uint64_t)d;
    if (v > 0xFFFFFFFFu) v = 0xFFFFFFFFu;
  }
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%d", (int32_t)(uint32_t)v);
  setText(st.tok, buf, (size_t)n);
  return p;
}

// A coded unit (first byte >= 0x80) that holds a keyword: 0x80-0x9F, and 0xC0-0xDF with a stored
// operand; the others are names. Its keyword id is in the low nibble and the next byte.
bool keywordUnit(Byte b) { return b < 0xA0 || (b >= 0xC0 && b < 0xE0); }
int unitKeywordId(const Byte* p) { return ((p[0] & 0x0F) << 8) | p[1]; }

// The units [p, end) as their text: a coded keyword as its name, a name unit as the name that
// follows its header, a position marker as nothing. Units are whole within the range.
void appendAsText(std::string& out, const Byte* p, const Byte* end) {
  while (p < end) {
    Byte b = *p;
    if (b < 0x80) {
      out += (char)b;
    } else if (keywordUnit(b)) {
      int id = unitKeywordId(p);
      if (const KeywordRow* row = id != kIdDbgCmd && id <= kKeywordIdMax ? KeywordById(id) : nullptr) out += row->name;
    }
    p += UnitLength(b);
  }
}

// Completes a computed name ({expr}rest or #{expr}rest): the text up to the next '}' is
// evaluated as a string expression, and the characters after '}' up to a terminator follow it.
const Byte* computedName(InterpState& st, const Byte* p, bool hash) {
  const Byte* q = p;
  while (*q && *q != '}') q += UnitLength(*q);
  if (*q != '}') {
    RaiseError(st, kErrCloseBraceExpected);
    return q;
  }
  std::string inner((const char*)p, (size_t)(q - p));
  inner.append(kBufferPadding, '\0');
  const Byte* after = q + 1;
  const Byte* tailEnd = after;
  while (!(kClasses[*tailEnd] & kChTerminator)) tailEnd += UnitLength(*tailEnd);

  Value name;
  int ok;
  {
    ReaderGuard reader(st.tok);
    reader.Enter(inner.data(), (int32_t)(q - p), st.tok.keywordsOff);
    ok = EvalString(st, name);
  }
  if (!ok) return tailEnd;

  std::string full = hash ? "#" : "";
  full += name.str();
  appendAsText(full, after, tailEnd);
  if (full.size() > (size_t)kNameMax) {
    RaiseError(st, kErrLiteralTooLong);
    full.resize(kNameMax);
  }
  setText(st.tok, full.data(), full.size());
  if (full.empty() || (hash && full.size() == 1)) RaiseError(st, kErrFunctionsAssigned); // error 74
  return tailEnd;
}

// Classifies a finished name: label, keyword (unless keywords are off) or variable.
// Returns false when it was a position marker and reading must go on.
bool classifyName(InterpState& st, bool computed) {
  TokenState& t = st.tok;
  if (t.text[0] == '`') {
    t.type = kTokLabel;
    return true;
  }
  if (!t.keywordsOff && !computed) {
    if (const KeywordRow* row = LookupKeywordRow(std::string_view(t.text, t.len))) {
      t.type = kTokCommand;
      t.id = row->id;
      t.row = row;
      return t.id != kIdDbgCmd;
    }
  }
  t.type = (t.len > 0 && t.text[t.len - 1] == '$') ? kTokStrVar : kTokVariable;
  return true;
}

// Decodes a coded unit at p (first byte >= 0x80). Returns the position after it, or null when
// it was a position marker (p is then advanced through *next).
const Byte* codedUnit(InterpState& st, const Byte* p, bool& marker) {
  TokenState& t = st.tok;
  Byte b = *p;
  marker = false;
  if (keywordUnit(b)) {
    int id = unitKeywordId(p);
    if (b >= 0xC0) {
      t.operand = ReadBE32(p + 2);
      p += 6;
    } else {
      p += 2;
    }
    if (id == kIdDbgCmd) {
      marker = true;
      return p;
    }
    const KeywordRow* row = id <= kKeywordIdMax ? KeywordById(id) : nullptr;
    if (!row) {
      RaiseError(st, kErrInvalidCommand);
      t.type = kTokFinished;
      t.id = kIdEndOfText;
      return p;
    }
    t.type = kTokCommand;
    t.id = id;
    t.row = row;
    t.text[0] = 1;
    t.text[1] = 0;
    t.len = 1;
    return p;
  }
  int n = p[1];
  t.operand = ReadBE32(p + 2);
  setText(t, (const char*)p + 6, (size_t)n);
  t.len = (int32_t)std::strlen(t.text); // a NUL inside ends the name
  if (t.len == 0) { // a name token without a name
    RaiseError(st, kErrSyntax);
    t.type = kTokFinished;
    t.id = kIdEndOfText;
    return p + 6 + n;
  }
  int low = b & 0x0F;
  t.type = (low == 5 || low == 6) ? kTokStrVar : kTokVariable;
  if (t.text[0] == '`') t.type = kTokLabel;
  return skipBlanks(p + 6 + n);
}

} // namespace

uint32_t NameHash(std::string_view name) {
  uint32_t h = 0;
  for (unsigned char ch : name) {
    if (ch >= 'A' && ch <= 'Z') ch += 32;
    h = (h + ch) * 597485621u;
  }
  return h;
}

namespace {

constexpr size_t kCachedTextCopy = 16;
// The text of a coded keyword, padded for the fixed-size copy of cached tokens.
alignas(16) const char kCodedKeywordText[kCachedTextCopy] = "\x01";


// The full read: everything that is not a re-read or a cache hit.
[[gnu::noinline]] int readToken(InterpState& st, bool cacheable) {
  TokenState& t = st.tok;
  const char* from = t.at.prog;
  t.id = 0;
  t.row = nullptr;
  t.operand = -1;
  t.valid = false;
  const char* textAt = nullptr; // where the token text lies in the buffer, when it does
  const char* markerAt = nullptr; // the literal of a position marker read before the token

  const Byte* p = (const Byte*)from;
  for (;;) {
    p = skipBlanks(p);
    t.start = (const char*)p;
    Byte ch = *p;
    uint8_t cls = kClasses[ch];

    if (ch >= 0x80) {
      bool marker = false;
      p = codedUnit(st, p, marker);
      if (marker) {
        markerAt = (const char*)p;
        p = positionMarker(st, p);
        continue;
      }
      textAt = t.type == kTokCommand ? kCodedKeywordText : t.start + 6;
      break;
    }
    if (ch == 0) {
      t.type = kTokFinished;
      t.id = kIdEndOfText;
      t.text[0] = 0;
      t.len = 0;
      textAt = t.start;
      break;
    }
    if (ch == '\n' || ch == '\r' || ch == ':' || ch == ';') {
      t.type = kTokEol;
      setText(t, (const char*)p++, 1);
      textAt = t.start;
      break;
    }
    if (ch == '\'') {
      while (*p && *p != '\n') p += UnitLength(*p);
      if (*p == '\n') ++p;
      t.type = kTokEol;
      setText(t, "'", 1);
      textAt = t.start;
      break;
    }
    if (cls & kChOperator) {
      t.type = kTokDelimiter;
      setText(t, (const char*)p++, 1);
      textAt = t.start;
      break;
    }
    if (ch == '"') {
      bool overflow = false;
      p = readLiteral(p, t.text, t.len, overflow);
      t.type = kTokQuote;
      if (overflow) RaiseError(st, kErrLiteralTooLong);
      break;
    }
    if (cls & kChDigit) {
      t.type = kTokNumber;
      if (ch == '0' && (p[1] == 'x' || p[1] == 'b')) {
        p = radixLiteral(st, p + 2, p[1] == 'x' ? 16 : 2);
        break;
      }
      const Byte* s = p;
      while (!(kClasses[*p] & (kChTerminator | kChOperator)) && *p < 0x80) ++p;
      setNameText(st, (const char*)s, (size_t)(p - s));
      textAt = t.start;
      break;
    }
    if (cls & kChNameStart) {
      const Byte* s = p;
      bool bracket = false;
      for (;; ++p) {
        Byte d = *p;
        if (bracket) {
          if (d == 0) break;
          if (d == ']') bracket = false;
          continue;
        }
        if (d == '{') {
          ++p;
          break;
        }
        if ((kClasses[d] & (kChTerminator | kChOperator)) || d >= 0x80) break;
        if (d == '[') bracket = true;
      }
      setNameText(st, (const char*)s, (size_t)(p - s));
      textAt = t.start;
      bool computed = false;
      if ((t.text[0] == '{' || (t.text[0] == '#' && t.text[1] == '{')) && t.text[t.len - 1] == '{') {
        textAt = nullptr; // what it reads depends on the scan mode: never kept
        if (st.compiling) st.compileFailed = true; // evaluated when read: compiled code cannot hold it
        if (t.scanMode == ScanMode::kExecuting) {
          const char* nameStart = t.start;
          p = computedName(st, p, t.text[0] == '#');
          t.start = nameStart; // the evaluation inside read tokens of a buffer that is gone now
          t.operand = -1;
          computed = true;
        }
      }
      p = skipBlanks(p);
      if (!classifyName(st, computed)) { // a plain-text position marker
        markerAt = (const char*)p;
        p = positionMarker(st, p);
        t.id = 0;
        t.row = nullptr;
        continue;
      }
      if (computed) {
        t.at.prog = (const char*)p;
        t.end = t.at.prog;
        return t.type; // not cached: re-reading evaluates again
      }
      break;
    }
    RaiseError(st, kErrSyntax);
    t.type = kTokFinished;
    t.id = kIdEndOfText;
    break;
  }
  t.at.prog = (const char*)p;
  t.end = t.at.prog;
  t.valid = st.error.number == 0 && !st.compileFailed; // a read that raised an error is never kept
  if (cacheable && textAt && t.valid) {
    size_t slot = CacheIndex(from);
    TokenCacheEntry& e = st.tokens.entries[slot];
    if (!e.at) st.tokens.used.push_back((uint16_t)slot);
    e = TokenCacheEntry{from, textAt, static_cast<const TokenInfo&>(t)};
    e.marker = markerAt;
    t.cached = &e;
  }
  return t.type;
}

} // namespace

int GetToken(InterpState& st) {
  if (ReadingStopped(st)) return kTokNone;
  TokenState& t = st.tok;
  t.lastText = nullptr;
  // A put-back token is read again from its fields: only computed names depend on the scan mode,
  // and they are never kept valid.
  if (t.valid && t.at.prog == t.start) {
    t.at.prog = t.end;
    return t.type;
  }
  const char* at = t.at.prog;
  bool cacheable = t.at.base == st.script.text; // the cache exists while a script is loaded
  if (cacheable) {
    TokenCacheEntry& e = CacheSlot(st.tokens, at);
    if (e.at == at) {
      static_cast<TokenInfo&>(t) = e.info;
      std::memcpy(t.text, e.text, kCachedTextCopy); // texts are padded: a fixed copy is cheaper
      int32_t len = e.info.len;
      if (len >= (int32_t)kCachedTextCopy) std::memcpy(t.text, e.text, (size_t)len);
      t.text[len] = 0;
      t.at.prog = e.info.end;
      t.cached = &e;
      t.valid = true;
      if (e.marker) NoteCachedMarker(st, e.marker);
      return e.info.type;
    }
  }
  t.cached = nullptr;
  return readToken(st, cacheable);
}

void PutBack(InterpState& st) { st.tok.at.prog = st.tok.start; }

void SkipLine(InterpState& st) {
  const Byte* p = (const Byte*)st.tok.at.prog;
  while (*p && *p != '\n') p += UnitLength(*p);
  if (*p == '\n') ++p;
  st.tok.at.prog = (const char*)p;
}

void InvalidateToken(InterpState& st) { st.tok.valid = false; }

const char* PositionText(InterpState& st) {
  TokenState& t = st.tok;
  if (t.positionAt) readPosition(st, (const Byte*)t.positionAt);
  return t.position;
}

void ForgetTokens(InterpState& st) {
  PositionText(st); // a marker not read yet lies in the text that goes now
  ForgetCode(st);
  TokenCache& tc = st.tokens;
  for (uint16_t i : tc.used) tc.entries[i].at = nullptr;
  tc.used.clear();
  st.tok.cached = nullptr;
  st.tok.valid = false;
}

} // namespace yorv::script
