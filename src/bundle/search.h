// Directory searches: the entries of the open bundle in directory order whose names match a
// wildcard pattern (wildcard.h). The header entry takes part ("bdb-bdb", or "bdb-mem" in the
// packed variant); deleted entries do not.
#pragma once
#include <string>
#include <string_view>

namespace yorv::bundle {

struct BundleState;

// Starts a search from entry 0 (the pattern is kept, at most 109 bytes) and returns its first
// match as FindNext does: 1 with the name in out, 0 when no entry is left. BundleState::searchPos
// is then the index of the entry found plus one.
int BundleFindFirst(BundleState& s, std::string_view pattern, std::string& out);
int BundleFindNext(BundleState& s, std::string& out);

} // namespace yorv::bundle
