// The markup tag table in its matching order, tag recognition (prefix match, the text-format rule)
// and the search for a tag's end. The pass that uses them: markup.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "forms/form_object.h"

namespace yorv::forms {

constexpr size_t kTagEndSkip = 3;        // the '>' search starts this far after '<'
constexpr size_t kTagSearchMax = 32758;  // a '>' further than this from the search start is an error

struct TagRow {
  std::string_view name; // compared over its own length, any case
  ObjType type;
  Kind kind;
  int32_t subtype;
};

// The row for the tag whose name starts at `afterLt` (the text right after '<'): the first row
// whose name is a prefix of it; else the text-format row for a name starting with 'F'; else null.
const TagRow* MatchTag(std::string_view afterLt);

// The offset in `text` of the '>' that closes the tag opened at `lt` ('>' inside double or single
// quotes does not count); text.size() when the text ends first; npos when the '>' lies more than
// kTagSearchMax bytes after the search start.
size_t FindTagEnd(std::string_view text, size_t lt);

} // namespace yorv::forms
