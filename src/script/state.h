// The interpreter's part of the application context (AppContext::interp): tokeniser state, the
// loaded script, variables, call frames, the loop stack, the error state, host hooks and limits.
// Each script thread has a context, and so an interpreter state, of its own. The constructor is
// the state's initialisation; ResetScript (interp.h) and the destructor do the rest.
#pragma once
#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pages.h"
#include "script/code.h"
#include "script/field_refs.h"
#include "script/keywords.h"
#include "script/libraries.h"
#include "script/params.h"
#include "script/program.h"
#include "script/tokens.h"
#include "script/value.h"
#include "script/variables.h"

namespace yorv::script {

constexpr int kMaxIfDepth = 27;       // if levels per frame
constexpr int kMaxLoops = 26;         // loop entries per interpreter, all frames together
constexpr int kDefaultFrames = 64;    // call frames; frame 0 is the top level
constexpr size_t kErrorTextMax = 255; // error message and last-error text
constexpr size_t kPendingPageMax = 4095;
constexpr size_t kPrintBufferSize = 4096; // page print buffer; longer items are dropped
constexpr size_t kPrintFlushRoom = 100;   // flushed when fewer bytes would remain

// Where the program pointer reads: a script buffer (padded with zero bytes) and its text base.
struct Cursor {
  const char* prog = nullptr; // next unread byte
  const char* base = nullptr; // text base: stored operands are offsets from here
  int32_t len = 0;            // bytes of text from base; operands must stay below
};

struct TokenCacheEntry;
struct FormAccess;
struct CallerArgs; // interp.h

// What describes one token. The token cache keeps the same record per position, so a cache hit
// is one copy.
struct TokenInfo {
  const char* start = nullptr;         // where the token began (PutBack returns here)
  const char* end = nullptr;           // program pointer just after it
  const KeywordRow* row = nullptr;     // keyword row of a COMMAND
  int32_t operand = -1;                // stored operand of a coded token, -1 = none
  int32_t len = 0;                     // characters in text
  int32_t type = 0;                    // TokenType
  int32_t id = 0;                      // keyword id of a COMMAND; 10 at the end of the text
};

// What the reader reads for: computed names are evaluated, and the debugger hears position
// markers, only while executing.
enum class ScanMode : uint8_t {
  kIdle,      // no run in progress
  kSkipping,  // scanning over code that does not run (jumps, labels) or compiling it
  kExecuting, // running statements
};

struct TokenState : TokenInfo {
  Cursor at;                           // the program pointer and its buffer
  bool valid = false;                  // the fields describe the token at `start`
  TokenCacheEntry* cached = nullptr;   // the token cache's entry of this token, or null
  ScanMode scanMode = ScanMode::kIdle;
  bool keywordsOff = false;            // buffer from a script file: plain names are never keywords
  char text[kTokenBufferSize] = {};    // NUL-terminated
  char position[256] = {};             // text of the last position marker (see PositionText)
  const char* positionAt = nullptr;    // a later marker met through the token cache, not read yet
  // The text of the last token a compiled expression's text reader would have read, standing for
  // `text` until the next token is read (only error reports look at it then).
  const std::string* lastText = nullptr;
};

// The text of the last token read (see lastText).
inline std::string_view TokenText(const TokenState& t) {
  return t.lastText ? std::string_view(*t.lastText) : std::string_view(t.text, (size_t)t.len);
}

// The token text becomes s (cut to kLiteralMax); the other fields no longer describe a token.
inline void SetTokenText(TokenState& t, std::string_view s) {
  t.lastText = nullptr;
  size_t n = std::min(s.size(), (size_t)kLiteralMax);
  s.copy(t.text, n);
  t.text[n] = 0;
  t.len = (int32_t)n;
  t.valid = false;
}

enum LoopKind : int { kLoopFor = 1, kLoopWhile = 2 };

// What a run of statements is: the code of a text from a position on, or the body of a routine
// (whose text must not end before it returns). RunScript also runs "Name(args)" given as text.
enum class RunMode : uint8_t { kText, kRoutine, kCallText };

// How a routine was entered: by a call statement, or by a nested run (a function in an expression,
// an event) that its return ends.
enum class CallMode : uint8_t { kStatement, kNested };

struct LoopEntry {
  LoopKind kind = kLoopFor;
  Variable* counter = nullptr;
  bool realCounter = false;   // the counter is a Double: the D fields count, else the I fields
  int32_t limitI = 0, stepI = 0;
  double limitD = 0, stepD = 0;
  Cursor resume;              // for: after the for statement; while: the while keyword
  const Expr* condition = nullptr; // while: its condition compiled (null: read the text)
  Jump* exit = nullptr;            // where its compiled statement keeps the jump past its end
  int32_t endTarget = -1;     // stored offset of the closing keyword, -1 = none
  int ifDepth = 0;            // the frame's if depth when the loop was entered
};

struct CallFrame {
  Cursor returnTo;                    // where the caller continues
  LocalTable* locals = nullptr;       // null at the top level
  CallMode callMode = CallMode::kStatement;
  int loopsOwned = 0;                 // loop entries pushed while this frame was current
  int ifDepth = 0;                    // 0..kMaxIfDepth
  std::array<uint8_t, kMaxIfDepth + 1> ifTaken{}; // per level: a branch was taken
  int loopIndexAtEntry = 0;
  int32_t returnKind = kRoutineLabel; // RoutineKind
  size_t localTopAtEntry = 0;
  int routine = -1;                   // label index, -1 at the top level
  KeptLocals kept;                    // the table the last routine run in this frame left
};

// The call-frame stack. Frames keep their addresses when the stack grows or shrinks at its end,
// so references to the frames in use stay valid when *YBASIC_CALL_DEPTH changes the count.
class FrameStack {
 public:
  CallFrame& operator[](size_t i) { return *frames_[i]; }
  const CallFrame& operator[](size_t i) const { return *frames_[i]; }
  size_t size() const { return frames_.size(); }
  void resize(size_t n) {
    size_t old = frames_.size();
    frames_.resize(n);
    for (size_t i = old; i < n; ++i) frames_[i] = std::make_unique<CallFrame>();
  }

