// The wildcard match of directory searches: "?" takes any one character, "*" at the end takes
// the rest, "*c" skips to the first c of the name (exact case, no backtracking); every other
// character must equal the name's, ignoring ASCII case.
#pragma once
#include <string_view>

namespace yorv::bundle {

bool WildcardMatch(std::string_view pattern, std::string_view name);

} // namespace yorv::bundle
