// The main loop and the statements that are neither assignments (assign.h) nor blocks (blocks.h):
// goto, end, exit, output (print, pprint, fprint), execcode, page requests (loadurl, submit, jplay)
// and built-ins called as statements. The loop runs each statement's compiled form when it has
// one (code.h) and reads the text otherwise, one switch on the token with the rare paths out of
// line.
#include "script/statements.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "builtins/script_files.h"
#include "host/context.h"
#include "host/log.h"
#include "journal/journal.h"
#include "script/assign.h"
#include "script/blocks.h"
#include "script/calls.h"
#include "script/code.h"
#include "script/declare.h"
#include "script/errors.h"
#include "script/expr.h"
#include "script/interp.h"
#include "script/keywords.h"
#include "script/params.h"
#include "script/program.h"
#include "script/scan.h"
#include "script/source.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::script {

namespace {

// --- Jumps and ends ------------------------------------------------------------------------------

void gotoStatement(InterpState& st) {
  TokenState& t = st.tok;
  const Script& s = st.script;
  int32_t stored = t.operand;
  if (stored >= 0 && stored < s.textLen) return JumpTo(st, Cursor{s.text + stored, s.text, s.textLen});
  int type = GetToken(st);
  if (type != kTokLabel) {
    if (type != kTokNone) RaiseError(st, kErrUndefinedLabel);
    return;
  }
  const LabelEntry* e = t.operand >= 0 ? RoutineAt(st, t.operand) : nullptr;
  if (!e || e->kind != kRoutineLabel) e = RoutineAt(st, FindRoutine(st, std::string_view(t.text, (size_t)t.len)));
  if (!e || e->kind != kRoutineLabel)
    return RaiseErrorDetail(st, ErrorText(kErrUndefinedLabel), std::string_view(t.text, (size_t)t.len), kErrUndefinedLabel);
  JumpTo(st, Cursor{s.text + e->offset, s.text, s.textLen});
}

// end, "end if", "end sub", "end function". A bare end finishes the run (1) when no loop and no if
// is open.
int endStatement(InterpState& st) {
  TokenState& t = st.tok;
  int type = GetToken(st);
  if (type == kTokCommand && t.id == kIdIf) return EndIf(st), kRunGoesOn;
  if (type == kTokCommand && (t.id == kIdSub || t.id == kIdFunction || t.id == kIdFunctionI ||
                              t.id == kIdFunctionF || t.id == kIdFunctionS))
    return EndRoutine(st);
  if (type != kTokNone) PutBack(st);
  if (st.loopTop > 0) return RaiseError(st, kErrLoopNotClosed), kRunGoesOn;
  if (CurrentFrame(st).ifDepth > 0) return RaiseError(st, kErrEndifExpected), kRunGoesOn;
  return kRunEnded;
}

// exit or exit(code): the code becomes the exit status, the application closes.
int exitStatement(InterpState& st) {
  TokenState& t = st.tok;
  int type = GetToken(st);
  bool paren = IsDelimiter(t, type, '(');
  if (!paren && type != kTokNone) PutBack(st);
  int32_t code = 0;
  type = GetToken(st);
  bool none = type == kTokEol || type == kTokFinished || type == kTokNone || IsDelimiter(t, type, ')');
  if (type != kTokNone) PutBack(st);
  if (!none && !EvalInt(st, code)) return kRunStopped;
  if (paren) {
    type = GetToken(st);
    if (!IsDelimiter(t, type, ')')) return RaiseError(st, kErrCloseParenExpected), kRunStopped;
  }
  if (journal::Playing(Host(st))) {
    constexpr const char* kStars = "******************************************\n";
    LogPrintf("%s", kStars);
    LogPrintf("YBasic Exit from Journal Playback\n");
    LogPrintf("%s", kStars);
  }
  Host(st).run.exitCode = code;
  SetQuit(Host(st), true);
  return kRunStopped;
}

// --- Output --------------------------------------------------------------------------------------

enum PrintTarget : int { kToPage, kToPrinter, kToFile };

// file: the script file number of fprint. A short write raises error 32.
void deliver(InterpState& st, int target, int32_t file, std::string_view text) {
  if (text.empty()) return;
  if (target == kToFile) return (void)builtins::ScriptFilePrint(Host(st), file, text);
  if (target == kToPrinter) return LogPrintf("%s", std::string(text).c_str());
  if (st.printSink) return st.printSink(Host(st), text);
  ScriptLog(text);
}

// The text of one print statement, delivered at each line end and when the buffer fills. Each
// statement has its own: a print inside a routine called from a print item writes its lines
// without touching the outer statement's pending text.
struct PrintLine {
  InterpState& st;
  int target;
  int32_t file = -1; // fprint's file number
  size_t column = 0; // characters since the last line end
  std::string b;

