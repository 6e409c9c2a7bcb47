// The DATE field's format and its shown text.
#include "forms/date_field.h"

#include <algorithm>
#include <cctype>

#include "builtins/strings.h"
#include "forms/properties.h"

namespace yorv::forms {

namespace {

// Used whenever the field's Format has fewer than kDateDigits characters, so the indexing in
// DateFormatOf always has at least eight characters to read.
constexpr const char* kDefaultDateFormat = "mm/dd/yyyy"; // formats shorter than 8 characters
constexpr size_t kDateDigits = 8;                         // a DATE value is yyyymmdd

} // namespace

DateFormat DateFormatOf(const FormObject& o) {
  const std::string* fmt = TextProperty(o, "Format");
  // Falling back for short formats guarantees that f[2] and f[5] exist. Any
  // eight-or-more-character Format is kept as written, then lowered.
  std::string f = fmt && fmt->size() >= kDateDigits ? *fmt : kDefaultDateFormat;
  std::transform(f.begin(), f.end(), f.begin(), builtins::LowerAscii);
  // For example, "DD.MM.YY" lowers to "dd.mm.yy": day first, '.' and '.' as separators, and no
  // "yyyy", so a two-digit year.
  return {f.compare(0, 2, "mm") == 0, f.find("yyyy") != std::string::npos, f[2], f[5]};
}

std::string ShowDate(std::string_view v, const DateFormat& f) {
  // The unsigned char cast keeps isdigit defined for bytes above 127. A value of seven or nine
  // digits, or one with a blank, is returned unchanged.
  if (v.size() != kDateDigits || !std::all_of(v.begin(), v.end(), [](char ch) { return std::isdigit((unsigned char)ch); }))
    return std::string(v);
  // A short year keeps the last two digits. For example, "20240315" gives "24", and with the
  // default format the whole value shows as "03/15/2024".
  std::string_view year = v.substr(f.fullYear ? 0 : 2, f.fullYear ? 4 : 2), month = v.substr(4, 2), day = v.substr(6, 2);
  std::string out(f.monthFirst ? month : day);
  out += f.sep1;
  out += f.monthFirst ? day : month;
  out += f.sep2;
  out += year;
  return out;
}

} // namespace yorv::forms