 private:
  std::vector<std::unique_ptr<CallFrame>> frames_;
};

struct ErrorState {
  int number = 0;          // the first error raised, 0 = none
  std::string message;     // composed text of the last error (<= 255)
  std::string lastText;    // what gberror$ returns; takes the message at the next page load
  int handled = 0;         // gberrno
  std::string handler;     // error-handler page ("!name"), one-shot; empty = none
};

// Tokens of the page script remembered by the position their read started from. The text does not
// change while it is loaded, so a token read there is always the same. Computed names, literals,
// position markers and converted numbers are not kept.
struct TokenCacheEntry {
  const char* at = nullptr;       // program pointer the read started from; null = empty
  const char* text = nullptr;     // the token text (in the buffer, or a padded constant)
  TokenInfo info;
  const char* marker = nullptr;   // the position marker read just before the token, or null
};
constexpr size_t kTokenCacheSlots = 8192; // power of two
struct TokenCache {
  // kTokenCacheSlots entries, zeroed when made: all-zero memory is an empty entry (`at` null), and
  // the pages of slots never used stay untouched.
  static constexpr size_t kBytes = kTokenCacheSlots * sizeof(TokenCacheEntry);
  struct Free {
    void operator()(TokenCacheEntry* p) const { platform::UnmapZeroed(p, kBytes); }
  };
  std::unique_ptr<TokenCacheEntry[], Free> entries;
  std::vector<uint16_t> used; // the slots filled since the cache was last emptied
};

inline size_t CacheIndex(const char* at) {
  uintptr_t h = (uintptr_t)at;
  return (h ^ (h >> 13)) & (kTokenCacheSlots - 1);
}

// The slot a token read from `at` is kept in.
inline TokenCacheEntry& CacheSlot(TokenCache& tc, const char* at) { return tc.entries[CacheIndex(at)]; }

using TextSink = void (*)(AppContext& c, std::string_view text);
// The page a finished outermost run asked for (loadurl, an error handler), or a submit.
using PageLoader = int (*)(AppContext& c, std::string_view page, bool submit);

struct InterpState {
  TokenState tok;
  Script script;
  Options options;

