// The keyword table: every YBasic keyword and built-in with its id, kind bits, argument signature
// and handler, sorted by name, plus the two derived maps (id -> row, first letter -> first row)
// and the lookup the tokeniser uses. Handler bodies live with their families; rows of keywords and
// of the intrinsics evaluated in expr.cpp have none.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::script {

struct ParamBlock; // the argument block handed to a built-in body (calls and built-ins)

// A built-in body: reads its arguments from the block, returns its integer result.
using BuiltinFn = int32_t (*)(AppContext& c, ParamBlock& p);

// Kind bits of a row; the interpreter routes built-in calls by these alone.
enum KeywordKind : int32_t {
  kKindString = 1 << 0,    // string-valued: the result is the block's destination text
  kKindValue = 1 << 1,     // returns a value
  kKindPage = 1 << 2,      // page statement (loadurl, submit, showmenu)
  kKindStatement = 1 << 3, // statement or operator keyword
  kKindReal = 1 << 4,      // real-valued (with bit 0 clear)
  kKindBlock = 1 << 5,     // block keyword (if, for, sub, ...)
};

struct KeywordRow {
  std::string_view name;      // lower case, at most 19 characters
  int16_t id;                 // the code in pre-tokenised text; synonyms share an id
  int16_t kind;               // KeywordKind bits
  std::string_view signature; // argument letters, " " before optional ones, ",defaults"
  BuiltinFn handler;          // null for keywords and intrinsics
};

constexpr int kKeywordRows = 306;
constexpr int kKeywordIdMax = 309;   // coded ids above this are "Invalid Command."
constexpr int kKeywordIdSlots = 320; // size of the id -> row map

// Keyword ids the interpreter itself dispatches on.
enum KeywordId : int16_t {
  kIdPrint = 1, kIdFunction = 2, kIdIff = 3, kIdThen = 4, kIdFor = 5, kIdNext = 6, kIdTo = 7,
  kIdGoto = 8, kIdEndOfText = 10, kIdCall = 11, kIdReturn = 12, kIdEnd = 13, kIdRem = 15,
  kIdDim = 16, kIdPprint = 19, kIdCos = 23, kIdLog = 28, kIdExitFor = 29, kIdAtof = 31,
  kIdStep = 50, kIdFprint = 59, kIdSin = 65, kIdIf = 66, kIdElse = 67, kIdEndIf = 68,
  kIdBreak = 69, kIdEndSub = 70, kIdRound = 89, kIdLoadUrl = 95, kIdSubmit = 96,
  kIdSub = 104, kIdExit = 116, kIdWhile = 118, kIdWend = 119, kIdElseIf = 121,
  kIdCalcVal = 144, kIdExecCode = 148, kIdDbgCmd = 150, kIdAddrOf = 156,
  kIdSetErrHandler = 165, kIdGbErrno = 167, kIdGbError = 166, kIdClass = 168, kIdEndClass = 169,
  kIdContinue = 184, kIdRedim = 185, kIdLog10 = 189, kIdSqrt = 195, kIdAbs = 196, kIdTan = 197,
  kIdAtan = 198, kIdPow = 200, kIdJplay = 223, kIdDimI = 228, kIdDimF = 229, kIdDimS = 230,
  kIdDimO = 231, kIdOption = 234, kIdShl = 235, kIdShr = 236, kIdEndFunction = 239,
  kIdAndB = 251, kIdOrB = 252, kIdXorB = 253, kIdNotB = 254, kIdFunctionF = 255,
  kIdFunctionI = 256, kIdFunctionS = 258, kIdGetVarType = 271, kIdExtern = 278,
  kIdExternPas = 279, kIdByRef = 282, kIdByVar = 283, kIdExp = 284, kIdAnd = 298, kIdOr = 299,
};

// The table, sorted by name (byte order of the lower-case names).
const std::array<KeywordRow, kKeywordRows>& KeywordTable();

// The row of a keyword id (for synonyms the later row), or null when no row has that id.
const KeywordRow* KeywordById(int id);

// Finds name (any case) among the rows of its first letter. Returns the row or null.
const KeywordRow* LookupKeywordRow(std::string_view name);
// Built-ins whose bodies only read their arguments and return a value: they write no variable,
// and a String argument may be lent to them rather than copied.
bool RowReadsOnly(const KeywordRow* row);
// The keyword id of name, or 0.
int LookupKeyword(std::string_view name);

} // namespace yorv::script
