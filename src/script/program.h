// Program structure: the loaded script (its buffer, label table, library table and the fixed
// event-handler indices), built once either by scanning plain text (ScanLabels) or from a compiled
// image header (LoadScriptImage); FindRoutine; and the run-time skip over definitions.
//
// Compiled image (little-endian int32 fields):
//
//   0        4        8          12 ........... 68   72 ..... 124      128
//   +--------+--------+----------+----------------+------------+--------+
//   | magic  | labels | lib area | 15 event-handler | not read | page   |
//   |        | count  | bytes    | label indices    |          | slots  |
//   +--------+--------+----------+----------------+------------+--------+
//   128: if lib area > 0: int32 library count, then 68-byte entries (64-byte name, int32 handle)
//   128 + lib area: label table, count x 144 bytes (LabelEntry, sorted by name)
//   then the text; when scrambled: int32 length n, then n bytes XOR-ed with the key from the
//   first text byte on.
//
//   magic 0xFEFFFE00..0xFEFFFEFF plain text, 0xFEFFFF00..0xFEFFFFFF scrambled text; bit 0 clear:
//   name tokens carry variable slot numbers; set: names are looked up by name.
//
// Label entry (144 bytes):
//   0 name[64] | 64 offset | 68 kind | 72 int16 params | 74 int16 locals | 76 descriptors[64] |
//   140 external binding
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/library.h"

namespace yorv::script {

struct InterpState;
constexpr int kImageHeaderSize = 128;
constexpr int kLabelEntrySize = 144;
constexpr int kLibraryEntrySize = 68;
constexpr int kInlineLabels = 256;   // label room of a page's inline script
constexpr int kFileLabels = 1024;    // label room of a script file
constexpr int kLibrarySlots = 32;    // library table entries; index 0 holds none
constexpr int kEventHandlers = 15;
constexpr int kMaxParams = 64;       // descriptor bytes of a label entry
constexpr uint32_t kMagicPlain = 0xFEFFFE00u;
constexpr uint32_t kMagicScrambled = 0xFEFFFF00u;

// Routine kinds of the label table; bit 0 = sub, bit 1 = function.
enum RoutineKind : int32_t {
  kRoutineLabel = 0,
  kRoutineSub = 1,
  kRoutineFunction = 2,        // default numeric type
  kRoutineFunctionInt = 6,
  kRoutineFunctionReal = 10,
  kRoutineFunctionString = 14, // name must end in '$'
};
inline bool IsFunctionKind(int32_t kind) { return kind & kRoutineFunction; }

// Parameter descriptor byte: bit 7 set; bits 4-6 dimensions (0-4), 5 = byref, 6 = byvar;
// bits 0-3 the value type (1 Int .. 6 String Array).
constexpr uint8_t kParamMark = 0x80;
constexpr int kParamByRef = 5;
constexpr int kParamByVar = 6;

// External binding of a label entry before its first call.
constexpr int32_t kBindExtern = 0x10000000;
constexpr int32_t kBindExternPas = 0x30000000;

// A routine's parameter list as its first call read it, so that later calls bind the parameters
// without reading it again: the text of a loaded script never changes.
struct ParamList {
  int32_t body = -1;        // from the text base: the first statement; -1 = not read yet
  bool keywordsOff = false; // the tokeniser's keyword mode it was read in
  std::vector<std::array<char, 64>> names; // each parameter's local name, as a Variable keeps it
};

struct LabelEntry {
  char name[64] = {};     // at most 60 characters; labels keep their backquote
  int32_t offset = 0;     // from the text base: the token after the name
  int32_t kind = 0;       // RoutineKind
  int16_t params = 0;     // number of parameters
  int16_t locals = 0;     // local slots the routine needs (images with slot numbers)
  int32_t end = 0;        // images: where the routine's lines end (the next routine's start)
  uint8_t descriptors[kMaxParams] = {};
  int32_t binding = 0;    // 0 = none; library index | kBindExtern/kBindExternPas; then bound index
  ParamList paramList;    // not in the image: filled by the first call
};

struct LibraryEntry {
  char name[64] = {};
  platform::Library handle; // loaded at the first call of one of its routines
};

// The fixed event handlers, in header order.
enum EventHandler : int {
  kFormKeyPress, kFormKeyUp, kFormMouseClick, kFormMouseUp, kFormRMouseClick, kFormRMouseUp,
  kFormMouseMove, kFormPaint, kFormLoad, kFormNotify, kFormMenuChange, kFormMenuClick,
  kFormDblClick, kFormComplete, kFormPrePaint,
};
extern const char* const kEventHandlerNames[kEventHandlers];

// What kind of buffer a script came from.
enum ScriptForm : int {
  kFormNone = 0,
  kFormInline = 1,   // a page's inline text: keywords recognised, 256 labels, no libraries
  kFormFile = 2,     // text read from a file (bundle or URL): keywords only in coded form
  kFormImage = 3,    // compiled image
};

struct Script {
  std::string bytes;                    // the buffer, followed by kBufferPadding zero bytes
  const char* text = nullptr;           // text base
  int32_t textLen = 0;                  // bytes of text (the padding not counted)
  int form = kFormNone;                 // ScriptForm
  bool slotNumbers = false;             // name operands are variable slots
  bool scanned = false;                 // table built by ScanLabels (searched linearly)
  std::vector<LabelEntry> labels;
  int labelCapacity = 0;
  std::vector<LibraryEntry> libs;       // index 0 unused; empty when the form has no table
  int libCapacity = 0;
  std::array<int32_t, kEventHandlers> events{}; // label indices, -1 = none
  int32_t pageSlots = 0;                // images with slot numbers: page table size
};

// Takes `bytes` (as read, unpadded) as the current script: a compiled image when its first 32
// bits are a magic, else text of the given form (kFormInline or kFormFile). Sets up the label and
// library tables and the event indices (scanning text), and leaves the program pointer at the
// text base. Returns 1, or 0 with the error raised (111 for a malformed image header).
int LoadScriptImage(InterpState& st, std::string bytes, int form);

// The plain-text label scan (ScanMode::kSkipping). Returns 1, or 0 with the first error raised.
int ScanLabels(InterpState& st);

// The label index of name (case-insensitive; labels with their backquote), or -1. Scanned tables
// are searched in order, image tables by binary search.
int FindRoutine(InterpState& st, std::string_view name);
// The entry of a label index, or null.
inline const LabelEntry* RoutineAt(const Script& s, int index) {
  return index >= 0 && (size_t)index < s.labels.size() ? &s.labels[(size_t)index] : nullptr;
}
const LabelEntry* RoutineAt(InterpState& st, int index);

// Jumps past the definition whose keyword (sub, function*, class) was just read: to its stored
// target or by scanning to endsub/endfunction/endclass ("end sub" and "end function" count too).
void SkipDefinition(InterpState& st);

} // namespace yorv::script
