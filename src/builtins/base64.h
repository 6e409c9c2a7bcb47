// Base64 of memory buffers, as encode/decode mode 1 and the fcopy "BASE64" coders use it: MIME
// lines of 72 characters, and a strict decoder. The file loops live with the file built-ins.
#pragma once
#include <string>
#include <string_view>

namespace yorv::builtins {

constexpr size_t kBase64LineChars = 72; // output characters between two CR LF pairs

// Standard alphabet with "=" padding; a CR LF after every kBase64LineChars characters and one
// more at the end, so "abc" gives "YWJj\r\n", "" gives "\r\n", and a result of exactly 72
// characters ends with two pairs.
std::string Base64Encode(std::string_view in);

// Bytes below '!' are skipped; a group of four characters gives three bytes, or one when its
// third character is "=", or two when only its fourth is, and such a group ends the input ("="
// elsewhere counts as zero bits). 1 with the bytes in out; 0 with out empty when any other
// character lies outside the alphabet or the input ends inside a group.
int Base64Decode(std::string_view in, std::string& out);

} // namespace yorv::builtins
