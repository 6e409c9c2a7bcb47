// Forward scans and stored targets. A scan reads tokens in ScanMode::kSkipping (computed names are
// not evaluated, the debugger hears nothing), skips rem lines, and counts nested blocks of its own
// kind. Jumps over the page script belong to its compiled form (code.h): where one ended is kept
// with it, by start position.
#include "script/scan.h"

#include <cassert>

#include "script/code.h"
#include "script/keywords.h"
#include "script/state.h"
#include "script/tokens.h"

namespace yorv::script {

namespace {

// The slot of the loaded script's compiled form that keeps jumps from `from`; null when there is
// none (compilation is off, or the text is not the loaded script's).
Jump* slotFor(InterpState& st, const char* from, ScanKind kind) {
  if (!st.compile || !st.script.text || st.tok.at.base != st.script.text) return nullptr;
  std::vector<Jump>& jumps = UnitOf(st).jumps;
  if (jumps.empty()) jumps.resize(kJumpSlots);
  uintptr_t h = ((uintptr_t)from * 0x9E3779B97F4A7C15ull) >> 20;
  return &jumps[(h ^ (uintptr_t)kind) & (kJumpSlots - 1)];
}

// The jump itself: the chain of stored targets or, when it breaks, a scan.
int jump(InterpState& st, int32_t offset, ScanKind kind) {
  if (kind == kScanEndIf) { // from keyword to keyword of the same if, up to its endif
    while (offset >= 0) {
      int id = FollowStored(st, offset, kScanEndIf);
      if (!id) break;
      if (id == kIdEndIf) return id;
      offset = st.tok.operand;
    }
    return ScanForward(st, kScanEndIf);
  }
  if (int id = FollowStored(st, offset, kind)) return id;
  return ScanForward(st, kind);
}

// The keywords a scan or a stored target of this kind may end at.
bool accepts(ScanKind kind, int id) {
  switch (kind) {
    case kScanIfBranch: return id == kIdElseIf || id == kIdElse || id == kIdEndIf;
    case kScanEndIf: return id == kIdEndIf;
    case kScanNext: return id == kIdNext;
    case kScanWend: return id == kIdWend;
    case kScanDefinition: return id == kIdEndSub || id == kIdEndFunction || id == kIdEndClass;
    default: return false;
  }
}

bool isFunctionKeyword(int id) {
  return id == kIdFunction || id == kIdFunctionI || id == kIdFunctionF || id == kIdFunctionS;
}

} // namespace

int ReadBlockKeyword(InterpState& st) {
  TokenState& t = st.tok;
  int type = GetToken(st);
  if (type != kTokCommand) {
    if (type != kTokNone) PutBack(st);
    return 0;
  }
  if (t.id != kIdEnd) return t.id;
  int32_t operand = t.operand;
  type = GetToken(st);
  if (type == kTokCommand) {
    if (t.id == kIdIf) return kIdEndIf;
    if (t.id == kIdSub) return kIdEndSub;
    if (isFunctionKeyword(t.id)) return kIdEndFunction;
  }
  if (type != kTokNone) PutBack(st);
  t.operand = operand;
  return kIdEnd;
}

int ScanForward(InterpState& st, ScanKind kind) {
  TokenState& t = st.tok;
  ScanMode savedMode = t.scanMode;
  t.scanMode = ScanMode::kSkipping;
  int depth = 0, found = 0;
  while (!found && !st.error.number) {
    int id = ReadBlockKeyword(st);
    if (id == 0) {
      int type = GetToken(st);
      if (type == kTokFinished || type == kTokNone) break;
      continue;
    }
    switch (kind) {
      case kScanIfBranch:
      case kScanEndIf:
        if (id == kIdIf) ++depth;
        else if (id == kIdEndIf) found = depth == 0 ? id : (--depth, 0);
        else if (id == kIdEnd) found = id;
        else if (kind == kScanIfBranch && depth == 0 && (id == kIdElseIf || id == kIdElse)) found = id;
        break;
      case kScanNext:
        if (id == kIdFor) ++depth;
        else if (id == kIdNext) found = depth == 0 ? id : (--depth, 0);
        break;
      case kScanWend:
        if (id == kIdWhile) ++depth;
        else if (id == kIdWend) found = depth == 0 ? id : (--depth, 0);
        break;
      case kScanDefinition:
        if (accepts(kind, id)) found = id;
        break;
      default: break;
    }
    if (id == kIdRem) SkipLine(st);
  }
  t.scanMode = savedMode;
  return st.error.number ? 0 : found;
}

int FollowStored(InterpState& st, int32_t offset, ScanKind kind) {
  TokenState& t = st.tok;
  if (offset < 0 || offset >= t.at.len || t.at.base + offset <= t.at.prog) return 0; // forward only
  const char* saved = t.at.prog;
  t.at.prog = t.at.base + offset;
  ScanMode savedMode = t.scanMode;
  t.scanMode = ScanMode::kSkipping;
  int id = ReadBlockKeyword(st);
  t.scanMode = savedMode;
  if (accepts(kind == kScanEndIf ? kScanIfBranch : kind, id) && !st.error.number) return id;
  t.at.prog = saved;
  return 0;
}

int JumpForwardKept(InterpState& st, int32_t offset, ScanKind kind, Jump* own) {
  TokenState& t = st.tok;
  const char* from = t.at.prog;
  assert(!own || t.at.base == st.script.text);
  Jump* slot = own ? own : slotFor(st, from, kind);
  if (!slot) return jump(st, offset, kind);
  Jump& s = *slot;
  int key = JumpKey(t, kind);
  if (s.from == from && s.kind == key && s.offset == offset) return TakeKeptJump(t, s);
  const char* markerBefore = t.positionAt;
  int id = jump(st, offset, kind);
  // A bare end or an endclass ends the jump only for the caller to raise an error, which names
  // the token just read: those are always read.
  if (id && id != kIdEnd && id != kIdEndClass && !st.error.number)
    s = Jump{from, offset, key, id, t.operand, t.at.prog, t.positionAt != markerBefore ? t.positionAt : nullptr};
  return id;
}

} // namespace yorv::script
