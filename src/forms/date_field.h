// How a DATE field shows its value: the value is eight digits yyyymmdd, shown through the field's
// Format (compared in lower case; shorter than eight characters means "mm/dd/yyyy"): month first
// when the format begins with "mm", else day first, its third and sixth characters as separators,
// four year digits when it holds "yyyy", else two. The painter and the calendar pop-up show it.
#pragma once
#include <string>
#include <string_view>

#include "forms/form_object.h"

namespace yorv::forms {

struct DateFormat {
  bool monthFirst = true;
  bool fullYear = true;
  char sep1 = '/', sep2 = '/';
};

DateFormat DateFormatOf(const FormObject& o);

// A value of eight digits as the format shows it; any other value as it is.
std::string ShowDate(std::string_view value, const DateFormat& f);

} // namespace yorv::forms
