// The directory-search wildcard match. Deliberately greedy: "*c" commits to the first c, so
// "*.txt" does not match "a.b.txt"; searches written for the handheld rely on exactly this.
#include "bundle/wildcard.h"

namespace yorv::bundle {

namespace {

char lower(char ch) { return ch >= 'A' && ch <= 'Z' ? (char)(ch - 'A' + 'a') : ch; }

} // namespace

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t n = 0;
  for (size_t p = 0; p < pattern.size(); ++p) {
    char pc = pattern[p];
    if (pc == '*') {
      if (p + 1 == pattern.size()) return true;
      size_t at = name.find(pattern[p + 1], n);
      if (at == std::string_view::npos) return false;
      n = at; // the character after the star now meets its own occurrence
    } else if (pc == '?') {
      if (n == name.size()) return false;
      ++n;
    } else {
      if (n == name.size() || lower(pc) != lower(name[n])) return false;
      ++n;
    }
  }
  return n == name.size();
}

} // namespace yorv::bundle
