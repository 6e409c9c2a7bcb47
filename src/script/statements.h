// The interpreter's main loop and the statements outside assign.h and blocks.h: goto, end, exit,
// rem, execcode, print, pprint, fprint, loadurl, submit, jplay and built-ins called as statements.
// Declarations are in declare.h, expressions in expr.h, calls of user routines in calls.h.
#pragma once
#include <cstdint>

namespace yorv::script {

struct InterpState;
// Runs statements from the program pointer. Returns 0 when stopped (error, exit, a page change
// requested elsewhere), 1 when the text ended or `end` was met, 4 when this run requested a page
// change. A routine's run checks for open loops, ifs and frames when its text ends.
enum class RunMode : uint8_t;
int RunStatements(InterpState& st, RunMode mode);
// The same, the chain of compiled statements (code.h) taken up where `from` left it.
struct StmtChain;
int RunStatements(InterpState& st, RunMode mode, StmtChain from);

// The rarer reasons to stop before a statement: the parent of a script thread stopped, or the
// statement limit was reached (error 44 raised).
bool MayGoOn(InterpState& st);

// What a statement returns when the run goes on (else a RunResult that ends the run).
constexpr int kRunGoesOn = -1;

// A print item is read as a String when its first token (of `type`) is a literal, a String
// variable or a string-valued built-in; otherwise as a number.
struct TokenState;
bool StringItemStart(const TokenState& t, int type);

// A compiled print or pprint statement (code.h): what printStatement does after reading it.
struct Stmt;
void RunPrint(InterpState& st, const Stmt& s);

// The statement must end here: a line end, ':' or ';', or the end of the text (left for the
// loop). Anything else is error 118.
void ExpectEnd(InterpState& st);

} // namespace yorv::script
