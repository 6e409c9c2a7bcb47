// Directory searches over the normal and the packed variant. The match itself is in
// wildcard.cpp; the directory's hash array (container.cpp) gives the end mark and deleted entries.
#include "bundle/search.h"

#include "bundle/container.h"
#include "bundle/wildcard.h"
#include "host/context.h"

namespace yorv::bundle {

int BundleFindFirst(AppContext& c, std::string_view pattern, std::string& out) {
  c.bundle.pattern = std::string(pattern.substr(0, kPatternMax - 1));
  c.bundle.searchPos = 0;
  return BundleFindNext(c, out);
}

int BundleFindNext(AppContext& c, std::string& out) {
  BundleState& s = c.bundle;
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
  if (!LoadDirectory(c)) return 0;
  while (s.searchPos < (int)s.hashes.size()) {
    int index = s.searchPos++;
    if (s.hashes[(size_t)index] == -1) continue;
    Entry e;
    if (!ReadEntry(c, index, e)) return 0;
    if (!WildcardMatch(s.pattern, e.name)) continue;
    out = e.name;
    return 1;
  }
  return 0;
}

} // namespace yorv::bundle
