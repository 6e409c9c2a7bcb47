// The compiled form of statements and expressions. The first time a statement of the loaded
// script runs it is read once more, through the same tokeniser, into a Stmt and its expressions
// into trees of nodes; later runs execute those. The text stays the source of truth: they run with
// the same value rules (operands.h), in the same order, raising the same errors with the same
// report as reading the text would. What cannot be known in advance is decided when they run:
// whether a name is a variable, an array or a function, and the type of the accumulator an
// operand goes into.
//
// What does not read cleanly (a syntax error, a computed name, a form object, a position marker
// inside an expression) is not compiled: its text is read each time, so
// its error comes where and when the text puts it. Built-ins read their arguments from the
// arguments' compiled forms when they can (CallArgs), other keyword rows run from their text at
// the position the node keeps; function calls bind their arguments from their nodes when they can.
//
// A unit holds what was compiled for one script text, keyed by where each statement and
// expression starts and by the keyword mode it was read in, with the forward jumps made over the
// text. It goes when the text goes (ForgetTokens), and lives on until the outermost run ends when
// that happens in the middle of one.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/arith.h"
#include "script/value.h"

namespace yorv::script {

struct Variable;
struct KeywordRow;
struct RowCall;
struct InterpState;
struct TokenState;
struct Expr;
struct CodeUnit;

enum class NodeKind : uint8_t {
  kNumber,  // literal: value, and its text for a String accumulator
  kQuote,   // string literal
  kName,    // a name not followed by '(': a variable, or a function called without arguments
  kElement, // name(args...): an element, or a function call read from the text
  kCommand, // a keyword row as an operand, run from its text
  kPrefix,  // '-', '+' or '!' and its operand
  kParen,   // ( expression )
  kBinary,  // left op right
  kField,   // a record-set field: @a.name (text), or @a(selector) (left)
};

// A name in compiled code, with what its last resolution allows to skip next time. A variable
// found at the top level stays found (page variables and globals live as long as the unit); a
// local is remembered by its routine and slot. A miss holds while no variable is created by name:
// in the frame it was looked up in, or in any frame of the same routine that, like that frame,
// holds only its parameters (the function's value and the parameters are there from the start).
struct NameRef {
  std::string_view name;        // NUL-terminated, in the unit's text store
  const std::string* text = nullptr; // the same, as the token text of an error report
  int32_t operand = -1;         // stored operand of a coded name token
  const char* after = nullptr;  // program pointer after the name token
  Variable* top = nullptr;      // resolution at the top level, once known
  int32_t localRoutine = -1;    // resolution to a local: its routine and slot, and whether the
  int32_t localSlot = -1;       // slot holds the same name on every call (FixedLocalSlot)
  bool localFixed = false;
  const void* missFrame = nullptr; // a miss: the locals table, its routine when it held only its
  int32_t missRoutine = -1;        // parameters (else -1), and the count of created variables
  uint32_t missCreated = 0;
  bool missed = false;
  int32_t routine = kRoutineUnknown; // the routine of the name, once looked up (-1: none)
  bool argsFromNodes = false;        // ... a function that takes its arguments from the nodes
  static constexpr int32_t kRoutineUnknown = -2;
};

// The argument list of a built-in called in compiled code, bound when the row reads each argument
// as a plain expression and each compiles on its own: the call then reads them from their
// compiled forms straight into its parameter block (params.h), not from the text. A list without
// parentheses (a statement) is bound only when it gives every argument.
struct CallArgs {
  const char* after = nullptr;        // program pointer after the keyword
  bool paren = false;                 // the list is in parentheses
  std::vector<const char*> at;        // where each argument starts: after its '(' or ','
  std::vector<const Expr*> exprs;     // the arguments given
  const char* close = nullptr;        // the ')' ending the list
  const std::string* rowText = nullptr; // the keyword: the token read before the list
  const RowCall* rowCall = nullptr;     // the row's signature and body (RowCallOf), found once
  uint32_t byName = 0;                  // the arguments that may be read in place (ArgumentsByName)
};

// The argument list of a call of row, from `after` (the program pointer after the keyword, whose
// text is `keyword`), bound when it can be; null to read it from the text. Called while compiling
// an expression or a statement: the token state is restored. `end`: where the call's text must
// end (after the ')' or the last argument), null for the line end.
const CallArgs* BindArguments(InterpState& st, CodeUnit& unit, const KeywordRow& row, const char* after,
                              std::string_view keyword, const char* end);

struct Node {
  NodeKind kind = NodeKind::kNumber;
  char prefix = 0;               // kPrefix
  Op op = kOpNone;               // kBinary
  bool opByToken = false;        // kBinary: and / or read as a token, not in place
  int8_t tokenType = 0;          // kName: its TokenType
  bool bareArg = false;          // an argument that is one name, number or keyword before ',' / ')'
  bool withArgs = false;         // kCommand: a parenthesised argument list follows
  int8_t fieldSet = -1;          // kField: the record set 0..9, -1 for a letter that names none
  bool selectorText = false;     // kField: the selector is a String (a name), else a number
  int32_t depth = 0;             // sub-expressions the text reader has open at this node
  Node* left = nullptr;          // kPrefix, kParen: the operand; kBinary: the left one; kField: the selector
  Node* right = nullptr;         // kBinary
  const char* start = nullptr;   // an operand: where its text starts
  const char* end = nullptr;     // program pointer after the node's text
  std::string_view text;         // literal text; the token text an error report of the node names
  Number num;                    // kNumber
  NameRef* name = nullptr;       // kName, kElement
  const KeywordRow* row = nullptr; // kCommand
  const CallArgs* call = nullptr;  // kCommand: its argument list bound, or null (read the text)
  std::vector<Node*> args;       // kElement
};

// One compiled expression, or the note that its text does not compile.
struct Expr {
  Node* root = nullptr;          // null: read the text each time
  const char* end = nullptr;     // program pointer after the expression
  int32_t maxDepth = 0;          // deepest nesting the text reader reaches in it
  bool lone = false;             // a lone name or literal up to a line or list end
  // The nesting up to which it is worth reading as numbers first (see RunNumber): kMaxEvalDepth
  // less maxDepth while it holds no keyword row but built-ins with a number as value whose
  // arguments are bound, and no name has turned out to call a function whose value is a String;
  // else -1 (nesting is never negative).
  mutable int32_t numbersUpTo = -1;
  std::string lastToken;         // the token the text reader read last (error reports after it)
};

// Where a forward jump from a place of the text ended (see JumpForward): the text never changes
// while it is loaded, so the same jump from the same place ends there again.
struct Jump {
  const char* from = nullptr;   // program pointer where the jump started
  int32_t offset = 0;           // its stored target, -1 for none
  int kind = 0;                 // ScanKind, and whether it was read with keywords off
  int id = 0;                   // keyword it ended at
  int32_t operand = 0;          // that keyword's stored operand
  const char* to = nullptr;     // program pointer after that keyword
  const char* marker = nullptr; // the last position marker passed on the way, or null
};
constexpr size_t kJumpSlots = 4096; // power of two

// The statements compiled so far. Statements of other kinds, and those whose parts do not compile,
// are read from the text each time (kText).
enum class StmtKind : uint8_t {
  kText,
  kAssign, // name = value
  kAssignElement, // name(index, ...) = value
  kIf,     // if condition then
  kElseIf, // elseif condition then
  kElse,
  kGoto,   // goto `label: jumps to the statement after the label
  kEndIf,  // endif, end if
  kFor,    // for name = first to limit [step step]
  kNext,   // next [name]
  kWhile,  // while condition
  kWend,
  kReturn,
  kBuiltin, // a built-in called as a statement, its argument list bound
  kPrint,   // print, pprint: items and separators
  kCall,    // call name(args): the routine found, its arguments bound from their nodes
};

// One part of a compiled print statement: an item (an expression read as a String or as a number,
// as its first token decides) or a separator (';' pads to a tab stop, ',' adds nothing).
struct PrintPart {
  const Expr* item = nullptr;    // null: a separator
  const char* at = nullptr;      // where the item starts
  bool text = false;             // the item is read as a String
  char separator = 0;            // ';' or ','
};

// The parts of a compiled for statement: where the first value, the limit and the step (null:
// none) start with their compiled expressions, and where the body starts.
struct ForParts {
  const char* first = nullptr;
  const char* limit = nullptr;
  const char* step = nullptr;
  const char* body = nullptr;
  const Expr* firstExpr = nullptr;
  const Expr* limitExpr = nullptr;
  const Expr* stepExpr = nullptr;
};

struct Stmt {
  StmtKind kind = StmtKind::kText;
  const char* token = nullptr;   // where its first token starts (after a position marker)
  const char* marker = nullptr;  // the position marker read before that token, or null
  const char* body = nullptr;    // program pointer after the first token
  int32_t operand = -1;          // the keyword's stored operand
  NameRef* name = nullptr;       // kAssign: the target; kFor: the counter
  const char* value = nullptr;   // kAssign: where the value starts
  const Expr* expr = nullptr;    // kAssign: the value; kIf, kWhile: the condition
  const char* after = nullptr;   // kIf, kElseIf: after then; kNext: after the counter name (or
                                 // where a token other than a name starts); kGoto: the target
  std::vector<const char*> indexAt;  // kAssignElement: where each index starts ...
  std::vector<const Expr*> indexes;  // ... and the index compiled
  // kAssign of `t$ = t$ + operand` where the operand reads only literals, variables (these names,
  // when they all are variables) and built-ins that only read: the operand's text is appended to
  // a long t$ in place, without copying t$.
  bool append = false;
  std::vector<NameRef*> appendNames;
  ForParts loop;                 // kFor
  const KeywordRow* row = nullptr; // kBuiltin: the built-in ...; kPrint: print or pprint
  const CallArgs* call = nullptr;  // ... and its arguments
  std::vector<PrintPart> print;    // kPrint; `after`: past the token that ends the statement
  int32_t routine = -1;            // kCall: the routine; `expr`: name(args) as a call node
  // kIf, kElse, kElseIf, kFor, kWhile, kReturn: the forward jump the statement takes (to its
  // if's next branch or endif, its loop's end, its routine's end), kept with it: a direct target.
  mutable Jump jump;
  // The statements that ran after this one, and where this one left the program pointer before
  // each: the one after it in the text and, for a statement that may jump, the one it jumps to
  // (the last one met).
  std::array<Stmt*, 2> next{};
  std::array<const char*, 2> nextAt{};
};


// A direct-mapped front of a unit's index: the last entries looked up, by start position. Plain
// records, so that a new unit clears them in one go.
template <typename T>
struct HotSlots {
  static constexpr size_t kSlots = 128; // power of two
  struct Slot {
    const char* first;
    T* second;
  };
  Slot slot[kSlots] = {};
  Slot& at(const char* p) {
    uintptr_t h = (uintptr_t)p;
    return slot[(h ^ (h >> 11)) & (kSlots - 1)];
  }
};

// The statements or the expressions of a unit: kept in the order they were made, found by where
// they start, the last ones looked up first.
template <typename T>
struct CodeIndex {
  std::deque<T> list;
  std::unordered_map<const char*, T*> byStart;
  std::unique_ptr<HotSlots<T>> hot; // made on first use

