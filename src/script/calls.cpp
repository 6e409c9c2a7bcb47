// Calls of user routines. Sections: reading the caller's arguments (by the routine's parameter
// descriptors), entering a routine (frame, return-value variable, parameter locals), external
// routines, the call forms (call, functions in expressions, routine runs for events) and leaving a
// routine.
//
// Arguments are read in the caller's scope before the frame is pushed: an argument may itself
// call a function, which takes the next frame for a while.
#include "script/calls.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "host/context.h"
#include "script/arith.h"
#include "script/code.h"
#include "script/errors.h"
#include "script/expr.h"
#include "script/interp.h"
#include "script/libraries.h"
#include "script/program.h"
#include "script/scan.h"
#include "script/source.h"
#include "script/statements.h"
#include "script/tokens.h"
#include "script/variables.h"

namespace yorv::script {

namespace {



static_assert(sizeof(Variable::name) == sizeof(LabelEntry::name) &&
              sizeof(Variable::name) == sizeof(ParamList::names[0]));

// A parameter descriptor byte taken apart.
struct Param {
  int type = 0;    // value type; array types for array parameters
  int dims = 0;    // declared dimensions of an array parameter
  bool byRef = false;
};

Param paramOf(uint8_t d) {
  Param p;
  p.type = d & 15;
  int high = (d >> 4) & 7;
  p.byRef = high == kParamByRef || high == kParamByVar;
  p.dims = p.byRef ? 0 : high;
  return p;
}

// One argument as read: the caller's value to alias, a text of its own, or a number. Numbers
// stay bare: most arguments are numbers, and a Value costs more to make and to move.
struct Bound {
  Value* alias = nullptr;
  std::optional<Value> text;
  Number number;
};

// The arguments of one call. Most calls pass a few: those stay on the machine stack, and only as
// many as there are get made.
class BoundList {
 public:
  explicit BoundList(int n) : n_((size_t)n) {
    if (n_ > kSmall) {
      heap_ = std::make_unique<Bound[]>(n_);
      items_ = heap_.get();
    } else {
      std::uninitialized_default_construct_n(reinterpret_cast<Bound*>(small_), n_);
      items_ = std::launder(reinterpret_cast<Bound*>(small_));
    }
  }
  ~BoundList() {
    if (!heap_) std::destroy_n(items_, n_);
  }
  BoundList(const BoundList&) = delete;
  BoundList& operator=(const BoundList&) = delete;
  Bound& operator[](size_t i) { return items_[i]; }
  size_t size() const { return n_; }

