// Page addresses and loading: "?" commands of the runtime, "!" pages of the bundle (with a query
// that request$ reads), pages by URL; the reset before a page, the history, the page asked for
// while a page loads, and the completion event. The built-in pages: builtin_pages.h; submitting a
// page: page_submit.h; what follows the markup pass: markup.h (StartParsedPage).
#pragma once
#include <string>
#include <string_view>

#include "forms/page_history.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr size_t kAddressMax = 4096;  // longer addresses load nothing
constexpr int kMaxPageHops = 64;      // pages one load may pass on to before it gives up

// The page navigation part of AppContext. The logged-on flag is the interpreter's
// (InterpState::authenticated), which loadurl checks.
struct NavState {
  PageHistory history;
  std::string request;      // query of the last bundle page address ("?" or "&" and the rest)
  bool builtInPage = false; // the runtime's configuration or logon page is shown
  bool completed = false;   // Form_Complete ran for the page shown
  int loading = 0;          // LoadPage calls in progress
  std::string pending;      // address asked for while loading, taken when that load ends
  std::string caption;      // window caption the page set, empty = left as it was
};

// Loads and shows the page at address (the history records it). Returns 1 when a page was shown,
// 0 when the address was refused ("?", "!", too long). A load asked for while one runs (by the
// page's script) is taken when that one ends, so pages that pass each other on never nest.
int LoadPage(AppContext& c, std::string_view address);

// Clears the page before new markup: script timer, objects, allocations, built-in flag, the
// completion flag; the interpreter's error message moves to its last-error text.
void ResetPage(AppContext& c);

// Records address (unless it repeats the last one), parses markup as a fresh page and starts
// it. Ignored while a tag error is shown. Returns ParsePage's result.
int ShowPage(AppContext& c, std::string_view markup, std::string_view address);

// The interpreter's page hook: the page a finished run asked for, or a `submit` (address empty).
int LoadPendingPage(AppContext& c, std::string_view address, bool submit);

// At shutdown: the page and its history go.
void ReleasePage(AppContext& c);

} // namespace yorv::forms
