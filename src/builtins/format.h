// format$: the time, timesec, date0..date7, "Currency1:", hexadecimal and numeric layouts, and the
// normalisation of a numeric layout to "%w.pf". Numbers go through numfmt.h; month and weekday
// names come from dates.h.
#pragma once
#include <string>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::builtins {

constexpr size_t kFormatLayoutMax = 29; // characters of the layout text that count
constexpr int kFormatWidthMax = 30;     // a wider numeric layout becomes kFormatFallback
constexpr const char* kFormatFallback = "%10.2f";

// A numeric layout such as "10.2", "%8" or "%6.f" made into "%w.pf" (see format.cpp).
std::string NormaliseNumberLayout(std::string_view layout);

// Inserts thousands commas into formatted number text, eating one leading blank per comma.
std::string InsertThousands(std::string_view number);

// format$(layout, x). An unknown "date" layout returns the layout itself; an invalid date "".
std::string FormatNumber(const AppContext& c, std::string_view layout, double x);

} // namespace yorv::builtins
