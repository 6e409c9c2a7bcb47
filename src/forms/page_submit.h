// Activating the focused control as a submit (a submit button, a link, the submit statement), and
// the submit of the runtime's own pages: the logon check and the saving of config.ini. Building
// the form data: form_data.h.
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr size_t kConfigTextMax = 1015; // a saved config.ini stays within this many characters

// A cancel control goes back on a built-in page; otherwise the page is validated (the first
// failure is shown and takes the focus) and its form data goes to the focused control's URL, or
// to the built-in page's submit. Returns 1 when a page load followed.
int ActivateFocused(AppContext& c);

// Command "4": pairs is the submitted query ("?UID=...&PWD=..."). On "?L" the logon check, on
// "?A" the configuration save, elsewhere back one page. Returns 1 when a page load followed.
int SubmitBuiltinPage(AppContext& c, std::string_view pairs);

} // namespace yorv::forms
