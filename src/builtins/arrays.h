// Built-ins that fill, search and sort arrays over the interpreter's value records: split,
// matcharray and sortarray (with its companion array). String built-ins are in strings.h.
#pragma once
#include <cstdint>
#include <string_view>

#include "script/value.h"

namespace yorv {
struct AppContext;
}

namespace yorv::builtins {

constexpr int32_t kSplitElementStep = 1024; // split grows an element in steps of this many bytes

// split: a becomes a String Array of the fields of text (see arrays.cpp). Returns the field
// count; 0 when a quoted part is followed by something other than the separator (a unchanged)
// or the array cannot be made.
int32_t Split(AppContext& c, script::Value& a, std::string_view text, std::string_view separator,
              std::string_view quote);

// matcharray: indexes of the elements of a matching pattern into the Int Array r, at most r's
// element count. Flags for String Arrays: bit 0 case-insensitive, bit 1 compare only the first
// len(pattern) bytes; values above 3 match nothing.
int32_t MatchArray(AppContext& c, const script::Value& a, std::string_view pattern, script::Value& r, int32_t flags);

// sortarray: exchange sort of a, every exchange applied to companion too (may be null). 1; -1 with
// error 20 when the companion is shorter; -2 with error 58 when a or companion is no Int, Double
// or String Array.
int32_t SortArray(AppContext& c, script::Value& a, int32_t order, script::Value* companion);

} // namespace yorv::builtins
