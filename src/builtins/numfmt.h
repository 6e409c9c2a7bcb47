// The program's own printf-style formatter (fixed-notation floats, precision cap, half-up rounding)
// and the switch between it and the C library's formatter (*UseNativeSprintf). Used by format$,
// ftoa$, printing and the log; the format$ layouts themselves are in format.h.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <string>

#include "script/value.h"

namespace yorv {
struct AppContext;
}

namespace yorv::builtins {

constexpr int kFloatPrecisionDefault = 6;
constexpr int kFloatPrecisionMax = 9;        // digits after the point, at most
constexpr int kFieldLimit = 200;             // a width or precision above this is replaced ...
constexpr int kFieldFallbackWidth = 12;      // ... by this width
constexpr double kFloatMagnitudeMax = 1999999999.0; // larger magnitudes print "NaN"

// Formats like vsnprintf into buf (size bytes, size >= 1): flags - + space # 0, width and
// precision (also *), sizes h l ll L, conversions d i u o x X p c s n % e E f g G. Floats always
// come out in fixed notation (e, E behave like f); see numfmt.cpp for the rounding rules. Output
// stops at size - 1 and is NUL-terminated. Returns the bytes written (without the NUL).
int OwnFormatV(char* buf, size_t size, const char* fmt, va_list ap);
int OwnFormat(char* buf, size_t size, const char* fmt, ...);

// The formatter in force: the C library's when *UseNativeSprintf is set (process-wide), else the
// own. Same contract as OwnFormat (bytes written, always NUL-terminated). Every number the
// program turns into text goes through here: format$, ftoa$, print and string conversions.
int FormatText(char* buf, size_t size, const char* fmt, ...);

// One double through the selected formatter and a one-conversion format such as "%10.2f";
// the result is cut to kFormatResultMax bytes.
constexpr size_t kFormatResultMax = script::kDefaultStringCapacity; // a string built-in's result capacity
std::string FormatReal(const AppContext& c, const char* fmt, double x);

} // namespace yorv::builtins
