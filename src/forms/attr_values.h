// Reading attribute and property texts: numbers, colours, %-escapes, cuts that keep UTF-8
// characters whole, the CALC number format and POLY coordinates. No object state here: the
// setters that use these are in properties.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/form_object.h"

namespace yorv::forms {

constexpr size_t kCalcFormatMax = 55;        // bytes of a CALC format
constexpr int kCalcFieldMax = 30;            // a width or precision above this resets the format
constexpr const char* kCalcDefaultFormat = "%10.2f";
constexpr size_t kCoordDigitsMax = 8;        // characters read per COORDS number

int32_t ReadInt(std::string_view s);         // decimal, saturating; no digits give 0
int32_t ReadColour(std::string_view s);      // decimal or "0x" hexadecimal, low 16 bits
double ReadNumber(std::string_view s);       // decimal with fraction and exponent

// '%' and two hexadecimal digits become that byte; any other '%' stays. A decoded NUL ends the
// text, as it would end the value everywhere it is used.
std::string DecodePercent(std::string_view s);
// Whether the attribute keeps '%' as written: its name contains "format", any case.
bool KeepsPercent(std::string_view attrName);

// Bytes a UTF-8 lead byte announces after itself; 0 for any other byte.
size_t Utf8Trailing(unsigned char lead);

// The first `max` bytes of s, shortened so that a UTF-8 character is not split.
std::string_view CutText(std::string_view s, size_t max);

// Brings a number format to '%', width, '.', precision, 'f'; see the CALC rules in the .cpp.
std::string NormaliseCalcFormat(std::string_view format);

// Comma-separated integers taken as x,y pairs (an odd last number is ignored).
void ParseCoords(std::string_view text, PolyState& poly);

} // namespace yorv::forms
