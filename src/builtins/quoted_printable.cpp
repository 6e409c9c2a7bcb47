// Quoted-printable of memory buffers.
#include "builtins/quoted_printable.h"

#include "builtins/hex.h"

namespace yorv::builtins {

namespace {

bool literal(unsigned char b) { return (b >= 33 && b <= 126 && b != '=') || b == ' ' || b == '\t'; }

bool lineEnd(char ch) { return ch == '\r' || ch == '\n'; }

// Index after the line break at in[i]: a CR LF or LF CR pair counts as one break.
size_t skipBreak(std::string_view in, size_t i) {
  char other = in[i] == '\r' ? '\n' : '\r';
  return i + 1 < in.size() && in[i + 1] == other ? i + 2 : i + 1;
}

} // namespace

std::string QpEncode(std::string_view in) {
  std::string out;
  out.reserve(in.size() + in.size() / 8);
  size_t line = 0;
  for (unsigned char b : in) {
    size_t width = literal(b) ? 1 : 3;
    // An escape never splits across lines. With 69 characters on the line, a 3-character escape
    // would make 72, so the soft break comes first.
    if (line + width > kQpLineChars) {
      out += "=\r\n";
      line = 0;
    }
    if (width == 1) {
      out += (char)b;
    } else {
      out += '=';
      out += kHexUpper[b >> 4];
      out += kHexUpper[b & 15];
    }
    line += width;
  }
  // After empty input, or input whose last piece ended exactly at a break, line is 0 and nothing
  // is added.
  if (line) out += "=\r\n";
  return out;
}

std::string QpDecode(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  size_t n = in.size();
  for (size_t i = 0; i < n;) {
    char ch = in[i];
    if (lineEnd(ch)) {
      out += '\n';
      i = skipBreak(in, i);
      continue;
    }
    if (ch != '=') {
      out += ch;
      ++i;
      continue;
    }
    size_t j = i + 1;
    while (j < n && (in[j] == ' ' || in[j] == '\t')) ++j;
    if (j == n) break;
    if (lineEnd(in[j])) {
      i = skipBreak(in, j);
      continue;
    }
    // Hex digits count only right after "=", so "= 41" keeps "=" and then " 41" as literal text.
    if (j == i + 1 && HexDigit(in[j]) >= 0) {
      if (j + 1 == n) break;
      int lo = HexDigit(in[j + 1]);
      if (lo >= 0) {
        out += (char)(HexDigit(in[j]) << 4 | lo);
        i = j + 2;
        continue;
      }
    }
    // Decoding goes on with the character after the "=", so "=G1" comes out as "=G1".
    out += '=';
    ++i;
  }
  return out;
}

} // namespace yorv::builtins