  void flush() {
    deliver(st, target, file, b);
    b.clear();
  }
  void add(std::string_view s) {
    if (s.size() > kPrintBufferSize) return; // longer than the buffer: dropped
    if (b.size() + s.size() + kPrintFlushRoom > kPrintBufferSize) flush();
    b.append(s);
    size_t nl = s.rfind('\n');
    column = nl == std::string_view::npos ? column + s.size() : s.size() - nl - 1;
    if (nl != std::string_view::npos) flush();
  }
  // One item, its expression e (null: read the text) read as a String or as a number. False when
  // it failed.
  bool item(const Expr* e, bool text) {
    if (text) {
      Value s;
      if (!EvalStringAt(st, e, s)) return false;
      add(s.view());
      return true;
    }
    double d;
    if (!EvalRealAt(st, e, d)) return false;
    char buf[kNumberTextMax];
    add(std::string_view(buf, (size_t)FormatRounded(buf, d)));
    return true;
  }
  void tab() { add(std::string(8 - column % 8, ' ')); } // ';' pads to a tab stop
  // The statement's end: a line end unless it ended right after ';' or ','.
  void end(bool trailing) {
    if (!trailing) add(target == kToFile ? "\r\n" : "\n");
    flush();
  }
};

// Whether the item at the program pointer is read as a String (StringItemStart).
bool stringItem(InterpState& st) {
  int type = GetToken(st);
  bool text = StringItemStart(st.tok, type);
  if (type != kTokNone) PutBack(st);
  return text;
}

void printStatement(InterpState& st, int target) {
  TokenState& t = st.tok;
  PrintLine line{st, target, -1, 0, {}};
  if (target == kToFile) { // "fprint n, items": the number must be open before the items run
    if (!EvalInt(st, line.file) || !builtins::ScriptFileAt(Host(st), line.file)) return;
    if (!IsDelimiter(t, GetToken(st), ',')) return RaiseError(st, kErrCommaExpected);
  }
  bool trailing = false; // the statement ended right after ';' or ','
  for (;;) {
    int type = GetToken(st);
    if (type == kTokNone) return;
    if (type == kTokFinished || (type == kTokEol && t.text[0] != ';')) {
      if (type == kTokFinished) PutBack(st);
      break;
    }
    if (type != kTokEol && !IsDelimiter(t, type, ',')) { // an item
      PutBack(st);
      bool text = stringItem(st);
      if (!line.item(ExprAt(st), text)) return;
      trailing = false;
      type = GetToken(st);
      if (type == kTokNone) return;
      if (type == kTokFinished || (type == kTokEol && t.text[0] != ';')) {
        if (type == kTokFinished) PutBack(st);
        break;
      }
      if (type != kTokEol && !IsDelimiter(t, type, ',')) return RaiseError(st, kErrSyntax);
    }
    if (type == kTokEol) line.tab();
    trailing = true;
  }
  line.end(trailing);
}

} // namespace

bool StringItemStart(const TokenState& t, int type) {
  return type == kTokQuote || type == kTokStrVar || (type == kTokCommand && t.row && (t.row->kind & kKindString));
}

void RunPrint(InterpState& st, const Stmt& s) {
  TokenState& t = st.tok;
  PrintLine line{st, s.row->id == kIdPprint ? kToPrinter : kToPage, -1, 0, {}};
  bool trailing = false;
  for (const PrintPart& p : s.print) {
    if (ReadingStopped(st)) return; // the next token reads as nothing
    if (!p.item) {
      if (p.separator == ';') line.tab();
      trailing = true;
      continue;
    }
    t.at.prog = p.at;
    t.valid = false;
    if (!line.item(p.item, p.text)) return;
    trailing = false;
  }
  if (ReadingStopped(st)) return;
  t.at.prog = s.after;
  t.valid = false;
  line.end(trailing);
}

