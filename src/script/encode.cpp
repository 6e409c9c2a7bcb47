// The encoder's reading and writing of the text. Reading: the label scan and then the tokeniser
// run over the source in ScanMode::kSkipping, with keywords recognised and the room of a script file;
// every block keyword's target is what ScanForward finds from it. Writing: keywords become their
// codes (6 bytes with the target where the interpreter follows one), names become name units,
// literals are written again with escapes (so no byte of 0x80 or above stands outside a unit),
// comments are dropped, and a position marker starts every line that holds a statement.
#include "script/encode.h"

#include <algorithm>
#include <cstdio>

#include "script/encode_parts.h"
#include "script/errors.h"
#include "script/interp.h"
#include "script/keywords.h"
#include "script/scan.h"
#include "script/source.h"
#include "script/state.h"
#include "script/tokens.h"

namespace yorv::script {

using namespace encoding;

namespace {

bool isRoutineKeyword(int id) {
  return id == kIdSub || id == kIdFunction || id == kIdFunctionI || id == kIdFunctionF || id == kIdFunctionS;
}

// The scan a keyword's stored target replaces, or 0 when it carries none.
int targetScan(int id) {
  switch (id) {
    case kIdIf: case kIdElseIf: case kIdElse: return kScanIfBranch;
    case kIdFor: return kScanNext;
    case kIdWhile: return kScanWend;
    case kIdReturn: case kIdClass: return kScanDefinition;
    case kIdGoto: return -1; // a label's position, not a scan
    default: return isRoutineKeyword(id) ? kScanDefinition : 0;
  }
}

int lineAt(std::string_view text, size_t at) {
  return 1 + (int)std::count(text.begin(), text.begin() + (long)std::min(at, text.size()), '\n');
}

// The source as a script file would hold it, but with its keywords recognised; then the scan.
bool scanSource(InterpState& st, std::string_view text, EncodeFailure& why) {
  LoadScriptBytes(st, std::string(), kFormFile); // a file's label and library room
  Script& s = st.script;
  s.bytes = PadText(text);
  s.text = s.bytes.data();
  s.textLen = (int32_t)text.size();
  st.tok.keywordsOff = false;
  ClearError(st);
  if (ScanLabels(st)) return true;
  why.number = st.error.number;
  const char* at = st.tok.start && st.tok.start >= s.text ? st.tok.start : s.text;
  why.line = lineAt(text, (size_t)(at - s.text));
  return false;
}

// Every token of the text. A character no token may start with, or an overlong literal or name,
// is kept as its bytes: the run reports it where plain text would.
void readTokens(InterpState& st, Source& src) {
  TokenState& t = st.tok;
  const char* base = st.script.text;
  const int32_t len = st.script.textLen;
  t.at = Cursor{base, base, len};
  InvalidateToken(st);
  t.scanMode = ScanMode::kSkipping;
  for (;;) {
    int type = GetToken(st);
    if (t.start - base >= len) break; // a coded unit in the source may reach into the padding
    if (t.at.prog - base > len) t.at.prog = base + len;
    SourceToken k;
    k.start = (int32_t)(t.start - base);
    if (st.error.number) {
      ClearError(st);
      const char* end = t.at.prog > t.start ? t.at.prog : t.start + 1;
      k.end = (int32_t)(end - base);
      src.tokens.push_back(k);
      t.at.prog = end;
      InvalidateToken(st);
      continue;
    }
    if (type == kTokFinished || type == kTokNone) break;
    k.type = type;
    k.id = type == kTokCommand ? t.id : 0;
    k.text.assign(t.text, (size_t)t.len);
    if (type == kTokCommand && t.id == kIdRem) { // the rest of the line goes with it, as SkipLine reads it
      SkipLine(st);
      if (t.at.prog - base > len) t.at.prog = base + len;
      if (t.at.prog > t.start && t.at.prog[-1] == '\n') --t.at.prog;
      InvalidateToken(st);
    }
    k.end = (int32_t)(t.at.prog - base);
    src.tokens.push_back(std::move(k));
  }
}

// Each block keyword's target: the keyword ScanForward stops at, when the interpreter would
// accept it there ("end if" and "end sub" are found at their end).
void findTargets(InterpState& st, Source& src) {
  TokenState& t = st.tok;
  const char* base = st.script.text;
  std::vector<int> byEnd(src.text.size() + 1, -1);
  for (size_t i = 0; i < src.tokens.size(); ++i) byEnd[(size_t)src.tokens[i].end] = (int)i;
  for (size_t i = 0; i < src.tokens.size(); ++i) {
    SourceToken& k = src.tokens[i];
    int kind = k.type == kTokCommand ? targetScan(k.id) : 0;
    if (kind <= 0 || (i > 0 && src.tokens[i - 1].type == kTokCommand && src.tokens[i - 1].id == kIdEnd)) continue;
    t.at.prog = base + k.end;
    InvalidateToken(st);
    int id = ScanForward(st, (ScanKind)kind);
    ClearError(st);
    bool usable = kind == kScanIfBranch ? id == kIdElseIf || id == kIdElse || id == kIdEndIf
                : kind == kScanNext     ? id == kIdNext
                : kind == kScanWend     ? id == kIdWend
                                        : id == kIdEndSub || id == kIdEndFunction || id == kIdEndClass;
    // A coded unit at the end of the source may reach into the padding: its token ends at the
    // text's end, as readTokens keeps it.
    int j = usable ? byEnd[(size_t)std::min<ptrdiff_t>(t.at.prog - base, (ptrdiff_t)src.text.size())] : -1;
    if (j > 0 && src.tokens[(size_t)j].id != id) --j; // the end of "end if" / "end sub"
    k.target = j;
  }
}

// The routines with their bodies: from the keyword to the closing keyword its target names.
void findRoutines(Source& src) {
  const auto& ts = src.tokens;
  for (size_t i = 0; i < ts.size(); ++i) {
    if (ts[i].type != kTokCommand || !isRoutineKeyword(ts[i].id)) continue;
    size_t n = i + 1;
    if (n < ts.size() && ts[n].type == kTokCommand && (ts[n].id == kIdExtern || ts[n].id == kIdExternPas)) n += 2;
    if (n >= ts.size() || (ts[n].type != kTokVariable && ts[n].type != kTokStrVar)) continue;
    int label = LabelOf(src, ts[n].text);
    if (label < 0 || src.labels[(size_t)label].kind == kRoutineLabel) continue;
    src.routines.push_back(Routine{label, (int)i, ts[i].target >= 0 ? ts[i].target : (int)ts.size(), (int)n});
  }
}

void appendBE32(std::string& out, int32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += (char)((uint32_t)v >> shift);
}

void appendLiteral(std::string& out, std::string_view text) {
  out += '"';
  for (unsigned char ch : text) {
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += (char)ch;
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if ((ch < 0x20 && ch != '\t') || ch >= 0x80) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", ch);
      out += buf;
    } else {
      out += (char)ch;
    }
  }
  out += '"';
}

// Computed names ({...}) keep their bytes: the braces are found in the text while running.
bool codableName(const SourceToken& k) {
  if (k.text.empty() || k.text.size() > (size_t)kNameUnitMax) return false;
  for (unsigned char ch : k.text)
    if (ch <= ' ' || ch >= 0x80 || ch == '{' || ch == '}') return false;
  return true;
}

// The coded form reads every byte of 0x80 or above as the start of a unit, and a zero byte as the
// end of the text: outside literals (written again with escapes) and comments (dropped) the source
// may hold neither. Returns the offset of the first such byte, or -1.
int32_t uncodableByte(const Source& src) {
  size_t from = 0;
  auto check = [&](size_t to) -> int32_t {
    for (size_t i = from; i < to; ++i)
      if (unsigned char ch = (unsigned char)src.text[i]; ch == 0 || ch >= 0x80) return (int32_t)i;
    return -1;
  };
  for (const SourceToken& k : src.tokens) {
    bool rewritten = k.type == kTokQuote || (k.type == kTokEol && k.text[0] == '\'');
    if (!rewritten) continue;
    if (int32_t at = check((size_t)k.start); at >= 0) return at;
    from = (size_t)k.end;
  }
  return check(src.text.size());
}

struct Written {
  std::string text;
  std::vector<int32_t> at;     // per token: where it starts in the text
  std::vector<int32_t> line;   // per token: its line's position marker, or -1
};

void appendKeyword(std::string& out, int id, bool withOperand) {
  out += (char)((withOperand ? 0xC0 : 0x80) | (id >> 8));
  out += (char)(id & 0xFF);
  if (withOperand) appendBE32(out, -1); // filled in once every position is known
}

// The text, position markers included; stored targets are filled in afterwards.
Written writeText(const Source& src, const EncodeOptions& o, bool leadingSpace) {
  Written w;
  std::string& out = w.text;
  if (leadingSpace) out += ' ';
  std::string_view text = src.text;
  int line = 1;
  bool lineStart = true;
  int32_t prevEnd = 0;
  for (const SourceToken& k : src.tokens) {
    line += (int)std::count(text.begin() + prevEnd, text.begin() + k.start, '\n');
    out.append(text.substr((size_t)prevEnd, (size_t)(k.start - prevEnd)));
    w.line.push_back(-1);
    if (o.lines && lineStart && k.type != kTokEol) {
      w.line.back() = (int32_t)out.size();
      appendKeyword(out, kIdDbgCmd, false);
      appendLiteral(out, o.file + "$$" + std::to_string(line));
    }
    w.at.push_back((int32_t)out.size());
    std::string_view bytes = text.substr((size_t)k.start, (size_t)(k.end - k.start));
    switch (k.type) {
      case kTokEol:
        if (k.text[0] != '\'') out += k.text[0];
        else if (bytes.back() == '\n') out += '\n';
        break;
      case kTokQuote: appendLiteral(out, k.text); break;
      case kTokCommand: appendKeyword(out, k.id, targetScan(k.id) != 0); break;
      case kTokVariable:
      case kTokStrVar:
      case kTokLabel:
        if (!codableName(k)) {
          out.append(bytes);
          break;
        }
        out += (char)(k.type == kTokStrVar ? 0xA5 : k.type == kTokLabel ? 0xA0 : 0xA1); // low bits: the value type
        out += (char)k.text.size();
        appendBE32(out, k.operand);
        out += k.text;
        break;
      default: out.append(bytes); break;
    }
    line += (int)std::count(bytes.begin(), bytes.end(), '\n');
    lineStart = k.type == kTokEol && bytes.back() == '\n';
    prevEnd = k.end;
  }
  out.append(text.substr((size_t)prevEnd));
  return w;
}

// Where a label's entry points in the written text: the token after its name.
int32_t labelPosition(const Source& src, const Written& w, int32_t sourceOffset) {
  auto it = std::lower_bound(src.tokens.begin(), src.tokens.end(), sourceOffset,
                             [](const SourceToken& k, int32_t at) { return k.start < at; });
  return it == src.tokens.end() ? (int32_t)w.text.size() : w.at[(size_t)(it - src.tokens.begin())];
}

void putBE32(std::string& out, size_t at, int32_t v) {
  for (int i = 0; i < 4; ++i) out[at + (size_t)i] = (char)((uint32_t)v >> (24 - 8 * i));
}

// Stored targets: a keyword first on its line is reached through the line's marker, so the
// position text is right after the jump.
void fillTargets(const Source& src, const std::vector<int32_t>& labelAt, Written& w) {
  for (size_t i = 0; i < src.tokens.size(); ++i) {
    const SourceToken& k = src.tokens[i];
    if (k.type != kTokCommand || !targetScan(k.id)) continue;
    int32_t to = -1;
    if (k.id == kIdGoto) {
      const SourceToken* next = i + 1 < src.tokens.size() ? &src.tokens[i + 1] : nullptr;
      int label = next && next->type == kTokLabel ? LabelOf(src, next->text) : -1;
      if (label >= 0 && src.labels[(size_t)label].kind == kRoutineLabel) to = labelAt[(size_t)src.order[(size_t)label]];
    } else if (k.target >= 0) {
      size_t j = (size_t)k.target;
      to = w.line[j] >= 0 ? w.line[j] : w.at[j];
    }
    putBE32(w.text, (size_t)w.at[i] + 2, to);
  }
}

void sortLabels(Source& src, bool image) {
  std::vector<int> byName(src.labels.size());
  for (size_t i = 0; i < byName.size(); ++i) byName[i] = (int)i;
  if (image)
    std::stable_sort(byName.begin(), byName.end(), [&](int a, int b) {
      return NameKey(src.labels[(size_t)a].name) < NameKey(src.labels[(size_t)b].name);
    });
  src.order.assign(byName.size(), 0);
  for (size_t i = 0; i < byName.size(); ++i) src.order[(size_t)byName[i]] = (int)i;
}

} // namespace

