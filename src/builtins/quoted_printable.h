// Quoted-printable of memory buffers in its binary form (line breaks of the data are escaped too),
// as encode/decode mode 2 and the fcopy "QP" coders use it. The file loops live with the file
// built-ins.
#pragma once
#include <string>
#include <string_view>

namespace yorv::builtins {

constexpr size_t kQpLineChars = 70; // characters of a line before its soft break "=\r\n"

// Bytes 33..60 and 62..126, space and tab stay; every other byte (CR and LF included) becomes "="
// and two upper-case hex digits. A soft break comes before any piece that would make the line
// longer than kQpLineChars, and after the last line unless it is empty ("" gives "").
std::string QpEncode(std::string_view in);

// CR or LF, with the other one of a pair right after it, gives one LF; "=", optional blanks and a
// line break give nothing; "=" and two hex digits (either case) give that byte. Any other "="
// is kept as it stands, and a "=" sequence cut off by the end of the input gives nothing. Every
// input decodes.
std::string QpDecode(std::string_view in);

} // namespace yorv::builtins