  GlobalTable ownGlobals;
  GlobalTable* globals = &ownGlobals; // a script thread points at its parent's table
  PageTable page;
  LocalStack localStack;

  FrameStack frames;                  // kDefaultFrames
  int frame = 0;                      // current frame index
  CallFrame* current = nullptr;       // frames[frame], read on every name lookup (see SetFrame)
  std::array<LoopEntry, kMaxLoops> loops{};
  int loopTop = 0;                    // entries in use

  ErrorState error;
  std::string pageName;               // the page whose script is loaded (error reports)
  std::string pendingPage;            // requested page (loadurl, error handler); empty = none
  uint8_t stop = 0;                   // why running stops (StopReason bits), 0 while it goes on
  bool submitRequested = false;
  bool authenticated = false;
  int runDepth = 0;                   // nested RunScript calls in progress
  int evalDepth = 0;                  // nested sub-expressions in progress
  bool isThread = false;              // script thread: may not create globals
  AppContext* parent = nullptr;       // script thread: the interpreter that started it
  AppContext* host = nullptr;         // the context this interpreter belongs to (see Host)
  double calcValue = 0;               // last value of the calculator box (calcval)
  ExtensionState ext;                 // loadlib slots, linked functions
  std::vector<std::unique_ptr<ParamBlock>> params; // one per built-in nesting depth, made on first use
  int builtinDepth = 0;               // built-in calls in progress
  std::vector<std::unique_ptr<Value>> spareTexts; // String accumulators lent by Scratch, in use first
  size_t spareTextsLent = 0;
  Value returnValue;                  // value of the function that returned last
  Value callText;                     // a String accumulator the numeric reading hands up (NumberRead::kText)
  const char* stackBase = nullptr;    // machine stack at the outermost run
  size_t stackBudget = 4u << 20;      // machine stack nested runs may use before error 92

  // The compiled form (code.h): what was compiled for the loaded script, units dropped during a
  // run, and the switch (YORV_NO_COMPILE=1 in the environment turns it off).
  std::unique_ptr<CodeUnit> code;
  std::vector<std::unique_ptr<CodeUnit>> retiredCode;
  bool compile = true;
  bool compiling = false;             // an expression is being compiled: errors only mark it
  bool compileFailed = false;         // ... as not compilable
  const Node* compiledCall = nullptr; // a compiled call's arguments for the next CallRoutine
  int compiledCallBase = 0;
  const CallerArgs* callerArgs = nullptr; // argument values an event hands the next CallRoutine (run_with.cpp)

  TokenCache tokens;

  // Host hooks; null ones fall back to the log (print: the script log).
  TextSink printSink = nullptr;       // print output, line ends included
  TextSink reportSink = nullptr;      // the framed error report
  TextSink lineHook = nullptr;        // position markers met while executing (debugger)
  PageLoader loadPage = nullptr;      // the page load a finished outermost run asked for
  const FormAccess* forms = nullptr;  // the form-object layer: '#' names (form_refs.h)
  FieldReader fields = nullptr;       // the record-set layer: '@' names (field_refs.h)

  // Limits that keep hostile scripts bounded (a device has far less memory than these).
  size_t maxStringBytes = 64u << 20;  // one text
  size_t maxArrayBytes = 512u << 20;  // one array's elements
  uint64_t statementLimit = 0;        // statements per outermost run before error 44; 0 = none
  bool sandboxed = false;             // untrusted scripts (fuzzing): no processes, libraries,
                                      // sleeps or option changes (error 37)
  uint64_t statements = 0;
  uint32_t createdVars = 0;           // variables created by name so far (see NameRef)

