// Form data: a page's values as the query text a submit sends ("URL?name=value&..."), the
// validation that comes before it, and reading such a text back into the page's controls.
// Setting one control by name from outside a script: page_fill.h.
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

// The pairs of a form-data text, one at a time: the first starts after the first "?" or "&"
// (what comes before is the URL), each runs to the next "&". A pair without "=" or without a name
// is skipped. Any text is safe to read; the work is linear in its length.
struct FormPairReader {
  std::string_view rest; // the text after the last pair read

  explicit FormPairReader(std::string_view text);
  // The next pair: the name as written (up to "="), the value URL-decoded, at most
  // builtins::kUrlValueMax bytes, ending before a decoded NUL byte. False when none is left.
  bool Next(std::string_view& name, std::string& value);
};

// Applies each pair to the first object of its name (any case): a radio group checks the button
// whose value is the text exactly, a CHECK is checked by a non-empty value, a LIST or COMBO
// selects the matching item, anything else takes the text as its value (caret and scroll reset).
// Names that match no object are skipped. Returns the number of pairs applied; marks the page for
// repainting when there were any.
int ApplyFormData(PageState& pg, std::string_view text);

} // namespace yorv::forms