namespace encoding {

std::string NameKey(std::string_view name) {
  std::string k(name.substr(0, kNameStored));
  for (char& ch : k)
    if (ch >= 'A' && ch <= 'Z') ch = (char)(ch + 32);
  return k;
}

int LabelOf(const Source& s, std::string_view name) {
  auto it = s.labelIndex.find(NameKey(name));
  return it == s.labelIndex.end() ? -1 : it->second;
}

bool IsPlainName(const SourceToken& k) {
  if (k.type != kTokVariable && k.type != kTokStrVar) return false;
  char first = k.text.empty() ? 0 : k.text[0];
  return first != '~' && first != '#' && first != '@' && codableName(k);
}

} // namespace encoding

int EncodeScript(InterpState& st, std::string_view source, const EncodeOptions& o, std::string& out,
                 EncodeFailure& why) {
  bool image = o.image || o.slots;
  ResetScript(st);
  Source src;
  src.text = source;
  if (source.size() > (size_t)INT32_MAX / 2 || !scanSource(st, source, why)) {
    if (!why.number) why.number = kErrNoMemory;
    ResetScript(st);
    ClearError(st);
    return 0;
  }
  const Script& s = st.script;
  src.labels = s.labels;
  for (size_t i = 0; i < src.labels.size(); ++i) src.labelIndex.emplace(NameKey(src.labels[i].name), (int)i);
  for (const LibraryEntry& lib : s.libs) src.libs.emplace_back(lib.name);
  readTokens(st, src);
  findTargets(st, src);
  ResetScript(st);
  ClearError(st);

  findRoutines(src);
  sortLabels(src, image);
  if (o.slots) AssignSlots(src);
  else AssignIndices(src);

  if (int32_t at = uncodableByte(src); at >= 0) {
    why.number = kErrSyntax;
    why.line = lineAt(source, (size_t)at);
    return 0;
  }
  bool leadingSpace = o.scramble && !image; // a scrambled file loses its first byte
  Written w = writeText(src, o, leadingSpace);
  std::vector<int32_t> labelAt(src.labels.size());
  for (size_t i = 0; i < src.labels.size(); ++i)
    labelAt[(size_t)src.order[i]] = labelPosition(src, w, src.labels[i].offset);
  fillTargets(src, labelAt, w);
  if (image) out = BuildImage(src, labelAt, std::move(w.text), o.slots, o.scramble);
  else if (o.scramble) out = ScrambleFile(w.text);
  else out = std::move(w.text);
  return 1;
}

} // namespace yorv::script
