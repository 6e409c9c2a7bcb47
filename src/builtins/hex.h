// Hexadecimal digits of the codecs: the value of one digit, and bytes as two digits each and back
// (MD5 digests in lower case, encrypted text in upper case). Number parsing with a "0x" prefix
// stays with the string built-ins.
#pragma once
#include <string>
#include <string_view>

namespace yorv::builtins {

enum class HexCase { kLower, kUpper };

extern const char kHexUpper[17]; // "0123456789ABCDEF"

// 0..15 for 0-9, a-f, A-F; -1 for any other character.
int HexDigit(char ch);

// Two digits per byte, high nibble first.
std::string HexEncode(std::string_view bytes, HexCase letters);

// One byte per pair of characters; a character that is not a hex digit counts as 0 and a last
// character without a partner is ignored, so any text decodes.
std::string HexDecodePairs(std::string_view hex);

} // namespace yorv::builtins
