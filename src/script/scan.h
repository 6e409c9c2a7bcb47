// Forward jumps over code that is not executed: the token-by-token scans to a matching keyword
// (nested blocks counted) and the stored targets of pre-tokenised keywords that replace them.
// Jumps over the page script are kept with its compiled form (code.h), since plain text has no
// stored targets and loops skip the same blocks again and again.
#pragma once
#include <cstdint>

#include "script/code.h"
#include "script/state.h"

namespace yorv::script {

struct InterpState;
enum ScanKind : int {
  kScanIfBranch = 1, // the next elseif / else / endif of this if; a bare end stops it too
  kScanEndIf,        // the matching endif (elseif and else of this if are passed)
  kScanNext,         // the matching next (nested for / next counted)
  kScanWend,         // the matching wend (nested while / wend counted)
  kScanDefinition,   // endsub / endfunction / endclass, "end sub" and "end function" included
};

// Scans from the program pointer (ScanMode::kSkipping) and leaves it just after the keyword that
// ends the scan. Returns that keyword's id ("end if" gives kIdEndIf, "end sub" kIdEndSub, a bare
// end in an if scan kIdEnd), or 0 when the text ended or an error stopped the scan.
int ScanForward(InterpState& st, ScanKind kind);

// Reads a block keyword at the program pointer, folding "end if" into endif and "end sub" /
// "end function..." into endsub / endfunction. Returns the id, or 0 when the token there is no
// keyword (the pointer is then left where it was).
int ReadBlockKeyword(InterpState& st);

// Follows a stored operand: the offset must lie inside the current text and hold one of the
// keywords accepted by `kind` (as ScanForward would stop at). Returns that keyword's id with
// the pointer after it, or 0 with the pointer unchanged.
int FollowStored(InterpState& st, int32_t offset, ScanKind kind);

// The stored target when there is a usable one, else a scan. Where it ended is kept for the next
// jump from the same place: in `own` (a compiled statement's), else in the compiled form's table.
int JumpForwardKept(InterpState& st, int32_t offset, ScanKind kind, Jump* own);

constexpr int kKeywordsOffKey = 0x100; // in Jump::kind: the jump was read with keywords off

// The key a jump of `kind` from the program pointer is kept under: the same text scans
// differently with keywords off.
inline int JumpKey(const TokenState& t, ScanKind kind) { return kind | (t.keywordsOff ? kKeywordsOffKey : 0); }

// A kept jump taken again, as it left the reader: after the keyword, with its operand, and the
// marker passed noted. Returns the keyword.
inline int TakeKeptJump(TokenState& t, const Jump& j) {
  t.at.prog = j.to;
  t.operand = j.operand;
  t.valid = false;
  if (j.marker) t.positionAt = j.marker;
  return j.id;
}

// Whether own, a compiled statement's kept jump, is the jump of `kind` to `offset` from here.
inline bool KeptJumpHere(const TokenState& t, const Jump& own, int32_t offset, ScanKind kind) {
  return own.from == t.at.prog && own.kind == JumpKey(t, kind) && own.offset == offset;
}

// JumpForwardKept, with the commonest case in place: a compiled statement's jump taken again.
inline int JumpForward(InterpState& st, int32_t offset, ScanKind kind, Jump* own = nullptr) {
  TokenState& t = st.tok;
  if (own && KeptJumpHere(t, *own, offset, kind)) return TakeKeptJump(t, *own);
  return JumpForwardKept(st, offset, kind, own);
}

} // namespace yorv::script
