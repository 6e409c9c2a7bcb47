// Built-in calls: the parameter block a built-in body gets, the argument mini-language of the
// keyword table's signatures and its two readers, CallBuiltin, and the tables by which each
// family of built-ins binds its bodies to keyword rows.
//
// A signature has one letter per argument; a space starts the optional ones and a comma their
// defaults: "s iiii,0,0,1,80" is one required string and four optional integers. The letters:
//   i k  integer expression (takes a default)     n  real expression
//   s    string expression into a temporary       l  string expression into the destination
//   m    integer into a given Value (variadic reader only)
//   a    string variable ('$' name, created)       b  existing String Array
//   c    existing Int Array                        f  existing Double Array
//   d    Int scalar, created                       e  existing Int scalar
//   g    existing array or String                  h  existing String scalar
//   j    any variable, created                     o  any existing variable
//   v    existing string variable or name$(index)  x  as v, created as a String when unknown
//   w    workspace letter a..z (takes a default)
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "script/keywords.h"
#include "script/value.h"

namespace yorv::script {

struct InterpState;
struct Variable;

constexpr int kMaxArgs = 20;          // argument positions of a signature
constexpr int kMaxBuiltinNesting = 63; // built-in calls in progress at once
constexpr uint32_t kArgDefault = 1u << 1; // flags: the default value was used

struct Arg {
  int32_t i = 0;            // i k w: the integer
  uint32_t flags = 0;       // kArgDefault
  double n = 0;             // n: the real
  Value* value = nullptr;   // s: the temporary; variable letters: the variable's value
  Variable* var = nullptr;  // variable letters: the variable
  Text* text = nullptr;     // v x: the text to write, a String variable's or an element's
};

struct ParamBlock {
  std::array<Arg, kMaxArgs> arg{};
  std::array<Value, kMaxArgs> temp{}; // the temporaries of 's' arguments
  int count = 0;                       // arguments the script gave (defaults not counted)
  Value dest;                          // String result of string-valued built-ins (capacity 1016)
  Value number;                        // result of the other built-ins, once the body returned
  const KeywordRow* row = nullptr;

  int32_t Int(int k) const { return arg[(size_t)k].i; }
  double Real(int k) const { return arg[(size_t)k].n; }
  // The text of an 's' argument, or of the string variable of a variable letter.
  std::string_view Str(int k) const {
    const Arg& a = arg[(size_t)k];
    if (a.text) return a.text->view();
    return a.value ? a.value->view() : std::string_view();
  }
  // The same NUL-terminated, not measured.
  const char* CStr(int k) const {
    const Arg& a = arg[(size_t)k];
    if (a.text) return a.text->c_str();
    return a.value ? a.value->str() : "";
  }
  Value& Val(int k) const { return *arg[(size_t)k].value; }
  bool Given(int k) const { return k < count && !(arg[(size_t)k].flags & kArgDefault); }
};

// A string-valued body's result: copied into the destination. Returns 1, or 0 on error 69.
int SetResult(AppContext& c, ParamBlock& p, std::string_view text);

// Reads the arguments of signature from the program pointer into p. With a row, the row's
// defaults (read once at start-up) are used; with row null they are parsed from the signature.
// Returns the number of arguments given, or -1 with an error raised.
int GetYBasicParams2(AppContext& c, const KeywordRow* row, std::string_view signature, ParamBlock& p);

// Where the variadic reader stores an argument: an int32 (i k w), a double (n), a Value (s l m;
// s and l require a String), or a variable pointer (the variable letters).
struct ParamOut {
  int32_t* i = nullptr;
  double* n = nullptr;
  Value* v = nullptr;
  Variable** var = nullptr;
  ParamOut(int32_t* p) : i(p) {}
  ParamOut(double* p) : n(p) {}
  ParamOut(Value* p) : v(p) {}
  ParamOut(Variable** p) : var(p) {}
};
// Reads the arguments of signature into the given places, one per letter. Same results.
int GetYBasicParams(AppContext& c, const KeywordRow* row, std::string_view signature,
                    std::initializer_list<ParamOut> outs);

// A keyword row with a body, or a built-in row whose body does not exist yet (its arguments are
// read, then error 37). `(` is optional, but required when needParen (value position). With
// `bound`, the row's argument list as compiled (the program pointer is then after the keyword,
// and the list is not read again). The result is an Int, a Double (real-valued rows) or a String
// (string-valued rows); it is 0 when the call ended the run or changed the page. It stays in the
// call's parameter block, to be read before the next built-in call; a String result is handed over
// into `into` (a String accumulator) instead when their texts have the same capacity, and the
// result is then `into`. Null with an error raised.
struct CallArgs;
const Value* CallBuiltin(InterpState& st, const KeywordRow& row, bool needParen, const CallArgs* bound = nullptr,
                         Value* into = nullptr);
// True when a call of row with `given` arguments may read them from their compiled forms: the
// row has a body, or is an intrinsic given all its arguments, and takes that many arguments, each
// a plain expression (letters i k n s l).
bool TakesPlainArguments(const KeywordRow& row, int given);
// The token at `at` of a bound list ('(', ',' or ')') has been read: the program pointer after it,
// and its text the token read last, as reading the list's text leaves them.
struct TokenState;
void PassBound(TokenState& t, const char* at, char token);
// Argument k of a bound list, with the program pointer where it starts.
struct Expr;
const Expr* BoundArgument(TokenState& t, const CallArgs& b, size_t k);
// The arguments of a list bound for a call that may be read in place: bit k is set when argument
// k is a String variable's name alone and the row reads it only as a text ('l', or 's' of a row
// that only reads). Whether the name is a String variable is seen when the call runs.
struct RowCall;
uint32_t ArgumentsByName(const RowCall& call, std::span<const Expr* const> exprs);
// The argument positions of row's signature.
int RowArgumentCount(const KeywordRow& row);

// How a family of built-ins names its bodies: keyword name -> body.
struct BuiltinBinding {
  std::string_view name;
  BuiltinFn fn;
};
// The body bound to a row, or null.
BuiltinFn RowHandler(const KeywordRow& row);
// The row can stand as a statement: a built-in with a result (dropped), or a page statement with
// a body (showmenu; loadurl and submit are statements of the loop itself).
bool CallsAsStatement(const KeywordRow& row);
// Rows named by the family tables that the keyword table does not have, or bound twice (for the
// table test); empty when every binding is sound.
std::string_view BindingFault();

} // namespace yorv::script
