// Slash escapes: the text form of binary data in the file and device built-ins. A byte becomes
// "/" and two upper-case hex digits. The short form (freadbin$, devread) escapes only NUL and "/";
// the full form also every byte below 32 or above 127.
#pragma once
#include <string>
#include <string_view>

namespace yorv::builtins {

enum class EscapeForm { kShort, kFull };

std::string SlashEscape(std::string_view bytes, EscapeForm form);

// "/" and the next two characters (fewer at the end), read as hex digits up to the first that is
// not one, become one byte; every other character is copied. Never longer than text.
std::string SlashUnescape(std::string_view text);

} // namespace yorv::builtins
