// String and number built-ins over already-read arguments: lengths, cuts, trims, case, search and
// replace, concatenation and capacity, binary integers in strings, atol, int, ftoa$, rand, getticks
// and sleep. "$" bodies return the result text; in-place ones get the text the binding copied.
// format$ is in format.h, split and the array functions in arrays.h, UTF conversions in unicode.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "script/value.h"

namespace yorv {
struct AppContext;
}

namespace yorv::script {
struct InterpState;
}

namespace yorv::builtins {

constexpr int32_t kMidbSpare = 128;   // midb$ grows its result buffer to count + this

// A binary string: every byte of the buffer up to its capacity, zeros included. A buffer never
// written is all zeros, so it is made before it is read ("" when it cannot be).
std::string_view BinaryBytes(script::InterpState& st, script::Text& t);
// A String's buffer cleared and filled with bytes as far as its capacity reaches: the count
// stored. Error 20 when the variable has no buffer.
int32_t FillBuffer(AppContext& c, script::Text& t, std::string_view bytes);

int32_t Len(std::string_view s);
int32_t Asc(std::string_view s);          // first byte 0..255, 0 for ""
std::string Chr(int32_t code);            // low 8 bits; 0 gives ""
// Pieces of s (views into it): nothing is copied before the caller stores them.
std::string_view Left(std::string_view s, int32_t n);  // n <= 0 or n >= length: the whole text
std::string_view Right(std::string_view s, int32_t n);
std::string_view Mid(std::string_view s, int32_t start, int32_t count);
// midb$: bytes of a binary buffer (its whole capacity, zeros included) from start, count bytes.
std::string MidB(std::string_view buffer, int32_t start, int32_t count);
std::string LTrim(std::string_view s);    // blanks are bytes 1..32
std::string RTrim(std::string_view s);
std::string Trim(std::string_view s);
std::string UCase(std::string_view s);    // ASCII letters only
std::string LCase(std::string_view s);
char LowerAscii(char ch);
// Equal, or starting with prefix, ignoring the case of ASCII letters.
bool SameNoCase(std::string_view a, std::string_view b);
bool StartsNoCase(std::string_view s, std::string_view prefix);
std::string Space(int32_t n);

// find: offset (from the text's start) of the first occurrence at or after start, or with mode 1
// the last one; start < 0 counts as 0, start > length as length. -1 when absent or reserved != 0;
// an empty pattern gives 0, or the length with mode 1.
int32_t Find(std::string_view text, std::string_view pattern, int32_t start, int32_t mode, int32_t reserved);

// Occurrences of from in text, overlapping ones included ("aa" in "aaa" is 2).
int32_t CountOverlapping(std::string_view text, std::string_view from);
// The length ReplaceAll gives, found without building it (callers check it against the limit).
size_t ReplacedLength(std::string_view text, std::string_view from, std::string_view to);
// repl$: every non-overlapping occurrence replaced left to right; empty from or reserved != 0
// leave the text as it is.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to, int32_t reserved);
// replace: the same on a String variable (grown as needed); returns CountOverlapping, 0 when
// nothing is done.
int32_t ReplaceVar(AppContext& c, script::Text& v, std::string_view from, std::string_view to, int32_t reserved);

// concat: appends s when the total fits v's capacity, else error 20 and v unchanged. 1 or 0.
int32_t Concat(AppContext& c, script::Text& v, std::string_view s);
// strexpand: a String to capacity size + 1 (never shrinks; returns the capacity), every element
// of a String Array below size + 1 to size + 1 (returns size + 1, or 0 for size 0); other kinds
// raise error 15. Error 69 comes from the allocation.
int32_t StrExpand(AppContext& c, script::Value& v, int32_t size);

// getintstr / setintstr over a binary string's buffer (its capacity counts, not its text).
int32_t GetIntStr(const script::Text& b, int32_t offset, int32_t size, int32_t bigEndian);
int32_t SetIntStr(AppContext& c, script::Text& b, int32_t offset, int32_t value, int32_t size);

// atol / strtoint: "&h"/"0x" hex, "&b" binary, else C decimal rules.
int32_t StrToInt(std::string_view s);
int32_t IntPart(double x);                               // int: toward zero, saturated
std::string Ftoa(const AppContext& c, double x, int32_t decimals); // decimals outside 1..12 mean 2
int32_t Rand(AppContext& c);                             // 0..32767, the C runtime's generator
int32_t GetTicks(AppContext& c);
int32_t SleepBuiltin(AppContext& c, int32_t ms);         // returns 1

} // namespace yorv::builtins
