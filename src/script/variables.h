// Named variables and their three scopes: globals ("~name", 256 hash chains shared with script
// threads), page variables (an open-addressing table of the loaded page script) and locals (slot
// tables on the 512 KiB local-variable stack of call frames). Name resolution, implicit creation,
// the interpreter options and the variable built-ins. Declarations (dim ...) are in declare.h.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "script/value.h"

namespace yorv::script {

struct InterpState;
constexpr int kNameStored = 60;                 // characters of a name kept in the records
// Stored operands of name tokens in an image with slot numbers (-1: looked up by name).
constexpr int32_t kSlotLocal = INT32_MIN;       // bit 31: the low 24 bits are a local slot
constexpr int32_t kSlotNotVariable = 1 << 30;   // bit 30: the name is no variable
constexpr int32_t kSlotMask = 0xFFFFFF;
constexpr int kGlobalChains = 256;
constexpr int kPageTableStart = 256;            // page table slots at first
constexpr int kPageTableGrowth = 256;           // added when more than size - 50 are used
constexpr int kPageTableHeadroom = 50;
constexpr int kImageExtraPageSlots = 8;         // added to an image's page-slot count
constexpr size_t kLocalStackBytes = 524288;     // the local-variable stack
constexpr uint32_t kLocalStackSentinel = 0xDEADDEAD;
constexpr int kDefaultLocalSlots = 256;         // locals per frame unless an image says otherwise
constexpr int kGlobalWalkLimit = 1000000;       // entries freed per chain at most

struct Variable {
  char name[kNameStored + 4] = {}; // NUL-terminated, compared without case; globals keep their '~'
  Value value;
  Value* alias = nullptr;          // by-reference parameter: every access goes there
  uint32_t hash = 0;               // NameHash (globals: without the '~'); global and page tables
  Variable* next = nullptr;        // global chains only
};

// The value a variable stands for.
inline Value& Val(Variable* v) { return v->alias ? *v->alias : v->value; }

// Globals: chains chosen by the low 8 bits of the hash, searched by the full hash only, new
// entries appended. Only the main interpreter links entries; threads share the table.
struct GlobalTable {
  std::array<Variable*, kGlobalChains> heads{};
  GlobalTable() = default;
  GlobalTable(const GlobalTable&) = delete;
  GlobalTable& operator=(const GlobalTable&) = delete;
  ~GlobalTable();
};
void FreeGlobals(GlobalTable& g);

// Page variables: slot = hash % size, linear probing to the end and on from slot 0. Records are
// owned by their slot; growth moves the owners, so Variable addresses stay valid.
struct PageTable {
  std::vector<std::unique_ptr<Variable>> slots; // kPageTableStart at first
  int count = 0;                                // slots in use
  bool fixedSlots = false;                      // an image with slot numbers: no growth, no rehash
};

// A frame's local slot table, allocated on the local-variable stack.
struct LocalTable {
  int32_t size = 0;         // slots
  int32_t used = 0;         // one past the highest slot filled (by-name locals fill them in order)
  Variable** slot = nullptr; // size entries, null = empty
  bool named = false;       // the variables made with the table carry their names (see KeptLocals)
};

struct LocalStack {
  std::unique_ptr<unsigned char[]> region; // kLocalStackBytes + the 4-byte sentinel
  size_t top = 0;                          // bytes in use
  uint64_t generation = 0;                 // bumped by every allocation and by a reset
};

// A frame's table as its routine's return left it: the variables made with the table (a
// function's value, the parameters) stay in place, emptied but named, for the next call of the
// same routine at the same depth, which then takes them as they are instead of making them again.
// The bytes above the stack top are intact while nothing was allocated since (the generation):
// a call at a lower depth that allocates, or a local made by name, ends the reuse.
struct KeptLocals {
  LocalTable* table = nullptr; // null: none
  int routine = -1;            // label index of the routine that left it
  size_t top = 0;              // stack top before the table ...
  size_t end = 0;              // ... and after its variables
  uint64_t generation = 0;
};

// Settings of the `option` built-in, reset at every script (re)initialisation.
struct Options {
  int numericType = kTypeDouble;               // type of implicit numeric variables
  bool explicitDecl = false;                   // unknown names raise error 14
  int32_t stringCapacity = kDefaultStringCapacity;
};

// A stored NUL-terminated name equals k, ASCII letters compared without case.
inline bool SameName(const char* stored, std::string_view k) {
  auto fold = [](unsigned char ch) { return ch >= 'A' && ch <= 'Z' ? ch + 32 : ch; };
  size_t i = 0;
  for (; i < k.size(); ++i) {
    unsigned char a = (unsigned char)stored[i], b = (unsigned char)k[i];
    if (a == 0 || fold(a) != fold(b)) return false;
  }
  return stored[i] == 0;
}

// Allocates the region and writes its sentinel.
void InitLocalStack(LocalStack& s);
// Bytes from the local stack, 8-aligned; null (after logging the overflow) when it is full.
void* LocalAlloc(InterpState& st, size_t bytes);
// A slot table for a new frame, with `count` fresh locals (Int 0, unnamed) in the slots from
// `first` on, all from one allocation; null with error 92 when the stack is full.
LocalTable* PushLocalTable(InterpState& st, int slots, int first, int count);
// A local variable (Int 0, unnamed) in slot of table, made on the local stack; null with error 92
// when the stack is full.
Variable* NewLocal(InterpState& st, LocalTable* t, int slot);
// Gives a variable its name (stored with at most kNameStored characters) and hash.
void NameVariable(Variable* v, std::string_view name);
// Destroys the variables of table and rewinds the stack to top.
void PopLocals(InterpState& st, LocalTable* table, size_t top);
// PopLocals, except for the `count` variables made with the table from slot `first` on: they are
// emptied (Int 0, no alias) and stay, and `kept` records the table, left by `routine`, for
// ReuseLocals.
void KeepLocals(InterpState& st, LocalTable* table, int first, int count, size_t top, int routine, KeptLocals& kept);
// The table `kept` records, taken again with the same bytes of the stack as when it was pushed,
// when it is still intact; else null (nothing done: PushLocalTable makes a new one).
LocalTable* ReuseLocals(LocalStack& s, const KeptLocals& kept);
// Empties the stack (script reset): no kept table is intact after it.
void ResetLocalStack(LocalStack& s);
// True when the sentinel is intact.
bool LocalStackIntact(const LocalStack& s);

// Resolution of a name that is not a form object or field. `operand` is the stored operand of a
// coded name token (-1: by name). Globals are created on first use (error 115 in a thread) unless
// createGlobals is false. Returns null when the name is unknown.
// The operand of a name token (read last) as the lookups below take it: an image's local slot
// names a slot of the routine whose lines hold the name, so where a malformed program runs another
// routine's lines in a frame (an if without its endif falls into the next routine's body) it is
// -1 there, and the name decides as in plain text.
int32_t SlotOperand(const InterpState& st, int32_t operand);

Variable* FindVariable(InterpState& st, std::string_view name, int32_t operand, bool createGlobals = true);

// FindVariable for the current name token.
Variable* TokenVariable(InterpState& st);

// The variable a declaration of name would collide with: the current frame's locals inside a
// routine, else the page variables (globals: the global of that name). Never creates.
Variable* FindDeclared(InterpState& st, std::string_view name, int32_t operand);

// Creates a variable for an unknown name: a local inside a routine, else a page variable (or the
// operand's slot). type is the value type; Strings get the default capacity. Raises 14 when
// explicit declarations are on and `declaring` is false, 41/28 for names with other characters
// than letters, digits, '_' and '$', 18/56 when the slot is taken or the table full.
Variable* CreateVariable(InterpState& st, std::string_view name, int32_t operand, int type, bool declaring);

// The implicit type of a new variable of that name: String for '$' names, else the default
// numeric type.
int ImplicitType(InterpState& st, std::string_view name);

// Drops every page variable and empties the table (script reset). fixedSize > 0 makes a fixed
// table of that many slots (images with slot numbers).
void ResetPageTable(InterpState& st, int fixedSize);

// Option built-in: resets the settings, applies flags (1 Int, 2 Double, 4 explicit, 8 string
// capacity from size when 64..100000, else 1016). Returns the previous capacity with flag 8,
// else the flags.
int32_t SetOptions(InterpState& st, int32_t flags, int32_t size);
// getvartype: the type code of the named variable, 0 when there is none (globals not created).
int32_t VariableType(InterpState& st, std::string_view name);
// addrof: the address of the variable's storage, cut to 32 bits (this build's pointers are wider,
// so only external code that keeps to the low 4 GiB can use it); 0 for other types.
int32_t VariableAddress(Variable* v);

} // namespace yorv::script
