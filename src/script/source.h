// Script buffers: how a script's bytes are obtained (bundle "!name" files, URLs), the scrambling
// of whole files and of image text (one 4-byte key, kept here), the zero padding every buffer
// the tokeniser reads carries, and telling pre-tokenised text from plain text.
#pragma once
#include <string>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::script {

// The build's scrambling key, for whole script files (first byte 0) and for image text.
constexpr unsigned char kScrambleKey[4] = {0x5A, 0xC3, 0x96, 0x3F};

// text followed by kBufferPadding zero bytes: any coded unit that starts inside the text ends
// inside the buffer, and the text reads as NUL-terminated.
std::string PadText(std::string_view text);
// A padded empty text: where the program pointer rests while no script is loaded.
const char* EmptyText();

// XOR with the key repeated from the first byte.
void XorWithKey(std::string& data);
// A loaded file whose first byte is 0 is scrambled: XOR every 4-byte group with the key, then
// set the first byte to a space. Returns true when it was scrambled.
bool DescrambleFile(std::string& data);
// The inverse, for tools and tests: a file that DescrambleFile turns back into text (whose first
// byte must be a space, since that byte is lost).
std::string ScrambleFile(std::string_view text);

// Reads the script `name` whole: "!name" (any number of '!') from the application bundle, other
// names by URL. Descrambles. Returns 1, or 0 with out untouched when it cannot be read.
int LoadScriptSource(AppContext& c, std::string_view name, std::string& out);

// True when the bytes carry coded keywords outside string literals and comments, which plain
// text never does (its UTF-8 belongs in literals).
bool LooksPreTokenised(std::string_view bytes);

} // namespace yorv::script
