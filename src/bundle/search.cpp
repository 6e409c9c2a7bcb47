// Directory searches over the normal and the packed variant. The match itself is in
// wildcard.cpp; the directory's hash array (container.cpp) gives the end mark and deleted entries.
#include "bundle/search.h"

#include "bundle/container.h"
#include "bundle/directory.h"
#include "bundle/wildcard.h"

namespace yorv::bundle {

int BundleFindFirst(BundleState& s, std::string_view pattern, std::string& out) {
  s.pattern = std::string(pattern.substr(0, kPatternMax - 1));
  s.searchPos = 0;
  return BundleFindNext(s, out);
}

int BundleFindNext(BundleState& s, std::string& out) {
  if (!s.open) return 0;
  if (s.packed) {
    while (s.searchPos < (int)s.entries.size()) {
      const std::string& name = s.entries[(size_t)s.searchPos++].name;
      if (name.empty() || !WildcardMatch(s.pattern, name)) continue;
      out = name;
      return 1;
    }
    return 0;
  }
  if (!LoadDirectory(s)) return 0;
  while (s.searchPos < (int)s.hashes.size()) {
    int index = s.searchPos++;
    if (s.hashes[(size_t)index] == -1) continue;
    Entry e;
    if (!ReadEntry(s, index, e)) return 0;
    if (!WildcardMatch(s.pattern, e.name)) continue;
    out = e.name;
    return 1;
  }
  return 0;
}

} // namespace yorv::bundle
