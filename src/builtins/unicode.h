// Text <-> code points: the UTF-8 decoder of toutf16/tounicode (or the single-byte map under
// *DONTDECUTF8, with the *SETASCIIUNICODEMAP table of host/osvars.h), and the UTF-8 encoder of
// toutf8$ and numeric character references. Drawing decodes text on its own (gfx/text.h).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/value.h"

namespace yorv {
struct AppContext;
}

namespace yorv::builtins {

constexpr int kErrTypeMismatch = 109;    // "Type Mismatch." (not among the interpreter's named errors)
constexpr size_t kUtf8OutMax = script::kDefaultStringCapacity - 2; // two bytes before the result buffer ends
constexpr int32_t kUtf16MinCapacity = 10; // toutf16 needs a destination larger than this
constexpr int32_t kToUnicodeSpare = 10;   // tounicode sizes its array to capacity + this
constexpr int kNumericRefDigits = 6;      // "&#...;" holds at most this many digit characters

// Decodes text into at most max code points. decodeUtf8 false: one byte is one code point, mapped
// through byteMap when it is not empty. Else 1- to 3-byte UTF-8 without validation (see .cpp).
std::vector<uint16_t> DecodeText(std::string_view text, bool decodeUtf8, std::span<const uint16_t> byteMap,
                                 size_t max);

// Appends the UTF-8 form of cp (taken modulo 0x10000, so 1 to 3 bytes) unless out would pass
// limit bytes; false when it did not fit.
bool AppendUtf8(std::string& out, uint32_t cp, size_t limit = kUtf8OutMax);

// Replaces "&#123;" and "&#x1F;" references by the UTF-8 form of their code point.
std::string ExpandNumericRefs(std::string_view text);

// toutf8$: an Int Array (its last element set to 0 first) as code points up to a 0; a String as
// 16-bit little-endian units of its buffer up to a 0 unit, or with mode 1 as text with numeric
// references. Other kinds: error 109 and "".
std::string ToUtf8(AppContext& c, script::Value& v, int32_t mode);

// toutf16: s decoded into d as 16-bit little-endian units, at most cap / 2 - 1, then a 0 unit.
// Returns the units written; 0 when d's capacity is kUtf16MinCapacity or less.
int32_t ToUtf16(AppContext& c, script::Text& d, std::string_view s);

// tounicode: a becomes an Int Array of sCapacity + 10 elements holding s's code points (at most
// sCapacity) and a 0. Returns the code points.
int32_t ToUnicode(AppContext& c, script::Value& a, std::string_view s, int32_t sCapacity);

} // namespace yorv::builtins
