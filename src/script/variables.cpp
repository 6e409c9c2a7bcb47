// Variable tables and name resolution: global chains, the page table with its growth, the
// local-variable stack with its sentinel, slot operands of compiled images, implicit creation
// and its name rules, and the option / getvartype / addrof bodies.
#include "script/variables.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "host/context.h"
#include "host/log.h"
#include "script/errors.h"

namespace yorv::script {

namespace {


// Names are kept and compared with at most kNameStored characters.
std::string_view key(std::string_view name) { return name.substr(0, kNameStored); }


void setName(Variable& v, std::string_view name) {
  std::string_view k = key(name);
  k.copy(v.name, k.size());
  v.name[k.size()] = 0;
}

void initValue(InterpState& st, Value& v, int type) {
  if (type == kTypeString) MakeString(v, st.options.stringCapacity);
  else {
    ClearValue(v);
    v.type = type;
  }
}

// Letters, digits, '_' and '$' only: '.' means a method was meant (41), anything else is 28.
bool validName(InterpState& st, std::string_view name) {
  std::string_view body = name;
  if (!body.empty() && body[0] == '~') body.remove_prefix(1);
  if (body.empty()) {
    RaiseErrorDetail(st, ErrorText(kErrSyntax), name, kErrSyntax);
    return false;
  }
  for (unsigned char ch : body) {
    if ((kCharClass[ch] & kChDigit) || ch == '_' || ch == '$' || ((ch | 0x20) >= 'a' && (ch | 0x20) <= 'z'))
      continue;
    int n = ch == '.' ? kErrMethodNotFound : kErrSyntax;
    RaiseErrorDetail(st, ErrorText(n), name, n);
    return false;
  }
  return true;
}

// The hash narrows the chain; the name decides, so two names whose hashes collide stay two.
Variable* findGlobal(InterpState& st, std::string_view name) {
  uint32_t h = NameHash(key(name.substr(1)));
  for (Variable* v = st.globals->heads[h & 0xFF]; v; v = v->next)
    if (v->hash == h && SameName(v->name, key(name))) return v;
  return nullptr;
}

Variable* createGlobal(InterpState& st, std::string_view name) {
  if (st.isThread) {
    RaiseError(st, kErrGlobalInThread);
    return nullptr;
  }
  if (!validName(st, name)) return nullptr;
  auto* v = new (std::nothrow) Variable();
  if (!v) {
    RaiseError(st, 67); // "Too Many Globals."
    return nullptr;
  }
  setName(*v, name);
  v->hash = NameHash(key(name.substr(1)));
  initValue(st, v->value, ImplicitType(st, name));
  v->value.scope = 2;
  Variable** link = &st.globals->heads[v->hash & 0xFF];
  while (*link) link = &(*link)->next;
  *link = v;
  return v;
}

CallFrame* routineFrame(InterpState& st) {
  CallFrame& f = CurrentFrame(st);
  return f.locals ? &f : nullptr;
}

Variable* findLocal(InterpState& st, std::string_view k) {
  CallFrame* f = routineFrame(st);
  if (!f) return nullptr;
  const LabelEntry* r = f->routine >= 0 && f->routine < (int)st.script.labels.size() ? &st.script.labels[f->routine] : nullptr;
  if (r && IsFunctionKind(r->kind) && f->locals->size > 0 && f->locals->slot[0] && *st.tok.at.prog != '(' &&
      SameName(r->name, k))
    return f->locals->slot[0];
  // Slot 0 is the return value, reached only through the function's name above. No slot at or
  // above `used` was ever filled.
  LocalTable* t = f->locals;
  int end = std::min(t->used, t->size);
  for (int i = 1; i < end; ++i)
    if (Variable* v = t->slot[i]; v && SameName(v->name, k)) return v;
  return nullptr;
}

Variable* findPage(InterpState& st, std::string_view k) {
  PageTable& pt = st.page;
  size_t size = pt.slots.size();
  if (size == 0 || pt.count == 0) return nullptr;
  uint32_t h = NameHash(k);
  if (pt.fixedSlots) { // slots were chosen by the image, not by the hash
    for (auto& s : pt.slots)
      if (s && s->hash == h && SameName(s->name, k)) return s.get();
    return nullptr;
  }
  size_t start = h % size;
  for (size_t i = start;;) {
    Variable* v = pt.slots[i].get();
    if (!v) return nullptr;
    if (v->hash == h && SameName(v->name, k)) return v;
    if (++i == size) i = 0;
    if (i == start) return nullptr;
  }
}

void placeByHash(PageTable& pt, std::unique_ptr<Variable> v) {
  size_t size = pt.slots.size();
  size_t i = v->hash % size;
  while (pt.slots[i]) i = (i + 1) % size;
  pt.slots[i] = std::move(v);
}

bool growPage(InterpState& st) {
  PageTable& pt = st.page;
  std::vector<std::unique_ptr<Variable>> old = std::move(pt.slots);
  try {
    pt.slots = std::vector<std::unique_ptr<Variable>>(old.size() + kPageTableGrowth);
  } catch (const std::bad_alloc&) {
    pt.slots = std::move(old);
    RaiseError(st, kErrNoMemory);
    return false;
  }
  for (auto& v : old)
    if (v) placeByHash(pt, std::move(v));
  return true;
}

} // namespace

GlobalTable::~GlobalTable() { FreeGlobals(*this); }

void FreeGlobals(GlobalTable& g) {
  for (Variable*& head : g.heads) {
    Variable* v = head;
    for (int n = 0; v && n < kGlobalWalkLimit; ++n) {
      Variable* next = v->next;
      delete v;
      v = next;
    }
    head = nullptr;
  }
}

void InitLocalStack(LocalStack& s) {
  s.region.reset(new unsigned char[kLocalStackBytes + 4]);
  uint32_t mark = kLocalStackSentinel;
  std::memcpy(s.region.get() + kLocalStackBytes, &mark, 4);
  s.top = 0;
}

bool LocalStackIntact(const LocalStack& s) {
  if (!s.region) return true;
  uint32_t mark;
  std::memcpy(&mark, s.region.get() + kLocalStackBytes, 4);
  return mark == kLocalStackSentinel;
}

namespace {

[[gnu::cold, gnu::noinline]] void* localStackFull() {
  LogPrintf("ERROR:FATAL - YBasic Local Var Stack Overflow\n");
  return nullptr;
}

// LocalAlloc, inline for the frame tables and locals of every call.
[[gnu::always_inline]] inline void* localAlloc(LocalStack& s, size_t bytes) {
  size_t at = (s.top + 7) & ~(size_t)7;
  if (!s.region || bytes > kLocalStackBytes || at > kLocalStackBytes - bytes) return localStackFull();
  s.top = at + bytes;
  ++s.generation;
  return s.region.get() + at;
}

// Bytes of a slot table of that many slots, with its header: its variables follow it.
size_t tableBytes(int slots) { return (sizeof(LocalTable) + (size_t)slots * sizeof(Variable*) + 7) & ~(size_t)7; }

// A kept variable back to the state a new local starts in, releasing what its value holds.
[[gnu::always_inline]] inline void emptyLocal(Variable& v) {
  Value& x = v.value;
  if (x.text.buf || x.elems) ClearValue(x);
  x.real = 0;
  x.integer = 0;
  x.type = kTypeInt;
  x.text.cap = 0;
  x.text.len = 0;
  x.count = 0;
  std::fill(std::begin(x.dims), std::end(x.dims), 0);
  x.scope = 1;
  v.alias = nullptr;
}

} // namespace

void* LocalAlloc(InterpState& st, size_t bytes) { return localAlloc(st.localStack, bytes); }

static_assert(alignof(Variable) <= 8, "locals follow their table on the 8-aligned local stack");

LocalTable* PushLocalTable(InterpState& st, int slots, int first, int count) {
  slots = std::max({slots, first + count, 1});
  size_t table = tableBytes(slots);
  void* mem = localAlloc(st.localStack, table + (size_t)count * sizeof(Variable));
  if (!mem) {
    RaiseError(st, kErrStackOverflow);
    return nullptr;
  }
  auto* t = new (mem) LocalTable();
  t->size = slots;
  t->slot = reinterpret_cast<Variable**>(static_cast<unsigned char*>(mem) + sizeof(LocalTable));
  // Slot 0 and those below `first` start empty: by-name locals fill from slot 1 on.
  for (int i = 0; i < std::max(first, 1); ++i) t->slot[i] = nullptr;
  auto* locals = reinterpret_cast<Variable*>(static_cast<unsigned char*>(mem) + table);
  for (int i = 0; i < count; ++i) {
    Variable* v = new (locals + i) Variable; // by its member initialisers: not zeroed first
    v->value.scope = 1;
    t->slot[first + i] = v;
  }
  // By-name tables are read below `used` only; slot operands of an image may read any slot.
  if (int made = std::max(first + count, 1); st.script.slotNumbers && made < slots)
    std::fill(t->slot + made, t->slot + slots, nullptr);
  if (count > 0) t->used = first + count;
  return t;
}

void PopLocals(InterpState& st, LocalTable* table, size_t top) {
  if (table)
    for (int i = 0, end = std::min(table->used, table->size); i < end; ++i) // slots above used were never filled
      if (table->slot[i]) table->slot[i]->~Variable(); // the table goes with them
  st.localStack.top = top;
}

void KeepLocals(InterpState& st, LocalTable* table, int first, int count, size_t top, int routine, KeptLocals& kept) {
  assert(table && first >= 0 && first + count <= table->size);
  int made = count > 0 ? first + count : 0; // `used` as PushLocalTable left it
  // No local was made by name or by an image's slot: the table's own variables only (a sub's
  // slot 0 lies below them).
  if (table->used == made && (first == 0 || !table->slot[0])) {
    for (int i = first; i < made; ++i) emptyLocal(*table->slot[i]);
  } else {
    for (int i = 0, end = std::min(table->used, table->size); i < end; ++i) {
      Variable* v = table->slot[i];
      if (!v) continue;
      if (i >= first && i < made) {
        emptyLocal(*v);
      } else {
        v->~Variable();
        table->slot[i] = nullptr; // as PushLocalTable leaves the slots it fills no variable in
      }
    }
    table->used = made;
  }
  LocalStack& s = st.localStack;
  auto* at = reinterpret_cast<unsigned char*>(table);
  size_t end = (size_t)(at - s.region.get()) + tableBytes(table->size) + (size_t)count * sizeof(Variable);
  kept = KeptLocals{table, routine, top, end, s.generation};
  s.top = top;
}

LocalTable* ReuseLocals(LocalStack& s, const KeptLocals& kept) {
  if (!kept.table || s.top != kept.top || s.generation != kept.generation) return nullptr;
  s.top = kept.end;
  return kept.table;
}

void ResetLocalStack(LocalStack& s) {
  s.top = 0;
  ++s.generation;
}

Variable* NewLocal(InterpState& st, LocalTable* t, int slot) {
  void* mem = localAlloc(st.localStack, sizeof(Variable));
  if (!mem) {
    RaiseError(st, kErrStackOverflow);
    return nullptr;
  }
  auto* v = new (mem) Variable; // by its member initialisers (every member has one): not zeroed first
  v->value.scope = 1;
  t->slot[slot] = v;
  t->used = std::max(t->used, slot + 1);
  return v;
}

void NameVariable(Variable* v, std::string_view name) {
  setName(*v, name);
  v->hash = v->value.scope == 1 ? 0 : NameHash(key(name)); // locals are found by name, never by hash
}

int ImplicitType(InterpState& st, std::string_view name) {
  return !name.empty() && name.back() == '$' ? kTypeString : st.options.numericType;
}

int32_t SlotOperand(const InterpState& st, int32_t operand) {
  if (operand == -1 || !st.script.slotNumbers || !(operand & kSlotLocal)) return operand;
  const Script& s = st.script;
  const CallFrame& f = CurrentFrame(st);
  if (st.tok.at.base != s.text || (size_t)f.routine >= s.labels.size()) return -1;
  const LabelEntry& e = s.labels[(size_t)f.routine];
  ptrdiff_t at = st.tok.at.prog - s.text;
  return at > e.offset && at <= e.end ? operand : -1;
}

Variable* FindVariable(InterpState& st, std::string_view name, int32_t operand, bool createGlobals) {
  if (name.empty()) return nullptr;
  operand = SlotOperand(st, operand);
  if (name[0] == '~') {
    Variable* v = findGlobal(st, name);
    if (!v && createGlobals) v = createGlobal(st, name);
    return v;
  }
  // An image's slot, and when it is empty the name as plain text finds it: execcode and computed
  // names make variables by name, which the slots chosen at build time cannot know of.
  if (operand != -1 && st.script.slotNumbers)
    if (Variable* v = SlotVariable(st, operand)) return v;
  std::string_view k = key(name);
  if (Variable* v = findLocal(st, k)) return v;
  return findPage(st, k);
}

Variable* TokenVariable(InterpState& st) {
  const TokenState& t = st.tok;
  return FindVariable(st, std::string_view(t.text, (size_t)t.len), t.operand);
}

Variable* FindDeclared(InterpState& st, std::string_view name, int32_t operand) {
  if (!name.empty() && name[0] == '~') return findGlobal(st, name);
  operand = SlotOperand(st, operand);
  if (operand != -1 && st.script.slotNumbers)
    if (Variable* v = SlotVariable(st, operand)) return v; // empty: by name, as FindVariable
  std::string_view k = key(name);
  if (routineFrame(st)) return findLocal(st, k);
  return findPage(st, k);
}

Variable* CreateVariable(InterpState& st, std::string_view name, int32_t operand, int type, bool declaring) {
  if (!declaring && st.options.explicitDecl) {
    RaiseErrorDetail(st, "Variable Not Found", name, kErrVariableNotFound);
    return nullptr;
  }
  if (!name.empty() && name[0] == '~') {
    if (Variable* v = findGlobal(st, name)) return v;
    Variable* v = createGlobal(st, name);
    if (v && type != v->value.type) {
      initValue(st, v->value, type);
      v->value.scope = 2;
    }
    return v;
  }
  if (!validName(st, name)) return nullptr;

  Variable* v = nullptr;
  operand = SlotOperand(st, operand);
  if (operand != -1 && st.script.slotNumbers) {
    if (operand & kSlotNotVariable && !(operand & kSlotLocal)) {
      RaiseErrorDetail(st, "Variable Not Found", name, kErrVariableNotFound);
      return nullptr;
    }
    Variable** place = nullptr;
    std::unique_ptr<Variable>* owner = nullptr;
    if (operand & kSlotLocal) {
      CallFrame* f = routineFrame(st);
      int slot = operand & kSlotMask;
      if (!f || slot >= f->locals->size) {
        RaiseError(st, kErrTooManyVariables);
        return nullptr;
      }
      place = &f->locals->slot[slot];
    } else {
      if ((size_t)operand >= st.page.slots.size()) {
        RaiseError(st, kErrTooManyVariables);
        return nullptr;
      }
      owner = &st.page.slots[(size_t)operand];
    }
    if ((place && *place) || (owner && *owner)) {
      RaiseErrorDetail(st, "Variable Redeclaration (Was it created before Dim?)", name, kErrRedeclaration);
      return nullptr;
    }
    if (place) {
      if (!(v = NewLocal(st, routineFrame(st)->locals, operand & kSlotMask))) return nullptr;
    } else {
      *owner = std::make_unique<Variable>();
      v = owner->get();
      ++st.page.count;
    }
  } else if (CallFrame* f = routineFrame(st)) {
    LocalTable* t = f->locals;
    // Slot 0 is the function's return value; in an image the routine's own names have the slots
    // below its count, and by-name locals come after them.
    int fixed = 0;
    if (st.script.slotNumbers && (size_t)f->routine < st.script.labels.size())
      fixed = st.script.labels[(size_t)f->routine].locals;
    int at = std::max({t->used, 1, fixed});
    if (at >= t->size) {
      RaiseError(st, kErrTooManyVariables);
      return nullptr;
    }
    if (!(v = NewLocal(st, t, at))) return nullptr;
  } else {
    PageTable& pt = st.page;
    if (pt.slots.empty()) pt.slots.resize(kPageTableStart);
    if (pt.fixedSlots) { // the image's own slots are its names'; by-name ones come after them
      size_t i = std::min((size_t)std::max(st.script.pageSlots, 0), pt.slots.size());
      while (i < pt.slots.size() && pt.slots[i]) ++i;
      if (i == pt.slots.size()) {
        RaiseError(st, kErrTooManyVariables);
        return nullptr;
      }
      pt.slots[i] = std::make_unique<Variable>();
      v = pt.slots[i].get();
    } else {
      if (pt.count > (int)pt.slots.size() - kPageTableHeadroom && !growPage(st)) return nullptr;
      auto nv = std::make_unique<Variable>();
      v = nv.get();
      nv->hash = NameHash(key(name));
      placeByHash(pt, std::move(nv));
    }
    ++pt.count;
  }
  NameVariable(v, name);
  ++st.createdVars;
  int scope = v->value.scope;
  initValue(st, v->value, type);
  v->value.scope = scope;
  return v;
}

void ResetPageTable(InterpState& st, int fixedSize) {
  PageTable& pt = st.page;
  pt.slots.clear();
  pt.slots.shrink_to_fit();
  pt.count = 0;
  pt.fixedSlots = fixedSize > 0;
  pt.slots.resize(fixedSize > 0 ? (size_t)fixedSize : (size_t)kPageTableStart);
}

int32_t SetOptions(InterpState& st, int32_t flags, int32_t size) {
  Options& o = st.options;
  int32_t previous = o.stringCapacity;
  o = Options{};
  if (flags & 1) o.numericType = kTypeInt;
  if (flags & 2) o.numericType = kTypeDouble;
  if (flags & 4) o.explicitDecl = true;
  if (flags & 8) {
    o.stringCapacity = size >= 64 && size <= 100000 ? size : kDefaultStringCapacity;
    return previous;
  }
  return flags;
}

int32_t VariableType(InterpState& st, std::string_view name) {
  Variable* v = FindVariable(st, name, -1, false);
  return v ? Val(v).type : 0;
}

int32_t VariableAddress(Variable* v) {
  if (!v) return 0;
  Value& val = Val(v);
  const void* p = nullptr;
  switch (val.type) {
    case kTypeInt: p = &val.integer; break;
    case kTypeDouble: p = &val.real; break;
    case kTypeIntArray: p = val.elems ? val.elems->ints.data() : nullptr; break;
    case kTypeDoubleArray: p = val.elems ? val.elems->reals.data() : nullptr; break;
    case kTypeString:
      val.text.Escape(); // foreign code may write the text through this address at any time
      p = val.text.buf.get();
      break;
    case kTypeStringArray: p = val.elems ? val.elems->strings.data() : nullptr; break;
    default: break;
  }
  return (int32_t)(uint32_t)(uintptr_t)p;
}

} // namespace yorv::script
