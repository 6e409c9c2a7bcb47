// Hexadecimal digits of the codecs.
#include "builtins/hex.h"

namespace yorv::builtins {

const char kHexUpper[17] = "0123456789ABCDEF";

namespace {
const char kHexLower[17] = "0123456789abcdef";
}

// Returns 0..15 for a digit of either case and -1 for anything else; HexDecodePairs turns that -1
// into 0.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

std::string HexEncode(std::string_view bytes, HexCase letters) {
  const char* digits = letters == HexCase::kUpper ? kHexUpper : kHexLower;
  std::string out;
  out.reserve(bytes.size() * 2);
  // The byte is read as unsigned, so 0xA7 splits into nibbles 10 and 7 and encodes as "a7" or
  // "A7", never a negative index.
  for (unsigned char b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string HexDecodePairs(std::string_view hex) {
  std::string out;
  out.reserve(hex.size() / 2);
  // The loop stops before a last unpaired character, so "abc" decodes to the single byte 0xAB.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
    // A non-digit nibble counts as 0: "g1" gives the byte 0x01.
    out += (char)((hi < 0 ? 0 : hi) << 4 | (lo < 0 ? 0 : lo));
  }
  return out;
}

} // namespace yorv::builtins
