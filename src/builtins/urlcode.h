// URL coding of values in query texts (page submit, configuration, form data, the sync requests,
// encode/decode mode 3). Reading keys out of a query text is host/config.h's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace yorv::builtins {

constexpr size_t kUrlValueMax = 250; // output limit of the page, form data and sync encoders

// LF, CR, "%", "&", "+", "=" and "?" become "%" and two upper-case hex digits, a space "+",
// anything else stays. At most limit output bytes: the output stops before the first piece that
// would pass it, so an escape is never cut.
std::string UrlEncode(std::string_view in, size_t limit = SIZE_MAX);

// "+" becomes a space, "%" and two hex digits (either case) that byte; anything else, a broken
// escape included, stays.
std::string UrlDecode(std::string_view in);

} // namespace yorv::builtins
