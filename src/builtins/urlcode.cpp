// URL coding of values in query texts.
#include "builtins/urlcode.h"

#include <algorithm>

#include "builtins/hex.h"

namespace yorv::builtins {

namespace {

// Space is not listed; it becomes '+' in UrlEncode. A literal '+' is encoded as %2B, so decoding
// '+' back to a space gives the same text.
bool escaped(char ch) {
  return ch == '\n' || ch == '\r' || ch == '%' || ch == '&' || ch == '+' || ch == '=' || ch == '?';
}

} // namespace

std::string UrlEncode(std::string_view in, size_t limit) {
  std::string out;
  out.reserve(std::min(in.size() + in.size() / 4, limit));
  for (char ch : in) {
    if (escaped(ch)) {
      // Encoding stops at the first character that does not fit, so a "%XX" escape is never cut in
      // half.
      if (out.size() + 3 > limit) break;
      out += '%';
      out += kHexUpper[(unsigned char)ch >> 4];
      out += kHexUpper[ch & 15];
    } else {
      if (out.size() + 1 > limit) break;
      out += ch == ' ' ? '+' : ch;
    }
  }
  return out;
}

std::string UrlDecode(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char ch = in[i];
    if (ch == '+') {
      ch = ' ';
    } else if (ch == '%' && i + 2 < in.size() && HexDigit(in[i + 1]) >= 0 && HexDigit(in[i + 2]) >= 0) {
      ch = (char)(HexDigit(in[i + 1]) << 4 | HexDigit(in[i + 2]));
      i += 2;
    }
    out += ch;
  }
  return out;
}

} // namespace yorv::builtins
