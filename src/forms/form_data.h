// Form data: a page's values as the query text a submit sends ("URL?name=value&..."), and the
// validation that comes before it. Reading a query back into controls: page_fill.h.
#pragma once
#include <string>
#include <string_view>

#include "forms/page.h"

namespace yorv::forms {

constexpr size_t kFormDataSlack = 10;    // the text must fit the destination less this
constexpr size_t kFormDataMinRoom = 20;  // a smaller destination takes nothing

// Validate bits (FormObject::Validate, checked only while it lies in 1..9).
enum ValidateFlag : int32_t {
  kValidateNotEmpty = 1 << 0, // "Error: Field Empty !"
  kValidateNumber = 1 << 1,   // "Enter Numeric Field."
};

// The first visible text field (not MULTILINE), list or combo whose value breaks its Validate
// bits: its index, with the message; -1 when every object passes.
int ValidatePage(const PageState& pg, std::string& message);

// url, "?", then name=value for every object that carries a value, joined by "&": values
// right-trimmed in place and URL-encoded, an unchecked check box "name=", a radio button only
// when checked. 1 when the text fits capacity less kFormDataSlack, else 0 (out incomplete).
int BuildFormData(PageState& pg, std::string_view url, size_t capacity, std::string& out);

} // namespace yorv::forms
