// The expressions and assignments the token cache remembers (see remembered.h).
#include "script/remembered.h"

#include <algorithm>

#include "host/context.h"
#include "script/state.h"
#include "script/tokens.h"

namespace yorv::script {

namespace {

// A name token's variable inside a routine when its entry alone tells it: an image's slot
// operand, or the local slot it had in this routine before.
[[gnu::noinline]] Variable* routineVariable(InterpState& st, const TokenCacheEntry& e) {
  if (e.info.operand != -1 && st.script.slotNumbers) return SlotVariable(st, e.info.operand);
  return RememberedLocal(st, e);
}

// The same anywhere: at the top level, the resolution the entry keeps.
[[gnu::always_inline]] inline Variable* entryVariable(InterpState& st, const TokenCacheEntry& e) {
  return st.frame == 0 ? e.var : routineVariable(st, e);
}

// The number a literal's or a numeric scalar's entry stands for now. False when it cannot tell.
[[gnu::always_inline]] inline bool scalarNumber(InterpState& st, const TokenCacheEntry& e, Number& n) {
  if (e.info.type == kTokNumber) return n = Number{e.hasDot, e.integer, e.real}, true;
  Variable* v = entryVariable(st, e);
  if (!v) return false;
  const Value& val = Val(v);
  if (val.type == kTypeInt) return n = Number{false, val.integer, 0}, true;
  if (val.type == kTypeDouble) return n = Number{true, 0, val.real}, true;
  return false;
}

bool elementNumber(InterpState& st, const TokenCacheEntry& e, Number& n);

// The number any remembered operand's entry stands for now, elements included.
[[gnu::always_inline]] inline bool entryNumber(InterpState& st, const TokenCacheEntry& e, Number& n) {
  return e.element ? elementNumber(st, e, n) : scalarNumber(st, e, n);
}

// The value of the remembered expression e, nothing read; with kElements false, only when its
// operands are scalars. False when the entries cannot tell.
template <bool kElements>
[[gnu::always_inline]] inline bool rememberedValue(InterpState& st, const TokenCacheEntry& e, Number& n) {
  auto operand = [&st](const TokenCacheEntry& x, Number& v) {
    if constexpr (kElements) return entryNumber(st, x, v);
    else return !x.element && scalarNumber(st, x, v);
  };
  if (!operand(e, n)) return false;
  if (!e.quickRight) return true;
  const TokenCacheEntry& re = *e.quickRight;
  Number r;
  return re.at == e.quickRightAt && operand(re, r) && NumberArith(n, r, (Op)e.quickOp);
}

// The remembered expression at `at`, or null.
inline const TokenCacheEntry* rememberedAt(InterpState& st, const char* at) {
  const TokenCacheEntry& e = CacheSlot(st.tokens, at);
  return e.at == at && e.quickEnd ? &e : nullptr;
}

// The index of an element of val when val is a one-dimensional numeric array and the index a
// remembered scalar expression at indexAt (just after the '('), within the bounds. Returns the
// index expression's entry, or null when the entries cannot tell.
const TokenCacheEntry* rememberedIndex(InterpState& st, const Value& val, const char* indexAt, int32_t& i) {
  if ((val.type != kTypeIntArray && val.type != kTypeDoubleArray) || val.dims[1] != 0 || !val.elems) return nullptr;
  const TokenCacheEntry* ie = rememberedAt(st, indexAt);
  Number k;
  if (!ie || !rememberedValue<false>(st, *ie, k)) return nullptr;
  i = k.real ? TruncToInt(k.d) : k.i;
  return i >= 0 && i < val.dims[0] ? ie : nullptr;
}

// An element of a one-dimensional numeric array with a remembered scalar index.
[[gnu::noinline]] bool elementNumber(InterpState& st, const TokenCacheEntry& e, Number& n) {
  Variable* v = entryVariable(st, e);
  if (!v) return false;
  const Value& val = Val(v);
  int32_t i;
  if (!rememberedIndex(st, val, e.info.end + 1, i)) return false;
  if (val.type == kTypeIntArray) n = Number{false, val.elems->ints[(size_t)i], 0};
  else n = Number{true, 0, val.elems->reals[(size_t)i]};
  return true;
}

// An operand an expression may be remembered over, as just read: a number, a plain numeric name,
// or such a name with a remembered index of those in parentheses (noted as an element then); never
// a name that was called as a function. No position marker may come before it.
bool rememberable(InterpState& st, TokenCacheEntry* e) {
  if (!e || e->marker) return false;
  if (e->info.type == kTokNumber) return true;
  if (e->info.type != kTokVariable || e->text[0] == '#' || e->text[0] == '@' || e->routine >= 0) return false;
  if (*e->info.end != '(') return true;
  const char* indexAt = e->info.end + 1;
  const TokenCacheEntry& ie = CacheSlot(st.tokens, indexAt);
  if (ie.at != indexAt || !ie.quickEnd || ie.quickElement || *SkipBlanks(ie.quickEnd) != ')') return false;
  e->element = true;
  return true;
}

inline bool statementEnd(char ch) { return ch == '\n' || ch == '\r' || ch == ':' || ch == ';'; }

} // namespace

void RememberExpression(InterpState& st, TokenCacheEntry* first, TokenCacheEntry* right, Op op) {
  if (!rememberable(st, first) || (right && !rememberable(st, right))) return;
  first->quickEnd = st.tok.at.prog;
  first->quickRight = right;
  first->quickRightAt = right ? right->at : nullptr;
  first->quickOp = op;
  first->quickElement = first->element || (right && right->element);
}

bool RememberedNumber(AppContext& c, Number& n) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  if (t.at.base != st.script.text || ReadingStopped(c)) return false;
  const TokenCacheEntry* e = rememberedAt(st, t.at.prog);
  if (!e || !rememberedValue<true>(st, *e, n)) return false;
  t.at.prog = e->quickEnd;
  return true;
}

bool RememberedAssignment(AppContext& c, const TokenCacheEntry& e) {
  InterpState& st = c.interp;
  TokenState& t = st.tok;
  if (e.info.type != kTokVariable) return false;
  Variable* v = entryVariable(st, e);
  if (!v) return false;
  Value& val = Val(v);
  const char* p = e.info.end;
  int32_t index = -1;
  if (*p == '(') {
    const TokenCacheEntry* ie = rememberedIndex(st, val, p + 1, index);
    if (!ie) return false;
    p = SkipBlanks(ie->quickEnd);
    if (*p != ')') return false;
    p = SkipBlanks(p + 1);
  } else if (val.type != kTypeInt && val.type != kTypeDouble) {
    return false;
  }
  if (p[0] != '=' || p[1] == '=') return false;
  const TokenCacheEntry* re = rememberedAt(st, p + 1);
  Number n;
  if (!re || !statementEnd(*re->quickEnd) || !rememberedValue<true>(st, *re, n)) return false;
  auto integer = [&n] { return n.real ? TruncToInt(n.d) : n.i; };
  auto real = [&n] { return n.real ? n.d : (double)n.i; };
  if (index < 0) {
    if (val.type == kTypeInt) PutInt(val, integer());
    else PutReal(val, real());
  } else if (val.type == kTypeIntArray) {
    val.elems->ints[(size_t)index] = integer();
  } else {
    val.elems->reals[(size_t)index] = real();
  }
  if (e.marker) NoteCachedMarker(c, st, e.marker);
  t.at.prog = re->quickEnd + 1;
  return true;
}

} // namespace yorv::script
