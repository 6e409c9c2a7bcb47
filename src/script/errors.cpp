// The error table, RaiseError / RaiseErrorDetail with their framed report and error-handler
// dispatch, and the error built-ins. Everything that stops a script goes through here: the first
// error wins, later ones are dropped, and every loop of the interpreter unwinds while it is set.
#include "script/errors.h"

#include <algorithm>
#include <string>

#include "bundle/bundle_file.h"
#include "host/context.h"
#include "host/log.h"

namespace yorv::script {

namespace {

// Trailing spaces belong to the texts.
constexpr std::string_view kTexts[kErrorCount + 1] = {
    "", // 0
    "unbalanced parentheses", // 1
    "no expression present", // 2
    "unknown identifier", // 3
    "not a number", // 4
    "Label table full", // 5
    "Duplicate label", // 6
    "Undefined label", // 7
    "THEN expected", // 8
    "TO expected", // 9
    "too many nested FOR loops", // 10
    "NEXT without FOR", // 11
    "too many nested GOSUBs", // 12
    "RETURN without GOSUB", // 13
    "Variable not found", // 14
    "String Expected", // 15
    "( Expected", // 16
    ") Expected", // 17
    "Variable Redeclaration", // 18
    "',' Expected ", // 19
    "Array/String bounds overflow", // 20
    "Dim size error", // 21
    "Unable to open database", // 22
    "Form Object Not Found ", // 23
    "Form Object Property Not Found ", // 24
    "Workspace Out of range ", // 25
    "Numeric variable redeclared as string", // 26
    "Illegal Field Type", // 27
    "syntax error", // 28
    "String Variable Expected", // 29
    "Database Field Not Found", // 30
    "FileOpen Error", // 31
    "FileWrite Error", // 32
    "DBError", // 33
    "RecordSet Not Closed.", // 34
    "Database Not Open.", // 35
    "Recset Not Open.", // 36
    "Unsupported Function.", // 37
    "WEND Expected.", // 38
    "NEXT Expected.", // 39
    "ENDIF Expected.", // 40
    "Method not Found.", // 41
    "Value Out Of Range.", // 42
    "RecordSet Not Open.", // 43
    "Infinite Loop Detected.", // 44
    "'=' Expected ", // 45
    "File Already Open in Workspace", // 46
    "Global Variables Not Allowed", // 47
    "IF Mismatch", // 48
    "too many nested IFs", // 49
    "Workspace Already Open", // 50
    "Unable to Load LIB", // 51
    "File Not Open", // 52
    "LIB Not Open", // 53
    "LIB Func Not Found", // 54
    "ENDSUB/ENDFUNCTION expected", // 55
    "Too Many Variables.", // 56
    "Sub/Func Param Count Mismatch.", // 57
    "Array Expected.", // 58
    "Integer Array Expected.", // 59
    "Numeric Variable Expected.", // 60
    "String Array Expected.", // 61
    "Array Already declared.", // 62
    "( Expected for Array Variable.", // 63
    "{ Expected.", // 64
    "} Expected.", // 65
    "Previous Sub/Function Not Closed.", // 66
    "Too Many Globals.", // 67
    "Literal Too Long.", // 68
    "Memory Not available for DIM.", // 69
    "For/While Loop not closed.", // 70
    "WHILE/WEND Mismatch", // 71
    "Stack UnderFlow", // 72
    "Syntax Error:Call Missing", // 73
    "Functions Should be assigned", // 74
    "Event Handlers should be SUB", // 75
    "Too Many Files ", // 76
    "Too Many Parsers ", // 77
    "Too Many Libs ", // 78
    "Property Readonly", // 79
    "Invalid Handle", // 80
    "2D Array Expected.", // 81
    "Index Out of Range.", // 82
    "Array Dims Do not Match.", // 83
    "4D String Arrays Not Supported.", // 84
    "Database Fields are Readonly.", // 85
    "Integer Variable Expected.", // 86
    "String to Numeric implicit cast not allowed.", // 87
    "Unknown String Operator.", // 88
    "Flt Array Expected.", // 89
    "End Expected Before sub/func.", // 90
    "Divide By Zero.", // 91
    "Stack Overflow.", // 92
    "Stack UnderFlow.", // 93
    "Unknown Stack Type.", // 94
    "String Vars/Func should end with $.", // 95
    "Too Many Open Frames ", // 96
    "Lut Already open ", // 97
    "Grid Already open ", // 98
    "CalcBox Already open ", // 99
    "Unsupported In This Version ", // 100
    "EOF Reached", // 101
    "Unexpected break", // 102
    "String Vars cannot be passed byref", // 103
    "Local Var Not Supported. Page or Global Var Expected.", // 104
    "Variable Expected", // 105
    "Property Writeonly", // 106
    "Unknown Class", // 107
    "Variable Type Expected.", // 108
    "Type Mismatch.", // 109
    "Too many Dimensions.", // 110
    "Bas-VM Version Mismatch.Please Rebuild Bas (Maybe Encrypt Issue).", // 111
    "Invalid Escape Character after \\.", // 112
    "Unexpected Endsub/EndFunction.", // 113
    "YBasic Keywords cannot be used as Labels/Vars.", // 114
    "Globals cannot be created in threads.", // 115
    "Invalid Command.", // 116
    "Unknown Operator.", // 117
    "EOL Expected.", // 118
};

// Each non-empty report part goes on its own line between this top and the bottom rule, so a
// report with only a message is three lines of frame and one of text.
constexpr std::string_view kFrameTop = "*****************************\nYorv: YBasic Error : ";
constexpr std::string_view kFrameBottom = " \n*****************************\n";

// Truncates to max bytes; a shorter string is left as it is.
void cut(std::string& s, size_t max) {
  if (s.size() > max) s.resize(max);
}

// The framed report: position text, token text and message, each on a line when not empty.
void report(InterpState& st) {
  // RaiseError empties the message and puts the table text into the token, so its report shows the
  // text through the token part; RaiseErrorDetail's report shows it through the message part. Any
  // part that is empty is left out.
  std::string_view parts[3] = {PositionText(st), TokenText(st.tok), st.error.message};
  // With a sink, the whole report goes to it as one string, and returning here keeps it out of the
  // log. Without one, it is logged piece by piece.
  if (st.reportSink) {
    std::string text(kFrameTop);
    for (std::string_view p : parts)
      if (!p.empty()) (text += p) += '\n';
    text += kFrameBottom;
    st.reportSink(Host(st), text);
    return;
  }
  LogPrintf("%s", std::string(kFrameTop).c_str());
  for (std::string_view p : parts)
    if (!p.empty()) LogPrintf("%s\n", std::string(p).c_str());
  LogPrintf("%s", std::string(kFrameBottom).c_str());
}

// A one-shot error-handler page takes the error: the session counts as authenticated and the
// handler page becomes the pending page load.
void dispatchToHandler(InterpState& st, int n) {
  // Without a handler page, the error only stops the script.
  if (st.error.handler.empty()) return;
  // The handler sees the message with ":" and the position text after it, or the page name when
  // there is no position text. After RaiseError the message was emptied, so it becomes just ":"
  // plus that place.
  st.error.message += ':';
  st.error.message += *PositionText(st) ? std::string_view(PositionText(st)) : std::string_view(st.pageName);
  // The cut comes after the append because the added place can push a detailed message past the
  // limit.
  cut(st.error.message, kErrorTextMax);
  st.authenticated = true;
  st.error.handled = n;
  // The name is moved into the pending load, and then cleared below so that it is certainly empty:
  // the handler takes one error only, and a later error with no new seterrhandler just stops.
  st.pendingPage = std::move(st.error.handler);
  SetStop(st, kStopPage, true);
  st.error.handler.clear();
}

} // namespace

// Index 0 and any number outside 1..118 give an empty view, never an out-of-range read of the
// table.
std::string_view ErrorText(int n) { return n >= 1 && n <= kErrorCount ? kTexts[n] : std::string_view(); }

void RaiseError(InterpState& st, int n) {
  // While compiling, an error only marks the compile as failed: no number, stop, report or
  // handler.
  if (st.compiling) return (void)(st.compileFailed = true);
  // The first error wins. Because the number is set before the report and dispatch run, any raise
  // made during them returns here.
  if (st.error.number) return;
  st.error.number = n;
  SetStop(st, kStopError, true);
  st.error.message.clear();
  SetTokenText(st.tok, std::string(ErrorText(n)) + "\r\n");
  report(st);
  dispatchToHandler(st, n);
}

void RaiseErrorDetail(InterpState& st, std::string_view message, std::string_view detail, int n) {
  if (st.compiling) return (void)(st.compileFailed = true);
  if (st.error.number) return;
  st.error.number = n;
  SetStop(st, kStopError, true);
  // The message is built as "message - detail"; for example "Variable Not Found" with "x" gives
  // "Variable Not Found - x", then it is cut to the limit.
  st.error.message.assign(message);
  st.error.message += " - ";
  st.error.message += detail;
  cut(st.error.message, kErrorTextMax);
  st.tok.valid = false;
  report(st);
  dispatchToHandler(st, n);
}

// The old handler is cleared first, so an empty name or a page the bundle lacks leaves no handler
// at all.
int SetErrorHandler(AppContext& c, std::string_view page) {
  InterpState& st = c.interp;
  st.error.handler.clear();
  while (!page.empty() && page[0] == '!') page.remove_prefix(1);
  if (page.empty()) return 1;
  // The open only checks that the page exists; the handle is closed at once. A negative handle
  // means it is missing, and the handler stays cleared.
  int h = bundle::BundleFileOpen(c.bundle, page, bundle::kModeExisting, 0);
  if (h >= 0) {
    bundle::BundleFileClose(c.bundle, h);
    st.error.handler.assign(1, '!');
    st.error.handler.append(page);
  }
  // Returns 1 on every path, whether or not a handler was set.
  return 1;
}

} // namespace yorv::script