 private:
  static constexpr size_t kSmall = 4;
  size_t n_;
  Bound* items_; // in small_ or in heap_
  alignas(Bound) unsigned char small_[kSmall * sizeof(Bound)];
  std::unique_ptr<Bound[]> heap_;
};

// Binds by reference: the argument must be a variable of the parameter's type.
int bindReference(InterpState& st, int number, const Param& p, std::string_view name, int32_t operand, Bound& b) {
  char msg[200];
  Variable* v = FindVariable(st, name, operand, false);
  if (!v) {
    if (st.error.number) return 0;
    std::snprintf(msg, sizeof msg, "For Parameter %d(ByRef) %.*s Not found", number, (int)name.size(), name.data());
    RaiseErrorDetail(st, "Variable Not found", msg, kErrTypeMismatch);
    return 0;
  }
  Value& val = Val(v);
  if (val.type != p.type || (IsArrayType(p.type) && val.ndims() < p.dims)) {
    if (IsArrayType(p.type) || IsArrayType(val.type))
      std::snprintf(msg, sizeof msg, "For Parameter %d(Caller %s(%dD) -> Param %s(%dD) )", number, TypeName(val.type),
                    val.ndims(), TypeName(p.type), p.dims);
    else
      std::snprintf(msg, sizeof msg, "For Parameter %d(Caller %s -> Param %s)", number, TypeName(val.type),
                    TypeName(p.type));
    RaiseErrorDetail(st, "Type Mismatch", msg, kErrTypeMismatch);
    return 0;
  }
  b.alias = &val;
  return 1;
}

// The argument is a bare name when its first token (of `type`, just read) is no literal, delimiter
// or form object / field, and ',' or ')' follows directly. Else that token is put back.
bool bareName(InterpState& st, int type, std::string& name, int32_t& operand) {
  TokenState& t = st.tok;
  bool bare = (type == kTokVariable || type == kTokStrVar || type == kTokNumber || type == kTokCommand) &&
              t.text[0] != '#' && t.text[0] != '@';
  if (bare) {
    const char* p = SkipBlanks(t.at.prog);
    bare = *p == ',' || *p == ')';
  }
  if (bare) {
    name.assign(t.text, (size_t)t.len);
    operand = type == kTokVariable || type == kTokStrVar ? t.operand : -1;
  } else if (type != kTokNone) {
    PutBack(st);
  }
  return bare;
}

// One argument for parameter p (number counts from 1), from its first token (of `type`, just read).
int readArgument(InterpState& st, int number, const Param& p, Bound& b, int type) {
  TokenState& t = st.tok;
  std::string name;
  int32_t operand = -1;
  if (p.byRef || IsArrayType(p.type)) {
    if (!bareName(st, type, name, operand)) {
      type = GetToken(st);
      if (type == kTokNone) return 0;
      name.assign(t.text, (size_t)t.len);
    }
    return bindReference(st, number, p, name, operand, b);
  }
  if (bareName(st, type, name, operand)) {
    // A String parameter takes a bare name by reference; any parameter takes a bare array name so.
    Variable* v = p.type == kTypeString ? nullptr : FindVariable(st, name, operand, false);
    if (p.type == kTypeString || (v && IsArrayType(Val(v).type)))
      return bindReference(st, number, p, name, operand, b);
    PutBack(st); // a numeric name: read again as an expression
  }
  if (p.type == kTypeString) {
    Value& text = b.text.emplace();
    MakeString(text, kDefaultStringCapacity);
    return EvalString(st, text);
  }
  if (p.type == kTypeInt) return EvalInt(st, b.number.i);
  b.number.real = true;
  return EvalReal(st, b.number.d);
}

// The argument list of a call: "(a, b, ...)" or nothing. One argument per parameter.
int readArguments(InterpState& st, const LabelEntry& e, BoundList& args) {
  TokenState& t = st.tok;
  const char* p = SkipBlanks(t.at.prog);
  if (*p != '(') return e.params == 0 ? 1 : Fail(st, kErrParamCount);
  t.at.prog = p + 1;
  for (int i = 0; i < e.params; ++i) {
    Param param = paramOf(e.descriptors[i]);
    int type = GetToken(st);
    if (IsDelimiter(t, type, ')')) return Fail(st, kErrParamCount);
    if (type == kTokNone) return 0;
    if (!t.valid) { // read again, as GetToken does unless a put-back token is valid
      PutBack(st);
      type = GetToken(st);
    }
    if (!readArgument(st, i + 1, param, args[(size_t)i], type)) return 0;
    // The usual ')' after the last one, seen in place: no marker comes before a delimiter.
    if (const char* close = SkipBlanks(t.at.prog); i + 1 == e.params && *close == ')' && !ReadingStopped(st)) {
      t.at.prog = close + 1;
      return 1;
    }
    type = GetToken(st);
    if (i + 1 < e.params) {
      if (IsDelimiter(t, type, ',')) continue;
      if (IsDelimiter(t, type, ')')) return Fail(st, kErrParamCount);
    } else if (IsDelimiter(t, type, ')')) {
      return 1;
    } else if (IsDelimiter(t, type, ',')) {
      return Fail(st, kErrParamCount);
    }
    if (type != kTokNone) RaiseError(st, i + 1 < e.params ? kErrCommaExpected : kErrCloseParenExpected);
    return 0;
  }
  int type = GetToken(st); // no parameters: "()"
  if (IsDelimiter(t, type, ')')) return 1;
  if (type != kTokNone) RaiseError(st, kErrParamCount);
  return 0;
}

// The arguments of a compiled call, bound as readArguments binds them from the text.
int readCompiledArguments(InterpState& st, const LabelEntry& e, BoundList& args, const Node& call, int base) {
  for (int i = 0; i < e.params; ++i) {
    if (ReadingStopped(st)) return 0; // the text reader would read nothing
    Param p = paramOf(e.descriptors[i]);
    const Node& a = *call.args[(size_t)i];
    Bound& b = args[(size_t)i];
    if (a.bareArg) {
      std::string_view name = a.kind == NodeKind::kName ? a.name->name : a.text;
      int32_t operand = a.kind == NodeKind::kName ? a.name->operand : -1;
      Variable* v = p.byRef || IsArrayType(p.type) || p.type == kTypeString ? nullptr : FindVariable(st, name, operand, false);
      if (p.byRef || IsArrayType(p.type) || p.type == kTypeString || (v && IsArrayType(Val(v).type))) {
        SetTokenText(st.tok, name); // the bare name is the token just read
        if (!bindReference(st, i + 1, p, name, operand, b)) return 0;
        continue;
      }
    }
    int ok;
    if (p.type == kTypeString) {
      Value& text = b.text.emplace();
      MakeString(text, kDefaultStringCapacity);
      ok = NodeString(st, a, text, base);
    } else if (p.type == kTypeInt) {
      ok = NodeInt(st, a, b.number.i, base);
    } else {
      b.number.real = true;
      ok = NodeReal(st, a, b.number.d, base);
    }
    if (!ok) return 0;
  }
  if (ReadingStopped(st)) return 0; // nor its closing ')'
  st.tok.at.prog = call.end;
  st.tok.valid = false;
  return 1;
}

// A parameter's local takes its argument, or without arguments the empty value of its type.
[[gnu::always_inline]] inline void fillParameter(InterpState& st, Variable* v, const Param& p, Bound* b) {
  if (!b) {
    if (p.type == kTypeString) MakeString(v->value, st.options.stringCapacity);
    else v->value.type = IsArrayType(p.type) ? kTypeInt : p.type;
  } else if (b->alias) {
    v->alias = b->alias;
  } else if (b->text) {
    v->value = std::move(*b->text);
  } else if (b->number.real) {
    v->value.type = kTypeDouble;
    PutReal(v->value, b->number.d);
  } else {
    PutInt(v->value, b->number.i);
  }
  v->value.scope = 1;
}

// The parameter names at the definition, each given its local in slot 1, 2, ... The list is kept
// for later calls when every token of it came from the token cache with no position marker before
// it (a marker is noted as it is read), the first one not put back (noted before).
int readParameterList(InterpState& st, LabelEntry& e, BoundList& args, bool noArgs) {
  TokenState& t = st.tok;
  LocalTable* locals = CurrentFrame(st).locals;
  bool keep = !(t.valid && t.at.prog == t.start);
  auto read = [&st, &t, &keep] {
    int type = GetToken(st);
    keep = keep && t.cached && !t.cached->marker;
    return type;
  };
  ParamList list{-1, t.keywordsOff, {}};
  int type = read();
  if (!IsDelimiter(t, type, '(')) {
    if (e.params > 0) return type == kTokNone ? 0 : Fail(st, kErrOpenParenExpected);
    if (type != kTokNone) PutBack(st);
    return 1;
  }
  for (int i = 0; i < e.params; ++i) {
    type = read();
    if (type == kTokCommand && (t.id == kIdByRef || t.id == kIdByVar)) type = read();
    if (type == kTokCommand && (t.id == kIdDimI || t.id == kIdDimF || t.id == kIdDimS)) type = read();
    if (type != kTokVariable && type != kTokStrVar) return type == kTokNone ? 0 : Fail(st, kErrParamCount);
    std::string_view name(t.text, (size_t)t.len);
    Param p = paramOf(e.descriptors[i]);
    if (p.type != kTypeString && p.type != kTypeStringArray && name.back() == '$') return Fail(st, kErrParamCount);
    Variable* v = locals->slot[i + 1];
    NameVariable(v, name);
    std::memcpy(list.names.emplace_back().data(), v->name, sizeof v->name);
    fillParameter(st, v, p, noArgs ? nullptr : &args[(size_t)i]);
    type = read();
    if (IsDelimiter(t, type, '(')) { // array dimensions: "(", ",", ")"
      while ((type = read()) != kTokNone && !IsDelimiter(t, type, ')'))
        if (!IsDelimiter(t, type, ',')) return Fail(st, kErrParamCount);
      if (type == kTokNone) return 0;
      type = read();
    }
    if (IsDelimiter(t, type, ',') && i + 1 < e.params) continue;
    if (IsDelimiter(t, type, ')') && i + 1 == e.params) break;
    if (type == kTokNone) return 0;
    return Fail(st, IsDelimiter(t, type, ',') || IsDelimiter(t, type, ')') ? kErrParamCount
                   : i + 1 < e.params ? kErrCommaExpected : kErrParamCount);
  }
  if (e.params == 0) {
    type = read();
    if (!IsDelimiter(t, type, ')')) return type == kTokNone ? 0 : Fail(st, kErrParamCount);
  }
  SkipLine(st);
  if (keep) {
    list.body = (int32_t)(t.at.prog - st.script.text);
    e.paramList = std::move(list);
  }
  return 1;
}

// The parameters' locals, named from the list the first call kept when it was read in the same
// keyword mode; else from the text. Nothing is read unless reading would go on.
int bindParameters(InterpState& st, LabelEntry& e, BoundList& args, bool noArgs) {
  const ParamList& list = e.paramList;
  if (list.body < 0 || list.keywordsOff != st.tok.keywordsOff || ReadingStopped(st))
    return readParameterList(st, e, args, noArgs);
  LocalTable* locals = CurrentFrame(st).locals;
  for (int i = 0; i < e.params; ++i) {
    Variable* v = locals->slot[i + 1];
    if (!locals->named) std::memcpy(v->name, list.names[(size_t)i].data(), sizeof v->name);
    fillParameter(st, v, paramOf(e.descriptors[i]), noArgs ? nullptr : &args[(size_t)i]);
  }
  st.tok.at.prog = st.script.text + list.body;
  return 1;
}

// The return-value variable of a function, slot 0: named like the function, of its type.
int makeReturnVariable(InterpState& st, const LabelEntry& e) {
  int type = e.kind == kRoutineFunctionInt      ? kTypeInt
             : e.kind == kRoutineFunctionReal   ? kTypeDouble
             : e.kind == kRoutineFunctionString ? kTypeString
                                                : st.options.numericType;
  const LocalTable* locals = CurrentFrame(st).locals;
  Variable* v = locals->slot[0];
  if (!locals->named) std::memcpy(v->name, e.name, sizeof v->name); // as NameVariable would: the entry's name is padded
  if (type != kTypeString) {
    v->value.type = type;
    return 1;
  }
  std::string_view name(e.name);
  if (name.empty() || name.back() != '$') return Fail(st, kErrStringName);
  MakeString(v->value, st.options.stringCapacity);
  return 1;
}

// The variables a routine's local table is made with: a function's value in slot 0, then the
// parameters from slot 1 on.
struct MadeLocals {
  int first;
  int count;
};
MadeLocals madeLocals(const LabelEntry& e) {
  bool function = IsFunctionKind(e.kind);
  return {function ? 0 : 1, e.params + (function ? 1 : 0)};
}

// Pops the current frame: its locals go (a function's value is kept in returnValue first), the
// loop stack goes back to its entry, and the program pointer to the return position.
void popFrame(InterpState& st) {
  CallFrame& f = CurrentFrame(st);
  Variable* value = IsFunctionKind(f.returnKind) && f.locals ? f.locals->slot[0] : nullptr;
  Value& kept = st.returnValue;
  if (value && IsNumericType(value->value.type) && !kept.text.buf && !kept.elems) { // most are numbers
    kept.type = value->value.type;
    kept.real = value->value.real;
    kept.integer = value->value.integer;
  } else if (value) {
    kept = std::move(value->value);
  } else {
    ClearValue(kept);
  }
  if (f.locals) {
    MadeLocals made = madeLocals(st.script.labels[(size_t)f.routine]);
    KeepLocals(st, f.locals, made.first, made.count, f.localTopAtEntry, f.routine, f.kept);
  } else {
    st.localStack.top = f.localTopAtEntry;
  }
  f.locals = nullptr; // CallRoutine sets the whole frame when it is entered next
  st.loopTop = f.loopIndexAtEntry;
  Cursor back = f.returnTo;
  SetFrame(st, st.frame - 1);
  if (st.tok.at.base != back.base) st.tok.valid = false;
  st.tok.at = back;
}

// An external routine: arguments converted by their descriptors, the library function called.
int callExternal(InterpState& st, int index, BoundList& args) {
  LabelEntry& e = st.script.labels[(size_t)index];
  if (st.sandboxed) {
    RaiseErrorDetail(st, ErrorText(kErrUnsupportedFunction), e.name, kErrUnsupportedFunction);
    return 0;
  }
  const LinkedFunction* f = BoundFunction(Host(st), e);
  if (!f && BindExternal(Host(st), e) >= 0) f = BoundFunction(Host(st), e);
  if (!f) {
    RaiseErrorDetail(st, ErrorText(54), e.name, 54); // "LIB Func Not Found"
    return 0;
  }
  if ((int)args.size() != f->params || (int)args.size() > kMaxExternArgs) return Fail(st, kErrParamCount);
  intptr_t raw[kMaxExternArgs] = {};
  for (size_t i = 0; i < args.size(); ++i) {
    if (const Bound& b = args[i]; !b.alias && !b.text) {
      raw[i] = b.number.real ? TruncToInt(b.number.d) : b.number.i;
      continue;
    }
    Value& v = args[i].alias ? *args[i].alias : *args[i].text;
    switch (v.type) {
      case kTypeInt: raw[i] = args[i].alias ? (intptr_t)&v.integer : v.integer; break;
      case kTypeDouble: raw[i] = TruncToInt(v.real); break;
      case kTypeString:
        if (!MaterialiseText(st, v.text)) return 0;
        raw[i] = (intptr_t)v.text.data();
        break;
      case kTypeIntArray: raw[i] = v.elems ? (intptr_t)v.elems->ints.data() : 0; break;
      case kTypeDoubleArray: raw[i] = v.elems ? (intptr_t)v.elems->reals.data() : 0; break;
      case kTypeStringArray: raw[i] = v.elems ? (intptr_t)v.elems->strings.data() : 0; break;
      default: break;
    }
  }
  int32_t r = CallLinked(*f, std::span<const intptr_t>(raw, args.size()));
  for (size_t i = 0; i < args.size(); ++i)
    if (Value* v = args[i].alias; v && v->type == kTypeInt) PutInt(*v, v->integer);
  ClearValue(st.returnValue);
  PutInt(st.returnValue, r);
  return 1;
}

// Argument values an event gives (RunRoutineWith has checked that they fit the parameters: one
// per parameter, a text for a String, a number for an Int or Double, none by reference).
int bindCallerArgs(InterpState& st, const LabelEntry& e, const CallerArgs& given, BoundList& args) {
  for (int i = 0; i < e.params && i < given.count; ++i) {
    const CallerArg& a = given.at[i];
    Bound& b = args[(size_t)i];
    if (a.text) {
      Value& text = b.text.emplace();
      MakeString(text, kDefaultStringCapacity);
      if (!AssignText(st, text.text, std::string_view(a.text, (size_t)a.len))) return 0;
    } else if (paramOf(e.descriptors[i]).type == kTypeInt) {
      b.number.i = a.number;
    } else {
      b.number.real = true;
      b.number.d = a.number;
    }
  }
  return 1;
}

// The routine named (index >= 0: that one) that a call or an event enters; error 7 with the name
// when there is none, or when the name is a plain label.
const LabelEntry* calledRoutine(InterpState& st, std::string_view name, int& index) {
  if (index < 0) index = FindRoutine(st, name);
  const LabelEntry* e = RoutineAt(st, index);
  if (e && e->kind != kRoutineLabel) return e;
  RaiseErrorDetail(st, ErrorText(kErrUndefinedLabel), "undefined label " + std::string(name), kErrUndefinedLabel);
  return nullptr;
}

} // namespace

int CallRoutine(InterpState& st, int index, CallMode mode, bool noArgs) {
  const LabelEntry* e = RoutineAt(st.script, index);
  if (!e || e->kind == kRoutineLabel) {
    RaiseErrorDetail(st, ErrorText(kErrUndefinedLabel), e ? std::string_view(e->name) : "undefined label",
                     kErrUndefinedLabel);
    return kCallFailed;
  }
  LabelEntry& entry = st.script.labels[(size_t)index];
  const CallerArgs* given = std::exchange(st.callerArgs, nullptr);
  if (given) noArgs = false;
  BoundList args(noArgs ? 0 : e->params);
  const Node* call = std::exchange(st.compiledCall, nullptr);
  if (given) {
    if (!bindCallerArgs(st, *e, *given, args)) return kCallFailed;
  } else if (!noArgs && !(call ? readCompiledArguments(st, *e, args, *call, st.compiledCallBase) : readArguments(st, *e, args))) {
    return kCallFailed;
  }
  if (e->binding) {
    if (!callExternal(st, index, args)) return kCallFailed;
    return IsFunctionKind(e->kind) ? kCallExternalFunction : kCallExternalSub;
  }
  if ((size_t)st.frame + 1 >= st.frames.size()) return Fail(st, kErrTooManyCalls);
  size_t top = st.localStack.top;
  // The function's value in slot 0 and the parameters from slot 1 on exist from the start: as
  // the last call of the routine in this frame left them, or made now.
  bool function = IsFunctionKind(e->kind);
  const KeptLocals& kept = st.frames[(size_t)st.frame + 1].kept;
  LocalTable* locals = kept.routine == index ? ReuseLocals(st.localStack, kept) : nullptr;
  if (!locals) {
    // An image's count, never fewer than the value and the parameters bindParameters fills, and
    // room after them for locals made by name (execcode, computed names) as in plain text.
    int slots = st.script.slotNumbers && e->locals > 0 ? std::max<int>(e->locals, e->params + 1) + kDefaultLocalSlots
                                                       : kDefaultLocalSlots;
    MadeLocals made = madeLocals(*e);
    if (!(locals = PushLocalTable(st, slots, made.first, made.count))) return kCallFailed;
  }
  // Every field but ifTaken, which each if level writes before it is read.
  SetFrame(st, st.frame + 1);
  CallFrame& f = CurrentFrame(st);
  f.returnTo = st.tok.at;
  f.locals = locals;
  f.callMode = mode;
  f.loopsOwned = 0;
  f.ifDepth = 0;
  f.loopIndexAtEntry = st.loopTop;
  f.returnKind = e->kind;
  f.localTopAtEntry = top;
  f.routine = index;
  if (function && !makeReturnVariable(st, *e)) return kCallFailed;
  const Script& s = st.script;
  if (st.tok.at.base != s.text) st.tok.valid = false;
  st.tok.at = Cursor{s.text + e->offset, s.text, s.textLen};
  if (!bindParameters(st, entry, args, noArgs)) return kCallFailed;
  locals->named = true;
  return function ? kCallFunction : kCallSub;
}

namespace {

[[gnu::noinline]] StmtChain newEntry(InterpState& st, int routine) {
  CodeUnit& unit = UnitOf(st);
  auto& entries = unit.entries[st.tok.keywordsOff ? 1 : 0];
  if ((size_t)routine >= entries.size()) entries.resize((size_t)routine + 1);
  std::unique_ptr<Stmt>& entry = entries[(size_t)routine];
  if (!entry) entry = std::make_unique<Stmt>();
  return StmtChain{entry.get(), &unit};
}

} // namespace

StmtChain RoutineEntry(InterpState& st, int routine) {
  assert(RoutineAt(st.script, routine));
  if (!st.compile || st.tok.at.base != st.script.text) return {};
  if (CodeUnit* unit = st.code.get()) {
    const auto& entries = unit->entries[st.tok.keywordsOff ? 1 : 0];
    if ((size_t)routine < entries.size() && entries[(size_t)routine]) return StmtChain{entries[(size_t)routine].get(), unit};
  }
  return newEntry(st, routine);
}

void CallStatement(InterpState& st) {
  TokenState& t = st.tok;
  int type = GetToken(st);
  if (type != kTokVariable && type != kTokStrVar && type != kTokLabel) {
    if (type != kTokNone) RaiseError(st, kErrUndefinedLabel);
    return;
  }
  int index = -1;
  const LabelEntry* e = calledRoutine(st, std::string_view(t.text, (size_t)t.len), index);
  if (!e) return;
  if (e->kind == kRoutineFunction) return RaiseError(st, kErrFunctionsAssigned);
  CallRoutine(st, index, CallMode::kStatement, false);
}

namespace {

// CallFunction after its checks; a compiled call's arguments wait in the interpreter state for the
// CallRoutine of the nested run (which takes them) and go in any case when the run ends.
const Value* runFunction(InterpState& st, int index) {
  int frame = st.frame;
  int rc = RunScript(st, nullptr, RunMode::kRoutine, index, false);
  st.compiledCall = nullptr;
  if (st.error.number) return nullptr;
  if (rc != kRunEnded || st.frame != frame) { // a page change, exit, or end inside the function
    SetStop(st, kStopAbort, true);
    return nullptr;
  }
  return &st.returnValue;
}

} // namespace

const Value* CallFunction(InterpState& st, int index) {
  const LabelEntry* e = RoutineAt(st.script, index);
  if (!e || !IsFunctionKind(e->kind)) return RaiseError(st, kErrVariableNotFound), nullptr;
  if (e->kind == kRoutineFunction) {
    const char* p = SkipBlanks(st.tok.at.prog);
    if (*p != '(') return RaiseError(st, kErrOpenParenExpected), nullptr;
  }
  return runFunction(st, index);
}

bool CompiledArguments(const LabelEntry& e, const Node& call) {
  if (e.binding || e.params <= 0 || call.args.size() != (size_t)e.params) return false;
  for (int i = 0; i < e.params; ++i) {
    Param p = paramOf(e.descriptors[i]);
    if ((p.byRef || IsArrayType(p.type)) && !call.args[(size_t)i]->bareArg) return false;
  }
  return true;
}

const Value* CallFunctionWith(InterpState& st, int index, const Node& call, int base) {
  [[maybe_unused]] const LabelEntry* e = RoutineAt(st.script, index);
  assert(e && IsFunctionKind(e->kind) && CompiledArguments(*e, call));
  st.compiledCall = &call;
  st.compiledCallBase = base;
  return runFunction(st, index);
}

int RunRoutine(InterpState& st, std::string_view name, int index, bool withArgs) {
  TokenState& t = st.tok;
  std::string buffer;
  if (withArgs) {
    size_t open = name.find('(');
    if (open != std::string_view::npos) {
      buffer = PadText(std::string(name.substr(open)) + "\n");
      name = name.substr(0, open);
    }
  }
  const LabelEntry* e = calledRoutine(st, name, index);
  if (!e) return kRunStopped;
  if (!buffer.empty() && e->kind != kRoutineSub) {
    RaiseError(st, kErrEventNotSub);
    return kRunStopped;
  }
  ReaderGuard reader(t);
  if (!buffer.empty()) reader.Enter(buffer.data(), (int32_t)std::strlen(buffer.data()), false);
  int result = CallRoutine(st, index, CallMode::kNested, buffer.empty());
  t.keywordsOff = reader.SavedKeywordsOff();
  int rc = kRunStopped;
  if (result == kCallSub || result == kCallFunction) {
    CurrentFrame(st).returnTo = reader.Saved();
    rc = RunStatements(st, RunMode::kRoutine);
  } else if (result != kCallFailed) {
    rc = kRunEnded;
  }
  if (rc == kRunPageChange) reader.Keep();
  return rc;
}

namespace {

// Pops the frame of a routine that ends, once nothing is left open in it: the nested run it was
// called by ends with it.
int leaveRoutine(InterpState& st) {
  bool nested = CurrentFrame(st).callMode == CallMode::kNested;
  popFrame(st);
  return nested ? kRunEnded : kRunGoesOn;
}

} // namespace

int ReturnStatement(InterpState& st, int32_t target, const Expr* e, Jump* jump) {
  TokenState& t = st.tok;
  if (st.frame == 0) return RaiseError(st, kErrReturnWithoutGosub), kRunGoesOn;
  CallFrame& f = CurrentFrame(st);
  // The value after return: also in plain text, so that a script behaves alike in every form.
  const char* p = SkipBlanks(t.at.prog);
  bool value = *p && *p != '\n' && *p != '\r' && *p != ':' && *p != ';' && *p != '\'';
  if (value && IsFunctionKind(f.returnKind)) {
    Variable* rv = f.locals ? f.locals->slot[0] : nullptr;
    if (!rv) return RaiseError(st, kErrReturnWithoutGosub), kRunGoesOn;
    Value& v = rv->value;
    if (v.type == kTypeInt) {
      int32_t i;
      if (!EvalIntAt(st, e, i)) return kRunGoesOn;
      PutInt(v, i);
    } else if (v.type == kTypeDouble) {
      double d;
      if (!EvalRealAt(st, e, d)) return kRunGoesOn;
      PutReal(v, d);
    } else {
      Value s;
      if (!EvalStringAt(st, e, s) || !AssignText(st, v.text, s.view())) return kRunGoesOn;
    }
  }
  st.loopTop = f.loopIndexAtEntry;
  f.loopsOwned = 0;
  f.ifDepth = 0;
  int id = JumpForward(st, target, kScanDefinition, jump);
  if (id != kIdEndSub && id != kIdEndFunction) {
    if (!st.error.number) RaiseError(st, kErrEndsubExpected);
    return kRunGoesOn;
  }
  return leaveRoutine(st); // the loops and ifs EndRoutine checks were closed above
}

int EndRoutine(InterpState& st) {
  if (st.frame == 0) return RaiseError(st, kErrReturnWithoutGosub), kRunGoesOn;
  CallFrame& f = CurrentFrame(st);
  if (f.loopsOwned > 0 || st.loopTop > f.loopIndexAtEntry) return RaiseError(st, kErrLoopNotClosed), kRunGoesOn;
  if (f.ifDepth > 0) return RaiseError(st, kErrEndifExpected), kRunGoesOn;
  return leaveRoutine(st);
}

} // namespace yorv::script