namespace {

// --- execcode ------------------------------------------------------------------------------------

// Runs text as plain program text in a nested run; the program pointer, the keyword flag and the
// loop stack (whose entries may point into the text) are restored afterwards.
int execCode(InterpState& st) {
  TokenState& t = st.tok;
  int type = GetToken(st);
  if (!IsDelimiter(t, type, '(')) return type != kTokNone ? (RaiseError(st, kErrOpenParenExpected), kRunGoesOn) : kRunGoesOn;
  Value text;
  if (!EvalString(st, text)) return kRunGoesOn;
  std::string code = text.str();
  if (code.empty() || code.back() != '\n') code += '\n';
  std::string buffer = PadText(code);

  int loopTop = st.loopTop, owned = CurrentFrame(st).loopsOwned, frame = st.frame;
  int rc;
  {
    ReaderGuard reader(t);
    reader.Enter(buffer.data(), (int32_t)code.size(), false); // plain text with its keywords
    rc = RunScript(st, buffer.data(), RunMode::kText, -1, true);
  }
  if (st.loopTop > loopTop && st.frame == frame) { // entries into the text that goes now
    st.loopTop = loopTop;
    CurrentFrame(st).loopsOwned = owned;
  }
  if (rc == kRunPageChange) return kRunPageChange;
  if (!(st.stop & (kStopQuit | kStopError))) {
    type = GetToken(st);
    if (!IsDelimiter(t, type, ')') && type != kTokNone) RaiseError(st, kErrCloseParenExpected);
  }
  return kRunGoesOn;
}

// --- Page requests -------------------------------------------------------------------------------

bool isDialogRequest(std::string_view page) {
  static const char* const names[] = {"#OPENDLG", "#SAVEASDLG", "#PICKDATE", "#PICKTIME", "#DIRDLG"};
  for (const char* n : names) {
    size_t len = std::strlen(n);
    if (page.size() != len) continue;
    size_t i = 0;
    while (i < len && (page[i] | 0x20) == (n[i] | 0x20)) ++i;
    if (i == len) return true;
  }
  return false;
}

int loadUrl(InterpState& st) {
  TokenState& t = st.tok;
  if (!st.authenticated) return RaiseErrorDetail(st, "Error", "Not Authenticated.", kErrDbError), kRunStopped;
  Value page, arg;
  if (!EvalString(st, page)) return kRunStopped;
  int type = GetToken(st);
  if (IsDelimiter(t, type, ',')) {
    if (!EvalString(st, arg)) return kRunStopped;
  } else if (type != kTokNone) {
    PutBack(st);
  }
  std::string name = page.str();
  if (isDialogRequest(name)) {
    // The pickers and their answer messages belong to the platform dialogs, which this build
    // does not have: the request is answered as cancelled (no page change).
    LogPrintf("Yorv: %s not available\n", name.c_str());
    return kRunPageChange;
  }
  if (name.size() > kPendingPageMax) name.resize(kPendingPageMax);
  st.pendingPage = name;
  SetStop(st, kStopPage, true);
  return kRunPageChange;
}

int pageRequest(InterpState& st, int id) {
  if (id == kIdSubmit) {
    st.submitRequested = true;
    SetStop(st, kStopPage, true);
  } else {
    journal::PlayJournal(Host(st)); // the events follow once this run has unwound
  }
  return kRunPageChange;
}

// --- The loop ------------------------------------------------------------------------------------

// A keyword row used as a statement: built-ins with their parentheses optional and the result
// dropped. The intrinsics (sin, abs, ...: rows with no body, evaluated only inside expressions)
// and keywords without a statement meaning are unsupported (37) before anything after them is
// read.
void keywordStatement(InterpState& st) {
  const KeywordRow& row = *st.tok.row;
  if (!CallsAsStatement(row))
    return RaiseErrorDetail(st, ErrorText(kErrUnsupportedFunction), row.name, kErrUnsupportedFunction);
  CallBuiltin(st, row, false);
}

// The text ended. In a routine run that means the routine never returned.
int finished(InterpState& st, RunMode mode) {
  if (mode != RunMode::kText) {
    if (st.loopTop > 0) return RaiseError(st, kErrLoopNotClosed), kRunStopped;
    if (CurrentFrame(st).ifDepth > 0) return RaiseError(st, kErrEndifExpected), kRunStopped;
    return RaiseError(st, kErrEndsubExpected), kRunStopped;
  }
  return kRunEnded;
}

// Statements that are rare or long; the loop keeps only the frequent ones inline.
int commandStatement(InterpState& st, int id) {
  switch (id) {
    case kIdPrint: printStatement(st, kToPage); return kRunGoesOn;
    case kIdPprint: printStatement(st, kToPrinter); return kRunGoesOn;
    case kIdFprint: printStatement(st, kToFile); return kRunGoesOn;
    case kIdIff: IffStatement(st); return kRunGoesOn;
    case kIdElseIf: ElseStatement(st, true, st.tok.operand, nullptr, nullptr); return kRunGoesOn;
    case kIdElse: ElseStatement(st, false, st.tok.operand, nullptr, nullptr); return kRunGoesOn;
    case kIdEndIf: EndIf(st); return kRunGoesOn;
    case kIdBreak:
    case kIdExitFor: BreakStatement(st, false); return kRunGoesOn;
    case kIdContinue: BreakStatement(st, true); return kRunGoesOn;
    case kIdGoto: gotoStatement(st); return kRunGoesOn;
    case kIdEnd: return endStatement(st);
    case kIdExit: return exitStatement(st);
    case kIdRem: SkipLine(st); return kRunGoesOn;
    case kIdDim: case kIdDimI: case kIdDimF: case kIdDimS: case kIdDimO: DimStatement(st, id); return kRunGoesOn;
    case kIdRedim: RedimStatement(st); return kRunGoesOn;
    case kIdExecCode: return execCode(st);
    case kIdLoadUrl: return loadUrl(st);
    case kIdSubmit: case kIdJplay: return pageRequest(st, id);
    case kIdSub: case kIdFunction: case kIdFunctionI: case kIdFunctionF: case kIdFunctionS: case kIdClass:
      SkipDefinition(st);
      return kRunGoesOn;
    case kIdEndClass: return kRunGoesOn;
    case kIdCall: CallStatement(st); return kRunGoesOn;
    case kIdReturn: {
      int32_t target = st.tok.operand;
      return ReturnStatement(st, target, ExprAt(st));
    }
    case kIdEndSub: case kIdEndFunction: return EndRoutine(st);
    default: keywordStatement(st); return kRunGoesOn;
  }
}

} // namespace