  InterpState();
  ~InterpState();
  InterpState(const InterpState&) = delete;
  InterpState& operator=(const InterpState&) = delete;
};

// The application context st belongs to, for the work that crosses into the rest of the runtime:
// built-in bodies, form objects and record-set fields, the host's hooks.
inline AppContext& Host(InterpState& st) {
  assert(st.host);
  return *st.host;
}

// The current token (of `type`, just read) is the delimiter ch.
inline bool IsDelimiter(const TokenState& t, int type, char ch) { return type == kTokDelimiter && t.text[0] == ch; }

// Reading another buffer from inside a run (execcode, a computed name, an event routine's
// arguments): the guard puts the reader back where it was, in the keyword mode it had, when it
// goes; Keep() leaves the reader where the inner reading left it (a page change, say).
class ReaderGuard {
 public:
  explicit ReaderGuard(TokenState& t) : t_(t), at_(t.at), keywordsOff_(t.keywordsOff) {}
  ~ReaderGuard() {
    t_.keywordsOff = keywordsOff_;
    if (!kept_) t_.at = at_;
    t_.valid = false;
  }
  ReaderGuard(const ReaderGuard&) = delete;
  ReaderGuard& operator=(const ReaderGuard&) = delete;
  // Reads `text` (a padded buffer of len bytes), plain names never keywords with keywordsOff.
  void Enter(const char* text, int32_t len, bool keywordsOff) {
    t_.at = Cursor{text, text, len};
    t_.valid = false;
    t_.keywordsOff = keywordsOff;
  }
  const Cursor& Saved() const { return at_; }
  bool SavedKeywordsOff() const { return keywordsOff_; }
  void Keep() { kept_ = true; }

 private:
  TokenState& t_;
  Cursor at_;
  bool keywordsOff_;
  bool kept_ = false;
};

// The compiled form of the loaded script (code.h), made when first needed.
inline CodeUnit& UnitOf(InterpState& st) {
  if (!st.code) st.code = std::make_unique<CodeUnit>();
  return *st.code;
}

// The frame of the routine running now (frame 0: the top level).
// Why running stops. Each reason keeps its details elsewhere: the error's number and message, the
// pending page, the host's quit flag; the bits let the loop and the evaluators check them at once.
enum StopReason : uint8_t {
  kStopError = 1, // an error is pending (error.number)
  kStopQuit = 2,  // the application closes (exit, a fatal error)
  kStopPage = 4,  // a page load or a submit is pending (pendingPage)
  kStopAbort = 8, // a nested call changed the page: expressions unwind
};

inline void SetStop(InterpState& st, StopReason r, bool on) { st.stop = on ? (st.stop | r) : (st.stop & ~r); }
// The interpreter reads no further tokens (GetToken gives kTokNone): the application is quitting
// or a page load is pending.
inline bool ReadingStopped(const InterpState& st) { return st.stop & (kStopQuit | kStopPage); }
// An expression gives up: an error is pending, or a nested call changed the page.
inline bool ExprFailed(const InterpState& st) { return st.stop & (kStopError | kStopAbort); }
inline bool PagePending(const InterpState& st) { return st.stop & kStopPage; }

inline CallFrame& CurrentFrame(InterpState& st) { return *st.current; }
inline const CallFrame& CurrentFrame(const InterpState& st) { return *st.current; }
// Makes frame i the current one.
inline void SetFrame(InterpState& st, int i) {
  st.frame = i;
  st.current = &st.frames[(size_t)i];
}

// Whether a local slot of a routine holds the same name on every call: slot 0 (a function's value)
// and 1..n (its parameters) do; later ones fill in the order the run creates them.
inline bool FixedLocalSlot(const InterpState& st, int routine, int slot) {
  return (size_t)routine < st.script.labels.size() && slot <= st.script.labels[(size_t)routine].params;
}

// The variable an image's slot operand names (see kSlotLocal): a local of the routine running
// now, or a page variable; null for a name that is no variable or a slot not filled.
inline Variable* SlotVariable(InterpState& st, int32_t operand) {
  if (operand & kSlotLocal) {
    const LocalTable* locals = CurrentFrame(st).locals;
    int slot = operand & kSlotMask;
    return locals && slot < locals->size ? locals->slot[slot] : nullptr;
  }
  if (operand & kSlotNotVariable) return nullptr;
  return (size_t)operand < st.page.slots.size() ? st.page.slots[(size_t)operand].get() : nullptr;
}

// A position marker met through the token cache, so in the loaded script's text: noted for
// PositionText without a call unless the debugger hook listens (see NoteMarker).
inline void NoteCachedMarker(InterpState& st, const char* at) {
  if (st.lineHook && st.tok.scanMode == ScanMode::kExecuting) NoteMarker(st, at);
  else st.tok.positionAt = at;
}

} // namespace yorv::script
