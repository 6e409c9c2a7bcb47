// Extension libraries: the Init record, loading and unloading, the linked-function table, the
// first-call binding of extern routines and the calls into library code.
#include "script/libraries.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "host/context.h"
#include "host/log.h"
#include "host/window.h"
#include "platform/message.h"
#include "platform/system.h"
#include "script/callbacks.h"
#include "script/program.h"
#include "script/variables.h"

namespace yorv::script {

namespace {

constexpr int32_t kBindLibraryMask = 0x0FFFFFFF;
constexpr int32_t kBindReversed = 1 << 29; // externpas
constexpr size_t kLinkedNameMax = 60;

// Host services of the Init record. Libraries are C code: these take no context argument
// unless the record says so, and use the running application's.

int hostPost(uint32_t code, uintptr_t param, intptr_t payload) {
  // The window frees the text of a routine call, which a library's payload is not.
  if (code == kMsgRoutineCall) return 0;
  platform::PostMessage(code, param, payload);
  return 1;
}

void hostLog(const char* text) {
  if (text) LogPrintf("%s", text);
}

// Refused while the application quits or an error stands; otherwise the window runs the call
// when the queue reaches it, so library threads never run script code themselves.
int hostYBasicCall(void* context, const char* call) {
  auto* c = static_cast<AppContext*>(context);
  if (!c || !call || (c->interp.stop & (kStopQuit | kStopError))) return 0;
  size_t n = std::strlen(call) + 1;
  char* copy = new char[n];
  std::memcpy(copy, call, n);
  platform::PostMessage(kMsgRoutineCall, 0, reinterpret_cast<intptr_t>(copy));
  return 1;
}

int hostRunSub(void* context, const char* call) {
  auto* c = static_cast<AppContext*>(context);
  return c && call ? RunRoutineCall(*c, call) : 0;
}

void hostRefresh() { platform::PostMessage(platform::kMsgPaint); }

void* hostAlloc(size_t size) { return gApp ? yMalloc(*gApp, size) : nullptr; }

void hostFree(void* block) {
  if (gApp) yFree(*gApp, block);
}

uint32_t hostTicks() { return platform::TickCount(); }

// The first linked function called name, among the internal ones only when internalOnly.
int findLinked(const ExtensionState& x, std::string_view name, bool internalOnly) {
  for (size_t i = 0; i < x.linked.size(); ++i) {
    if (internalOnly && x.linked[i].external) break; // internal entries come first
    if (SameName(x.linked[i].name, name)) return (int)i;
  }
  return -1;
}

// One caller per argument count, each casting the entry to a function of that many words.
template <size_t... I>
int32_t callWith(void* entry, const intptr_t* a, std::index_sequence<I...>) {
  using Fn = int32_t (*)(decltype((void)I, intptr_t{})...);
  return reinterpret_cast<Fn>(entry)(a[I]...);
}
using Caller = int32_t (*)(void*, const intptr_t*);
template <size_t... N>
constexpr std::array<Caller, sizeof...(N)> makeCallers(std::index_sequence<N...>) {
  return {[](void* e, const intptr_t* a) { return callWith(e, a, std::make_index_sequence<N>{}); }...};
}
constexpr auto kCallers = makeCallers(std::make_index_sequence<kMaxLibFuncArgs + 1>{});

} // namespace

bool LoadExtension(AppContext& c, const std::string& name, platform::Library& out) {
  out = platform::LibraryOpen(name);
  if (!out.IsOpen() && !c.id.programDir.empty() && !name.empty() && name[0] != '/')
    out = platform::LibraryOpen(c.id.programDir + name);
  if (!out.IsOpen()) return false;
  if (auto init = reinterpret_cast<YorvExtInitFn>(out.Symbol("Init"))) {
    YorvHostRecord& h = c.interp.ext.host;
    h = YorvHostRecord{nullptr,     &c,          hostPost,  hostLog,  hostYBasicCall, hostRunSub,
                       hostRefresh, hostAlloc,   hostFree,  hostTicks, {}};
    init(&h);
  }
  return true;
}

void UnloadExtension(platform::Library& lib) {
  if (auto deinit = reinterpret_cast<YorvExtDeInitFn>(lib.Symbol("DeInit"))) deinit();
  lib.Close();
}

int AddLinkedFunction(AppContext& c, const LinkedFunction& f) {
  std::vector<LinkedFunction>& t = c.interp.ext.linked;
  if (!f.external && !t.empty() && t.back().external) {
    FatalError("Internal Linked Function being added after an External Linked Function.");
    return -1;
  }
  if (t.size() == t.capacity()) t.reserve(t.size() + kLinkedGrowth);
  t.push_back(f);
  return (int)t.size() - 1;
}

int BindExternal(AppContext& c, LabelEntry& e) {
  ExtensionState& x = c.interp.ext;
  std::vector<LibraryEntry>& libs = c.interp.script.libs;
  int lib = e.binding & kBindLibraryMask;
  bool reversed = (e.binding & kBindReversed) != 0;
  e.binding = 0;
  int found = -1;
  bool known = lib > 0 && lib < (int)libs.size();
  if (known && SameName(libs[(size_t)lib].name, "yorv")) {
    found = findLinked(x, e.name, true);
  } else {
    platform::Library* handle = known ? &libs[(size_t)lib].handle : nullptr;
    if (handle && !handle->IsOpen() && !LoadExtension(c, libs[(size_t)lib].name, *handle))
      LogPrintf("Yorv Warning: Unable to Load [%s] \n", libs[(size_t)lib].name);
    if (handle && handle->IsOpen()) {
      if (void* entry = handle->Symbol(e.name)) {
        LinkedFunction f;
        std::memcpy(f.name, e.name, strnlen(e.name, kLinkedNameMax)); // f.name starts zeroed
        f.entry = entry;
        f.params = e.params;
        f.reversed = reversed;
        f.external = true;
        found = AddLinkedFunction(c, f);
      } else {
        LogPrintf("Yorv Warning: Funtion [%s] not exported in [%s] \n", e.name, libs[(size_t)lib].name);
      }
    } else {
      found = findLinked(x, e.name, false);
      if (found < 0) LogPrintf("Cannot Resolve %s: Unable to load %d\n", e.name, lib);
    }
  }
  if (found >= 0) e.binding = found + 1;
  return found;
}

const LinkedFunction* BoundFunction(AppContext& c, const LabelEntry& e) {
  const std::vector<LinkedFunction>& t = c.interp.ext.linked;
  return e.binding > 0 && (size_t)e.binding <= t.size() ? &t[(size_t)e.binding - 1] : nullptr;
}

int32_t CallLinked(const LinkedFunction& f, std::span<const intptr_t> args) {
  return args.size() <= (size_t)kMaxExternArgs ? CallEntry(f.entry, args) : 0;
}

int32_t CallEntry(void* entry, std::span<const intptr_t> args) {
  if (!entry || args.size() >= kCallers.size()) return 0;
  return kCallers[args.size()](entry, args.data());
}

void ReleaseExtensions(AppContext& c, bool all) {
  ExtensionState& x = c.interp.ext;
  std::erase_if(x.linked, [](const LinkedFunction& f) { return f.external; });
  for (LibraryEntry& l : c.interp.script.libs)
    if (l.handle.IsOpen()) UnloadExtension(l.handle);
  if (!all) return;
  for (size_t k = 0; k < x.slots.size(); ++k) {
    if (x.slots[k].IsOpen()) UnloadExtension(x.slots[k]);
    x.paths[k].clear();
  }
}

} // namespace yorv::script