bool MayGoOn(InterpState& st) {
  if (st.parent && (st.parent->interp.error.number || st.parent->run.quit)) return false;
  if (st.statementLimit && ++st.statements > st.statementLimit) {
    RaiseError(st, kErrInfiniteLoop);
    return false;
  }
  return true;
}

int RunStatements(InterpState& st, RunMode mode) { return RunStatements(st, mode, StmtChain{}); }

int RunStatements(InterpState& st, RunMode mode, StmtChain chain) {
  TokenState& t = st.tok;
  const bool watched = st.parent || st.statementLimit; // neither changes while a script runs
  for (;;) {
    if (int rc = RunCompiled(st, chain, watched); rc != kReadText) return rc;
    switch (GetToken(st)) {
      case kTokEol:
      case kTokLabel: continue;
      case kTokVariable:
      case kTokStrVar: Assignment(st); continue;
      case kTokCommand:
        switch (t.id) {
          case kIdNext: NextStatement(st, nullptr); continue;
          case kIdIf: {
            int32_t target = t.operand;
            IfStatement(st, target, ExprAt(st), nullptr);
            continue;
          }
          case kIdFor: ForStatement(st); continue;
          case kIdWhile: {
            int32_t target = t.operand;
            WhileStatement(st, target, ExprAt(st));
            continue;
          }
          case kIdWend: WendStatement(st); continue;
          default:
            if (int rc = commandStatement(st, t.id); rc != kRunGoesOn) return rc;
            continue;
        }
      case kTokFinished: return finished(st, mode);
      case kTokNone: return st.stop & kStopAbort ? kRunPageChange : kRunStopped;
      default:
        RaiseErrorDetail(st, ErrorText(kErrSyntax), std::string_view(t.text, (size_t)t.len), kErrSyntax);
        return kRunStopped;
    }
  }
}

void ExpectEnd(InterpState& st) {
  const char* p = st.tok.at.prog;
  if (*p == '\n' || *p == '\r' || *p == ':' || *p == ';') { // the line end itself, without a token read
    st.tok.at.prog = p + 1;
    return;
  }
  int type = GetToken(st);
  if (type == kTokEol || type == kTokNone) return;
  if (type == kTokFinished) return PutBack(st);
  RaiseError(st, kErrEolExpected);
}


} // namespace yorv::script
