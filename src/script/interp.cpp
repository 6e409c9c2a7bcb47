// The interpreter state's life (initialise in the constructor, reset, release) and RunScript:
// nesting depth, the outermost run's clean-up and the pending page load.
#include "script/interp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "builtins/script_files.h"
#include "host/context.h"
#include "host/log.h"
#include "script/calls.h"
#include "script/code.h"
#include "script/errors.h"
#include "script/program.h"
#include "script/source.h"
#include "script/statements.h"

namespace yorv::script {

namespace {

// Pops every frame above the top level, destroying their locals.
void unwindFrames(InterpState& st) {
  for (int f = st.frame; f > 0; --f) {
    CallFrame& fr = st.frames[(size_t)f];
    PopLocals(st, fr.locals, fr.localTopAtEntry);
    fr = CallFrame{};
  }
  SetFrame(st, 0);
}

void destroyLocals(InterpState& st) {
  for (size_t n = 0; n < st.frames.size(); ++n)
    if (CallFrame& f = st.frames[n]; f.locals)
      for (int i = 0, end = std::min(f.locals->used, f.locals->size); i < end; ++i)
        if (f.locals->slot[i]) f.locals->slot[i]->~Variable();
}

} // namespace

InterpState::InterpState() {
  frames.resize(kDefaultFrames);
  SetFrame(*this, 0);
  InitLocalStack(localStack);
  tok.at = Cursor{EmptyText(), EmptyText(), 0};
  script.events.fill(-1);
  page.slots.resize(kPageTableStart);
  tokens.entries.reset(static_cast<TokenCacheEntry*>(platform::MapZeroed(TokenCache::kBytes)));
  if (!tokens.entries) throw std::bad_alloc();
  const char* noCompile = std::getenv("YORV_NO_COMPILE");
  compile = !noCompile || !*noCompile || std::strcmp(noCompile, "0") == 0;
}

InterpState::~InterpState() { destroyLocals(*this); }

void ResetScript(InterpState& st) {
  unwindFrames(st);
  st.frames[0] = CallFrame{};
  st.loopTop = 0;
  ResetPageTable(st, 0);
  ReleaseExtensions(Host(st), false); // before the library table goes with the script
  ForgetTokens(st);              // before the text goes: it reads a pending position marker
  st.script = Script{};
  st.script.events.fill(-1);
  ResetLocalStack(st.localStack);
  st.options = Options{};
  st.tok.at = Cursor{EmptyText(), EmptyText(), 0};
  st.tok.valid = false;
  st.tok.keywordsOff = false;
  st.tok.scanMode = ScanMode::kIdle;
  SetStop(st, kStopAbort, false);
}

void ClearError(InterpState& st) {
  st.error.number = 0;
  st.error.message.clear();
  SetStop(st, kStopError, false);
}

void ResetInterpreter(AppContext& c) {
  InterpState& st = c.interp;
  ResetScript(c.interp);
  st.error = ErrorState{};
  st.pendingPage.clear();
  SetStop(st, kStopError, false);
  SetStop(st, kStopPage, false);
  st.submitRequested = false;
  st.authenticated = false;
  st.runDepth = 0;
  st.evalDepth = 0;
  st.builtinDepth = 0;
  st.tok.position[0] = 0;
  st.tok.positionAt = nullptr;
}

void ReleaseInterpreter(AppContext& c) {
  InterpState& st = c.interp;
  builtins::CloseScriptFiles(c); // while the bundle its numbers use is still open
  ResetScript(c.interp);
  ReleaseExtensions(c, true);
  if (!LocalStackIntact(st.localStack)) LogPrintf("ERROR YBASIC LOCAL VAR STACK CORRUPTED \n");
  if (!st.isThread) FreeGlobals(*st.globals);
}

int LoadScriptBytes(InterpState& st, std::string bytes, int form) {
  ResetScript(st);
  return LoadScriptImage(st, std::move(bytes), form);
}

int LoadScriptFile(AppContext& c, std::string_view name) {
  std::string bytes;
  if (!LoadScriptSource(c, name, bytes)) return 0;
  c.interp.pageName.assign(name);
  return LoadScriptBytes(c.interp, std::move(bytes), kFormFile);
}

namespace {

// A run: the machine-stack check, the run depth, and the scan mode and sub-expression count that
// each run has of its own. Nested runs (functions in expressions, execcode) come here directly.
int runNested(InterpState& st, const char* entry, RunMode mode, int routineIndex, bool noArgs) {
  // Nested runs recurse on the machine stack: bounded by the stack they use rather than by a
  // count, so deep recursion works as far as it safely can.
  const char* here = static_cast<const char*>(__builtin_frame_address(0));
  if (st.runDepth > 0 && st.stackBase &&
      (size_t)(st.stackBase > here ? st.stackBase - here : here - st.stackBase) > st.stackBudget) {
    RaiseError(st, kErrStackOverflow);
    return kRunStopped;
  }
  ++st.runDepth;
  ScanMode savedMode = st.tok.scanMode;
  int savedEvalDepth = st.evalDepth; // each run counts its own sub-expressions; the stack check
  st.evalDepth = 0;                  // above bounds the runs
  st.tok.scanMode = ScanMode::kExecuting;
  int rc;
  if (mode == RunMode::kText) {
    st.tok.at.prog = entry;
    rc = RunStatements(st, RunMode::kText);
  } else if (mode == RunMode::kRoutine && !noArgs) { // a function in an expression: its arguments are next
    int index = routineIndex >= 0 ? routineIndex : FindRoutine(st, entry ? entry : "");
    int called = CallRoutine(st, index, CallMode::kNested, false);
    rc = called == kCallSub || called == kCallFunction ? RunStatements(st, RunMode::kRoutine, RoutineEntry(st, index))
         : called                                      ? kRunEnded
                                                       : kRunStopped;
  } else {
    rc = RunRoutine(st, entry ? entry : "", routineIndex, mode == RunMode::kCallText);
  }
  st.tok.scanMode = savedMode;
  st.evalDepth = savedEvalDepth;
  --st.runDepth;
  return rc;
}

// The outermost run: what it starts and what it settles when it ends (frames left by an error,
// retired code, a page change).
[[gnu::noinline]] int runOutermost(InterpState& st, const char* entry, RunMode mode, int routineIndex, bool noArgs) {
  st.statements = 0;
  SetStop(st, kStopAbort, false);
  st.stackBase = static_cast<const char*>(__builtin_frame_address(0));
  int rc = runNested(st, entry, mode, routineIndex, noArgs);

  unwindFrames(st);
  ReleaseRetiredCode(st);
  SetStop(st, kStopAbort, false);
  if (!PagePending(st)) return rc;
  if (st.error.handled) {
    st.error.number = 0;
    SetStop(st, kStopError, false);
  }
  st.error.lastText = st.error.message.substr(0, kErrorTextMax);
  st.error.message.clear();
  std::string page = std::move(st.pendingPage);
  st.pendingPage.clear();
  SetStop(st, kStopPage, false);
  bool submit = st.submitRequested;
  st.submitRequested = false;
  if (st.loadPage) st.loadPage(Host(st), page, submit);
  return kRunPageChange;
}

} // namespace

int RunScript(InterpState& st, const char* entry, RunMode mode, int routineIndex, bool noArgs) {
  if (st.runDepth > 0) return runNested(st, entry, mode, routineIndex, noArgs);
  return runOutermost(st, entry, mode, routineIndex, noArgs);
}

int RunLoadedScript(AppContext& c) {
  InterpState& st = c.interp;
  if (!st.script.text) return kRunStopped;
  st.tok.at = Cursor{st.script.text, st.script.text, st.script.textLen};
  st.tok.valid = false;
  return RunScript(c.interp, st.script.text, RunMode::kText, -1, true);
}

} // namespace yorv::script