  // The entry starting at `at`; `made` tells a new, empty one, for the caller to fill.
  T& At(const char* at, bool& made) {
    made = false;
    if (hot) {
      auto& slot = hot->at(at);
      if (slot.first == at) return *slot.second;
    }
    return find(at, made);
  }

 private:
  [[gnu::noinline]] T& find(const char* at, bool& made) {
    if (!hot) hot = std::make_unique<HotSlots<T>>();
    auto [it, fresh] = byStart.try_emplace(at, nullptr);
    if (fresh) {
      it->second = &list.emplace_back();
      made = true;
    }
    hot->at(at) = {at, it->second};
    return *it->second;
  }
};

struct CodeUnit {
  std::vector<Jump> jumps;      // kJumpSlots by start position and kind, made on first use
  CodeIndex<Expr> exprs[2];     // [1]: read with keywords off
  CodeIndex<Stmt> stmts[2];
  std::deque<Node> nodes;
  std::deque<CallArgs> calls;
  std::deque<NameRef> names;
  std::deque<std::string> texts;
  // Where the calls of each routine (by label index) enter its body, per keyword mode: a statement
  // that never runs, whose successor in the chain is the body's first statement.
  std::vector<std::unique_ptr<Stmt>> entries[2];
};

// A NameRef for the name token just read.
NameRef& NewName(CodeUnit& unit, const TokenState& t);

// The compiled expression starting at the program pointer, compiled now if it was never met; null
// when the text must be read: compilation is off, the text is not the loaded script's, or the
// expression does not compile.
const Expr* ExprAt(InterpState& st);

// The statement starting at the program pointer, compiled now if it was never met; null when the
// text must be read (as for ExprAt).
Stmt* StmtAt(InterpState& st);
// Where the statement loop is: the statement that ran last and the unit it belongs to. The one
// after it is usually the one that followed it last time.
struct StmtChain {
  Stmt* last = nullptr;
  const CodeUnit* unit = nullptr;
};
// The chain a run of routine's body starts with, the program pointer at its first statement: its
// entry (CodeUnit::entries), or an empty chain when statements are not compiled there.
StmtChain RoutineEntry(InterpState& st, int routine);
// Runs the statements from the program pointer on while they are compiled: kReadText when the text
// must read the one at the program pointer (its first token, a line end or the text's end), else
// a result that ends the run. `watched`: the run checks MayGoOn before each statement.
int RunCompiled(InterpState& st, StmtChain& chain, bool watched);
constexpr int kReadText = -3;

// The node of a compiled argument read as EvalInt, EvalReal and EvalString read an expression
// (calls.cpp binds compiled arguments with these); `base` is the nesting the text reader has
// there, less the node's depth within its expression. 1, or 0 with an error pending.
int NodeInt(InterpState& st, const Node& n, int32_t& out, int base);
int NodeReal(InterpState& st, const Node& n, double& out, int base);
int NodeString(InterpState& st, const Node& n, Value& out, int base);

// Evaluates one operand node of e (its right operand, say) into acc, with e's nesting, and leaves
// the program pointer after e. False, with nothing done, as for RunExpr.
bool RunOperand(InterpState& st, const Expr& e, const Node& n, Value& acc);

// When e is a built-in alone whose value is a String and whose argument list is bound: runs it as
// evaluating e into a String accumulator does and gives its result (null when the call gave
// nothing, see CallBuiltin), leaving the program pointer for the caller to pass over e. 1, or 0
// with the evaluation failed; -1, with nothing done, for other expressions.
int RunTextCall(InterpState& st, const Expr& e, const Value*& result);

// Evaluates e into acc (whose type is the context, as for the text reader) and leaves the program
// pointer after it (where the failing part left it after an error or a cut-short call). Returns
// false, with nothing evaluated, when it would nest deeper from here than the text reader allows:
// the caller reads the text then, which raises error 92.
bool RunExpr(InterpState& st, const Expr& e, Value& acc);

// The numeric reading of a tree, without an accumulator Value: for what reads numbers (literals,
// numeric variables and elements, operators, parentheses, built-ins with a number as value whose
// arguments are bound, user functions whose value starts as a number). It stops at what it does
// not cover before anything ran: the general evaluation can start over. After a call it never
// stops (a call would run twice): the node holding it finishes by the general evaluation, and
// where a call leaves an accumulator that is no number, the nodes above take it as that
// evaluation would (kText). `out` comes in holding the accumulator's value, which an operand that
// gives nothing leaves as it is.
enum class NumberRead : uint8_t {
  kDone,   // out holds the value
  kBail,   // a String, a keyword row, an array: the general evaluation reads it
  kCall,   // as kBail, at a call of a function whose value is a String
  kFailed, // an error is pending
  kText,   // after a call, the node's accumulator is a String: it waits in InterpState::callText
};
NumberRead NumberNode(InterpState& st, const Node& n, Number& out, int base);
// NumberNode of a kElement node.
NumberRead NumberElement(InterpState& st, const Node& n, Number& out, int base);
// The end of a numeric reading that gave kText, as reading a String accumulator as a number ends:
// error 59, 0 returned. With e, the reading was of all of e, and the reader passes over it first.
int TextAsNumber(InterpState& st, const Expr* e);

// Drops what was compiled for the loaded script (its text goes). During a run the unit is kept
// until the outermost run ends, as evaluations in progress may still hold its nodes.
void ForgetCode(InterpState& st);
// The outermost run ended: units dropped during it go now.
void ReleaseRetiredCode(InterpState& st);

} // namespace yorv::script
