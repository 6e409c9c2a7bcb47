// Slash escapes in both forms, and their decoding.
#include "builtins/slash_escape.h"

#include "builtins/hex.h"

namespace yorv::builtins {

namespace {

constexpr char kSlash = '/';

// NUL and "/" are escaped in both forms; the full form adds control bytes below 32 and bytes above
// 127, so 127 itself stays literal in both forms.
bool escaped(unsigned char ch, EscapeForm form) {
  if (ch == 0 || ch == kSlash) return true;
  return form == EscapeForm::kFull && (ch < 32 || ch > 127);
}

} // namespace

std::string SlashEscape(std::string_view bytes, EscapeForm form) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto u = (unsigned char)ch;
    if (!escaped(u, form)) {
      out += ch;
      continue;
    }
    out += kSlash;
    // The high nibble comes first, then the low one, so the byte 0x0A becomes "/0A".
    out += kHexUpper[u >> 4];
    out += kHexUpper[u & 15];
  }
  return out;
}

std::string SlashUnescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kSlash) {
      out += text[i];
      continue;
    }
    int value = 0;
    // At most two characters after the slash are read. All of them are skipped even when they are
    // not hex digits, so "/G1" gives a NUL byte and drops "G1", and a trailing "/" gives a NUL.
    size_t end = std::min(text.size(), i + 3);
    for (size_t k = i + 1; k < end && HexDigit(text[k]) >= 0; ++k) value = value * 16 + HexDigit(text[k]);
    out += (char)value;
    i = end - 1;
  }
  return out;
}

} // namespace yorv::builtins
