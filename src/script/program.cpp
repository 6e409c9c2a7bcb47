// The loaded script and its tables: LoadScriptImage (header checks, library and label tables,
// event indices, scrambled text), ScanLabels over plain text (labels, subs and functions with
// their parameter descriptors, extern libraries), FindRoutine and the skip over definitions met
// in the flow. Every count and offset of an image is checked against the buffer; a header that
// does not fit is error 111.
#include "script/program.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "script/errors.h"
#include "script/keywords.h"
#include "script/scan.h"
#include "script/source.h"
#include "script/state.h"
#include "script/tokens.h"

namespace yorv::script {

// The order must follow the EventHandler enum and the header's event slots, since noteEventHandler
// stores a label index at the position of the name it matches here.
const char* const kEventHandlerNames[kEventHandlers] = {
    "Form_KeyPress", "Form_KeyUp",  "Form_MouseClick", "Form_MouseUp",   "Form_RMouseClick",
    "Form_RMouseUp", "Form_MouseMove", "Form_Paint",   "Form_Load",      "Form_Notify",
    "Form_MenuChange", "Form_MenuClick", "Form_DblClick", "Form_Complete", "Form_PrePaint",
};

namespace {

// Checked only when an image carries slot numbers; a larger pageSlots value in the header fails
// the load.
constexpr int32_t kMaxImageSlots = 1 << 20; // page-variable slots an image may ask for

// Folds only ASCII A-Z; other bytes, including those above 127, compare as they are.
inline unsigned char fold(unsigned char ch) { return ch >= 'A' && ch <= 'Z' ? ch + 32 : ch; }

// Case-insensitive comparison of a stored name with a key of at most kNameStored characters.
int compareName(const char* stored, std::string_view k) {
  // Walks the key's length and folds both sides. A stored name that ends first meets its 0 byte,
  // which sorts below any key byte. Once the key ends, a longer stored name compares greater.
  // Example: stored "Abc" against key "ab" gives 1, and "ab" against "ABC" gives -1.
  size_t i = 0;
  for (; i < k.size(); ++i) {
    unsigned char a = fold((unsigned char)stored[i]), b = fold((unsigned char)k[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return stored[i] ? 1 : 0;
}

// Truncates to kNameStored, so this relies on kNameStored being below 64 to leave room for the
// terminator.
void storeName(char (&dst)[64], std::string_view name) {
  name = name.substr(0, kNameStored);
  name.copy(dst, name.size());
  dst[name.size()] = 0;
}

// The caller must make sure at + 4 is within the buffer. memcpy avoids an unaligned read.
int32_t le32(const std::string& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return (int32_t)v; // images are little-endian, like the machines that read them
}

int16_t le16(const std::string& b, size_t at) {
  uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return (int16_t)v;
}

bool isRoutineKeyword(int id) {
  return id == kIdSub || id == kIdFunction || id == kIdFunctionI || id == kIdFunctionF || id == kIdFunctionS;
}

// Label tokens (id 0) and class definitions both become kRoutineLabel, so markRoutineEnds does not
// treat a class as a routine start.
int routineKind(int id) {
  switch (id) {
    case kIdSub: return kRoutineSub;
    case kIdFunction: return kRoutineFunction;
    case kIdFunctionI: return kRoutineFunctionInt;
    case kIdFunctionF: return kRoutineFunctionReal;
    case kIdFunctionS: return kRoutineFunctionString;
    default: return kRoutineLabel;
  }
}

// The name matches case-insensitively; "form_load" records the Form_Load slot. The index passed is
// the one the entry will get, so this must run before the push_back.
void noteEventHandler(Script& s, std::string_view name, int index) {
  for (int e = 0; e < kEventHandlers; ++e)
    if (compareName(kEventHandlerNames[e], name) == 0 && std::strlen(kEventHandlerNames[e]) == name.size())
      s.events[e] = index;
}

// A library named by an extern declaration: its index, added when new (31 at most).
int libraryIndex(InterpState& st, std::string_view lib) {
  // Returns 0 on failure, because index 0 is never a library. Inline scripts have libCapacity 0
  // and always fail here. With 32 slots, a table holds at most 31 libraries, at indices 1 to 31.
  Script& s = st.script;
  if (s.libCapacity == 0) {
    RaiseErrorDetail(st, ErrorText(kErrLibLoad), "no libraries in a page's inline script", kErrLibLoad);
    return 0;
  }
  for (size_t i = 1; i < s.libs.size(); ++i)
    if (compareName(s.libs[i].name, lib.substr(0, kNameStored)) == 0) return (int)i;
  if ((int)s.libs.size() >= s.libCapacity) {
    RaiseError(st, kErrTooManyLibs);
    return 0;
  }
  s.libs.emplace_back();
  storeName(s.libs.back().name, lib);
  return (int)s.libs.size() - 1;
}

// [byref|byvar] [dimi|dimf|dims] name [( [, [, [,]]] )], ... ")" -> one descriptor byte each.
bool readParameters(InterpState& st, LabelEntry& e) {
  // If no '(' follows the name, the routine has no parameters. The token is put back so the line's
  // scan continues from it.
  TokenState& t = st.tok;
  int type = GetToken(st);
  if (type != kTokDelimiter || t.text[0] != '(') {
    if (type != kTokNone) PutBack(st);
    return true;
  }
  for (;;) {
    type = GetToken(st);
    // An empty "()" is accepted only before the first parameter. A ')' right after a comma falls
    // through to the comma-expected error.
    if (e.params == 0 && type == kTokDelimiter && t.text[0] == ')') return true;
    int mode = 0, valueType = 0;
    if (type == kTokCommand && (t.id == kIdByRef || t.id == kIdByVar)) {
      mode = t.id == kIdByRef ? kParamByRef : kParamByVar;
      type = GetToken(st);
    }
    if (type == kTokCommand) {
      if (t.id == kIdDimI) valueType = kTypeInt;
      else if (t.id == kIdDimF) valueType = kTypeDouble;
      else if (t.id == kIdDimS) valueType = kTypeString;
      else return RaiseError(st, kErrTypeExpected), false;
      type = GetToken(st);
    }
    if (type == kTokEol || type == kTokFinished) return RaiseError(st, kErrParamCount), false;
    if (type == kTokCommand) return RaiseError(st, kErrTypeExpected), false;
    if (type != kTokVariable && type != kTokStrVar) {
      if (type != kTokNone) RaiseError(st, kErrCommaExpected);
      return false;
    }
    // An untyped '$' name is a String. Other untyped names take the numeric type from the options.
    if (!valueType) valueType = type == kTokStrVar ? kTypeString : st.options.numericType;
    int dims = 0;
    type = GetToken(st);
    if (type == kTokDelimiter && t.text[0] == '(') {
      dims = 1;
      for (;;) {
        type = GetToken(st);
        if (type == kTokDelimiter && t.text[0] == ',') ++dims;
        else if (type == kTokDelimiter && t.text[0] == ')') break;
        else if (type == kTokEol || type == kTokFinished) return RaiseError(st, kErrParamCount), false;
        else if (type == kTokNone) return false;
        else return RaiseError(st, kErrCommaExpected), false;
      }
      if (dims > kMaxDims) return RaiseError(st, kErrTooManyDims), false;
      // This relies on each array type coming just after its scalar type.
      valueType += 1; // the array form of the type
      type = GetToken(st);
    }
    if (e.params >= kMaxParams) return RaiseError(st, kErrParamCount), false;
    // A byref or byvar mode takes bits 4-6 in place of the dimension count. Example: "dimf x(,)"
    // has dims 2, so the byte is 0x80 | 0x20 | (kTypeDouble + 1). "byref dimf x(,)" gives 0x80 |
    // 0x50 | (kTypeDouble + 1).
    e.descriptors[e.params++] = (uint8_t)(kParamMark | (mode ? mode : dims) << 4 | valueType);
    if (type == kTokDelimiter && t.text[0] == ',') continue;
    if (type == kTokDelimiter && t.text[0] == ')') return true;
    if (type == kTokEol || type == kTokFinished) return RaiseError(st, kErrParamCount), false;
    if (type != kTokNone) RaiseError(st, kErrCommaExpected);
    return false;
  }
}

// A definition after its keyword (id) or a label token (id 0).
bool define(InterpState& st, int id) {
  // For a keyword, an optional extern or externpas clause with a quoted library name may come
  // before the name. The binding then holds the flag ORed with the library index. For a label (id
  // 0), the current label token itself is the name.
  Script& s = st.script;
  TokenState& t = st.tok;
  int32_t binding = 0;
  if (id != 0) {
    int type = GetToken(st);
    if (type == kTokCommand) {
      if (t.id != kIdExtern && t.id != kIdExternPas) return RaiseError(st, kErrKeywordName), false;
      binding = t.id == kIdExtern ? kBindExtern : kBindExternPas;
      if (GetToken(st) != kTokQuote) return RaiseError(st, kErrStringExpected), false;
      int lib = libraryIndex(st, std::string_view(t.text, (size_t)t.len));
      if (!lib) return false;
      binding |= lib;
      type = GetToken(st);
      if (type == kTokCommand) return RaiseError(st, kErrKeywordName), false;
    }
    if (type != kTokVariable && type != kTokStrVar) {
      if (type != kTokNone) RaiseErrorDetail(st, ErrorText(kErrSyntax), std::string_view(t.text, (size_t)t.len), kErrSyntax);
      return false;
    }
  }
  std::string name(t.text, (size_t)t.len);
  // The duplicate check runs against the table built so far. Because FindRoutine compares
  // truncated names, two names that share their first kNameStored characters count as duplicates.
  if (FindRoutine(st, name) >= 0) return RaiseErrorDetail(st, "Duplicate Label ", name, kErrDuplicateLabel), false;
  if ((int)s.labels.size() >= s.labelCapacity) return RaiseError(st, kErrLabelTableFull), false;
  if ((id == kIdFunctionI || id == kIdFunctionF) && name.find('$') != std::string::npos)
    return RaiseError(st, kErrNumericExpected), false;
  LabelEntry e;
  storeName(e.name, name);
  // The offset is taken before readParameters, so it points just past the name, where the
  // parameter list starts.
  e.offset = (int32_t)(t.at.prog - s.text);
  e.kind = routineKind(id);
  e.binding = binding;
  if (isRoutineKeyword(id) && !readParameters(st, e)) return false;
  noteEventHandler(s, name, (int)s.labels.size());
  s.labels.push_back(e);
  return true;
}

// Where each entry's lines end: at the start of the next routine, or at the text's end.
void markRoutineEnds(Script& s, int32_t textLen) {
  // Only subs and functions start a routine. A label inside a routine ends where the next routine
  // starts. upper_bound skips an entry's own start. Example: routines at 10 and 50 and a label at
  // 30 get ends 50, textLen and 50.
  std::vector<int32_t> starts;
  for (const LabelEntry& e : s.labels)
    if (e.kind != kRoutineLabel) starts.push_back(e.offset);
  std::sort(starts.begin(), starts.end());
  for (LabelEntry& e : s.labels) {
    auto next = std::upper_bound(starts.begin(), starts.end(), e.offset);
    e.end = next == starts.end() ? textLen : *next;
  }
}

bool readImage(InterpState& st, std::string bytes) {
  Script& s = st.script;
  size_t n = bytes.size();
  uint32_t magic = (uint32_t)le32(bytes, 0);
  int32_t count = le32(bytes, 4);
  int32_t libArea = le32(bytes, 8);
  // Bounding count by n / 144 keeps count * 144 from overflowing; the exact fit is checked once
  // textAt is known.
  if (n < (size_t)kImageHeaderSize || count < 0 || (size_t)count > n / kLabelEntrySize) return false;
  size_t labelsAt = kImageHeaderSize;
  // Slot 0 is reserved, and the capacity is set even when the image has no library area.
  s.libs.clear();
  s.libs.emplace_back();
  s.libCapacity = kLibrarySlots;
  if (libArea > 0) {
    // The library area must fit after the header and hold at least its count field.
    if ((size_t)libArea > n - kImageHeaderSize || libArea < 4) return false;
    int32_t libs = le32(bytes, kImageHeaderSize);
    // Library counts stop below kLibrarySlots because slot 0 is reserved. The 64-bit product
    // avoids overflow. Example: 2 libraries need a libArea of at least 4 + 2 * 68 = 140.
    if (libs < 0 || libs >= kLibrarySlots || 4 + (int64_t)libs * kLibraryEntrySize > libArea) return false;
    for (int32_t i = 0; i < libs; ++i) {
      s.libs.emplace_back();
      size_t at = kImageHeaderSize + 4 + (size_t)i * kLibraryEntrySize;
      // strnlen keeps each name read inside its 64-byte field.
      storeName(s.libs.back().name, std::string_view(bytes.data() + at, strnlen(bytes.data() + at, 64)));
    }
    labelsAt += (size_t)libArea;
  }
  size_t textAt = labelsAt + (size_t)count * kLabelEntrySize;
  if (textAt > n) return false;
  size_t textLen = n - textAt;
  // The low byte of the magic is ignored here; bit 0 is the slot-number flag.
  bool scrambled = (magic & 0xFFFFFF00u) == kMagicScrambled;
  if (scrambled) {
    if (textAt + 4 > n) return false;
    int32_t len = le32(bytes, textAt);
    // The length prefix may claim fewer bytes than follow it, and any bytes beyond it are ignored.
    if (len < 0 || (size_t)len > n - textAt - 4) return false;
    textAt += 4;
    textLen = (size_t)len;
  }
  // Keeps the padded length within int32, so every text offset fits an int32_t.
  if (textLen > (size_t)INT32_MAX - kBufferPadding) return false;

  s.labels.resize((size_t)count);
  for (int32_t i = 0; i < count; ++i) {
    size_t at = labelsAt + (size_t)i * kLabelEntrySize;
    LabelEntry& e = s.labels[(size_t)i];
    storeName(e.name, std::string_view(bytes.data() + at, strnlen(bytes.data() + at, 64)));
    e.offset = le32(bytes, at + 64);
    e.kind = le32(bytes, at + 68);
    e.params = le16(bytes, at + 72);
    e.locals = le16(bytes, at + 74);
    std::memcpy(e.descriptors, bytes.data() + at + 76, kMaxParams);
    e.binding = le32(bytes, at + 140);
    // An offset equal to textLen is allowed; it points at the end of the text.
    if (e.offset < 0 || (size_t)e.offset > textLen || e.params < 0 || e.params > kMaxParams || e.locals < 0)
      return false;
  }
  for (int i = 0; i < kEventHandlers; ++i) {
    int32_t index = le32(bytes, 12 + 4 * (size_t)i);
    // -1 means no handler; any other value must be a valid label index.
    if (index < -1 || index >= count) return false;
    s.events[(size_t)i] = index;
  }
  markRoutineEnds(s, (int32_t)textLen);
  // A clear bit 0 means name tokens carry slot numbers. Only then is pageSlots checked and used.
  s.slotNumbers = !(magic & 1);
  s.pageSlots = le32(bytes, 124);
  if (s.slotNumbers && (s.pageSlots < 0 || s.pageSlots > kMaxImageSlots)) return false;

  std::string text(bytes, textAt, textLen);
  if (scrambled) XorWithKey(text);
  s.bytes = PadText(text);
  s.text = s.bytes.data();
  s.textLen = (int32_t)textLen;
  s.form = kFormImage;
  s.scanned = false;
  // Capacity equals the loaded count, so the table is full.
  s.labelCapacity = count;
  return true;
}

} // namespace

int LoadScriptImage(InterpState& st, std::string bytes, int form) {
  Script& s = st.script;
  // The events, labels and token cache are cleared before either path, so nothing from the
  // previous script survives.
  s.events.fill(-1);
  s.labels.clear();
  ForgetTokens(st);
  // Buffers shorter than 4 bytes are always treated as text.
  uint32_t magic = bytes.size() >= 4 ? (uint32_t)le32(bytes, 0) : 0;
  bool image = (magic & 0xFFFFFF00u) == kMagicPlain || (magic & 0xFFFFFF00u) == kMagicScrambled;
  if (image) {
    if (!readImage(st, std::move(bytes))) {
      // A rejected image leaves an empty Script with no handlers rather than a partly read one.
      s = Script{};
      s.events.fill(-1);
      RaiseError(st, kErrImageVersion);
      return 0;
    }
    // Images without slot numbers get an empty page table.
    ResetPageTable(st, s.slotNumbers ? s.pageSlots + kImageExtraPageSlots : 0);
    st.tok.keywordsOff = true;
  } else {
    if (bytes.size() > (size_t)INT32_MAX - kBufferPadding) {
      RaiseError(st, kErrNoMemory);
      return 0;
    }
    s.textLen = (int32_t)bytes.size();
    s.bytes = PadText(bytes);
    s.text = s.bytes.data();
    // Any form other than kFormFile is loaded as inline text.
    s.form = form == kFormFile ? kFormFile : kFormInline;
    s.slotNumbers = false;
    s.scanned = true;
    s.labelCapacity = s.form == kFormFile ? kFileLabels : kInlineLabels;
    s.libs.clear();
    s.libCapacity = 0;
    // Only file scripts get a library table, with slot 0 left empty.
    if (s.form == kFormFile) {
      s.libs.emplace_back();
      s.libCapacity = kLibrarySlots;
    }
    st.tok.keywordsOff = s.form == kFormFile;
    ResetPageTable(st, 0);
  }
  st.tok.at = Cursor{s.text, s.text, s.textLen};
  InvalidateToken(st);
  // Images already carry their tables, so only text is scanned.
  if (image) return 1;
  return ScanLabels(st);
}

int ScanLabels(InterpState& st) {
  Script& s = st.script;
  TokenState& t = st.tok;
  t.at = Cursor{s.text, s.text, s.textLen};
  InvalidateToken(st);
  // In skipping mode only the first token of each line is examined, and SkipLine then moves to the
  // next line. A routine still open at the end of the text is not reported here.
  t.scanMode = ScanMode::kSkipping;
  bool open = false;
  while (!st.error.number) {
    int type = GetToken(st);
    if (type == kTokFinished || type == kTokNone) break;
    // A newline or comment token already leaves the reader at a line start, so SkipLine is not
    // called for it.
    if (type == kTokEol && (t.text[0] == '\n' || t.text[0] == '\'')) continue; // already at a line start
    if (type == kTokCommand && (t.id == kIdEndSub || t.id == kIdEndFunction)) {
      if (!open) RaiseError(st, kErrUnexpectedEndsub);
      open = false;
    } else if (type == kTokLabel) {
      define(st, 0);
    } else if (type == kTokCommand && (isRoutineKeyword(t.id) || t.id == kIdClass)) {
      bool routine = t.id != kIdClass;
      // Routines cannot nest. A second sub or function before endsub raises kErrSubNotClosed and
      // ends the scan. A class is defined but does not open a routine.
      if (routine && open) {
        RaiseError(st, kErrSubNotClosed);
        break;
      }
      if (define(st, t.id) && routine) open = true;
    }
    SkipLine(st);
  }
  // The cursor goes back to the text base in executing mode. The result is 0 when any error is
  // pending, including one raised before the call.
  t.at = Cursor{s.text, s.text, s.textLen};
  InvalidateToken(st);
  t.scanMode = ScanMode::kExecuting;
  return st.error.number ? 0 : 1;
}

int FindRoutine(InterpState& st, std::string_view name) {
  const Script& s = st.script;
  // The key is truncated as stored names are, so longer names match their first kNameStored
  // characters.
  std::string_view k = name.substr(0, kNameStored);
  // Scanned tables are in text order, so they are searched linearly. Image tables are
  // binary-searched, which relies on entries being sorted in compareName's folded order.
  if (s.scanned) {
    for (size_t i = 0; i < s.labels.size(); ++i)
      if (compareName(s.labels[i].name, k) == 0) return (int)i;
    return -1;
  }
  size_t lo = 0, hi = s.labels.size();
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    int cmp = compareName(s.labels[mid].name, k);
    if (cmp == 0) return (int)mid;
    if (cmp < 0) lo = mid + 1;
    else hi = mid;
  }
  return -1;
}

const LabelEntry* RoutineAt(InterpState& st, int index) { return RoutineAt(st.script, index); }

// The current token's operand is passed as the jump target, with kScanDefinition selecting the
// definition scan.
void SkipDefinition(InterpState& st) { JumpForward(st, st.tok.operand, kScanDefinition); }

} // namespace yorv::script
