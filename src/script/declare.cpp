// dim / dimi / dimf / dims / dimo and redim. Rules worth keeping in mind: a numeric dim with sizes
// is always an Int Array; for a '$' name under dim the last size is each string's capacity
// (dim s$(100) is one string, dim a$(10, 20) ten strings of 20), while dims makes every size a
// dimension; a redeclaration at the same level is error 18 except for globals, which are cleared.
#include "script/declare.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "script/errors.h"
#include "script/expr.h"
#include "script/keywords.h"
#include "script/state.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::script {

namespace {


// "(" size [, size ...] ")" with at most kMaxDims sizes; the "(" has been read.
int readSizes(InterpState& st, int32_t* sizes) {
  TokenState& t = st.tok;
  int n = 0;
  for (;;) {
    if (n == kMaxDims) return RaiseError(st, kErrTooManyDims), -1;
    if (!EvalInt(st, sizes[n++])) return -1;
    int type = GetToken(st);
    if (IsDelimiter(t, type, ',')) continue;
    if (IsDelimiter(t, type, ')')) return n;
    if (type != kTokNone) RaiseError(st, kErrCloseParenExpected);
    return -1;
  }
}

bool positiveSizes(InterpState& st, const int32_t* sizes, int n) {
  for (int i = 0; i < n; ++i)
    if (sizes[i] <= 0) return RaiseError(st, kErrDimSize), false;
  return true;
}

// An initialiser literal: optional '-' and a number for Int / Double, a string literal for text.
bool readLiteral(InterpState& st, int type, Value& out) {
  TokenState& t = st.tok;
  int tt = GetToken(st);
  if (type == kTypeString) {
    if (tt != kTokQuote) return tt != kTokNone && (RaiseError(st, kErrStringExpected), false);
    MakeString(out, kDefaultStringCapacity);
    return AssignText(st, out.text, std::string_view(t.text, (size_t)t.len));
  }
  bool negative = IsDelimiter(t, tt, '-');
  if (negative) tt = GetToken(st);
  if (tt != kTokNumber) return tt != kTokNone && (RaiseError(st, kErrNotNumber), false);
  if (type == kTypeInt) PutInt(out, negative ? (int32_t)(0u - (uint32_t)ParseInt(t.text)) : ParseInt(t.text));
  else PutReal(out, negative ? -ParseReal(t.text) : ParseReal(t.text));
  out.type = type;
  return true;
}

// The next token that is not a line end (array initialisers may run over several lines).
int tokenAcrossLines(InterpState& st) {
  int type;
  while ((type = GetToken(st)) == kTokEol) {
  }
  return type;
}

// "(v1, v2, ...)" into an array, filled from element 0.
bool readArrayInit(InterpState& st, Value& v) {
  TokenState& t = st.tok;
  int type = tokenAcrossLines(st);
  if (!IsDelimiter(t, type, '(')) return type != kTokNone && (RaiseError(st, kErrBraceExpected), false);
  int elemType = v.type == kTypeIntArray ? kTypeInt : v.type == kTypeDoubleArray ? kTypeDouble : kTypeString;
  for (int32_t i = 0;; ++i) {
    type = tokenAcrossLines(st);
    if (i == 0 && IsDelimiter(t, type, ')')) return true;
    if (type == kTokNone) return false;
    PutBack(st);
    Value item;
    if (!readLiteral(st, elemType, item)) return false;
    if (i >= v.count) return RaiseError(st, kErrBounds), false;
    if (elemType == kTypeInt) v.elems->ints[(size_t)i] = item.integer;
    else if (elemType == kTypeDouble) v.elems->reals[(size_t)i] = item.real;
    else if (!AssignElementText(st, v.elems->strings[(size_t)i], item.str())) return false;
    type = tokenAcrossLines(st);
    if (IsDelimiter(t, type, ',')) continue;
    if (IsDelimiter(t, type, ')')) return true;
    if (type != kTokNone) RaiseError(st, kErrCommaExpected);
    return false;
  }
}

// Gives v its type and storage for the declaration keyword `id`, name and sizes.
bool shapeValue(InterpState& st, Value& v, int id, bool stringName, const int32_t* sizes, int n) {
  int32_t cap = st.options.stringCapacity;
  int scalar = id == kIdDimI ? kTypeInt : id == kIdDimF ? kTypeDouble : id == kIdDimS ? kTypeString
             : stringName ? kTypeString : st.options.numericType;
  int scope = v.scope;
  if (n == 0) {
    if (scalar == kTypeString) MakeString(v, cap);
    else {
      ClearValue(v);
      v.type = scalar;
    }
    v.scope = scope;
    return true;
  }
  if (!positiveSizes(st, sizes, n)) return false;
  bool ok;
  if (scalar != kTypeString) {
    ok = AllocArray(st, v, id == kIdDimF ? kTypeDoubleArray : kTypeIntArray, sizes, n, 0);
  } else if (id == kIdDimS) {
    ok = AllocArray(st, v, kTypeStringArray, sizes, n, cap);
  } else if (n == 1) { // dim s$(cap): one string of that capacity
    MakeString(v, sizes[0]);
    ok = true;
  } else {
    ok = AllocArray(st, v, kTypeStringArray, sizes, n - 1, sizes[n - 1]);
  }
  v.scope = scope;
  return ok;
}

bool declareOne(InterpState& st, int id) {
  TokenState& t = st.tok;
  int type = GetToken(st);
  if (type != kTokVariable && type != kTokStrVar) {
    if (type == kTokCommand) RaiseError(st, kErrKeywordName);
    else if (type != kTokNone) RaiseErrorDetail(st, ErrorText(kErrSyntax), std::string_view(t.text, (size_t)t.len), kErrSyntax);
    return false;
  }
  std::string name(t.text, (size_t)t.len);
  int32_t operand = t.operand;
  bool stringName = !name.empty() && name.back() == '$';
  if ((id == kIdDimI || id == kIdDimF) && stringName) return RaiseError(st, kErrNumericExpected), false;
  if (id == kIdDimS && !stringName) return RaiseError(st, kErrStringName), false;

  int32_t sizes[kMaxDims];
  int n = 0;
  type = GetToken(st);
  if (IsDelimiter(t, type, '(')) {
    if ((n = readSizes(st, sizes)) < 0) return false;
  } else if (type != kTokNone) {
    PutBack(st);
  }

  Variable* v = FindDeclared(st, name, operand);
  if (v && name[0] != '~') {
    bool slot = st.script.slotNumbers && SlotOperand(st, operand) != -1;
    RaiseErrorDetail(st, slot ? "Variable Redeclaration (Was it created before Dim?)" : "Variable Redeclaration", name,
                     kErrRedeclaration);
    return false;
  }
  if (!v && !st.error.number) v = CreateVariable(st, name, operand, stringName ? kTypeString : st.options.numericType, true);
  if (!v || !shapeValue(st, Val(v), id, stringName, sizes, n)) return false;

  type = GetToken(st);
  if (!IsDelimiter(t, type, '=')) {
    if (type != kTokNone) PutBack(st);
    return !st.error.number;
  }
  Value& val = Val(v);
  if (IsArrayType(val.type)) return readArrayInit(st, val);
  Value item;
  if (!readLiteral(st, val.type, item)) return false;
  if (val.type == kTypeString) return AssignText(st, val.text, item.view());
  StoreNumber(val, val.type == kTypeInt ? (double)item.integer : item.real);
  return true;
}

// Copies the first min(old, new) elements of a numeric or string array into a new shape.
bool reshape(InterpState& st, Value& v, const int32_t* sizes, int n, int32_t elemCap) {
  Value fresh;
  if (!AllocArray(st, fresh, v.type, sizes, n, elemCap)) return false;
  size_t keep = (size_t)std::min(fresh.count, v.count);
  if (v.elems) {
    if (v.type == kTypeIntArray) std::copy_n(v.elems->ints.begin(), keep, fresh.elems->ints.begin());
    else if (v.type == kTypeDoubleArray) std::copy_n(v.elems->reals.begin(), keep, fresh.elems->reals.begin());
    else
      for (size_t i = 0; i < keep; ++i) fresh.elems->strings[i] = std::move(v.elems->strings[i]);
  }
  fresh.scope = v.scope;
  v = std::move(fresh);
  return true;
}

bool redimOne(InterpState& st) {
  TokenState& t = st.tok;
  int type = GetToken(st);
  if (type != kTokVariable && type != kTokStrVar) {
    if (type != kTokNone) RaiseErrorDetail(st, ErrorText(kErrSyntax), std::string_view(t.text, (size_t)t.len), kErrSyntax);
    return false;
  }
  std::string name(t.text, (size_t)t.len);
  Variable* v = FindVariable(st, name, t.operand);
  if (!v) {
    if (!st.error.number) RaiseErrorDetail(st, "Variable Not Found", name, kErrVariableNotFound);
    return false;
  }
  Value& val = Val(v);
  type = GetToken(st);
  if (!IsDelimiter(t, type, '(')) {
    if (type != kTokNone) RaiseError(st, val.type == kTypeString ? kErrBraceExpected : kErrOpenParenExpected);
    return false;
  }
  int32_t sizes[kMaxDims];
  int n = readSizes(st, sizes);
  if (n < 0 || !positiveSizes(st, sizes, n)) return false;
  switch (val.type) {
    case kTypeString:
      if (n != 1) return RaiseError(st, kErrDimsMismatch), false;
      return ResizeText(st, val.text, sizes[0]);
    case kTypeIntArray:
    case kTypeDoubleArray: return reshape(st, val, sizes, n, 0);
    case kTypeStringArray: {
      // One size more than the array has dimensions gives the strings' capacity.
      int32_t cap = val.elems && !val.elems->strings.empty() ? val.elems->strings[0].cap : st.options.stringCapacity;
      if (n == val.ndims() + 1 && n > 1) cap = sizes[--n];
      return reshape(st, val, sizes, n, cap);
    }
    default: return RaiseError(st, kErrArrayExpected), false;
  }
}

// ',' goes on to the next name; a line end ends the statement; anything else is error 28.
bool nextName(InterpState& st) {
  TokenState& t = st.tok;
  int type = GetToken(st);
  if (IsDelimiter(t, type, ',')) return true;
  if (type == kTokFinished) PutBack(st);
  else if (type != kTokEol && type != kTokNone) RaiseError(st, kErrSyntax);
  return false;
}

} // namespace

void DimStatement(InterpState& st, int id) {
  if (id == kIdDimO) { // accepted and ignored
    int type;
    while ((type = GetToken(st)) != kTokEol && type != kTokFinished && type != kTokNone) {
    }
    if (type == kTokFinished) PutBack(st);
    return;
  }
  for (int count = 1; declareOne(st, id) && nextName(st); ++count)
    if (count == kMaxDeclaredNames) return RaiseError(st, kErrSyntax);
}

void RedimStatement(InterpState& st) {
  while (redimOne(st) && nextName(st)) {
  }
}

} // namespace yorv::script
