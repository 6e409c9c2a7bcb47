// What follows a fresh markup pass (markup.h, StartParsedPage): the page's script found by its tag
// or by the page's name, and the form events that a page load raises. Script errors on the way
// become the host's pending error.
#pragma once
#include <string>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// The script file looked for when a page has no script tag: "!home.bas" for "?0", "!logon.bas"
// for "?L", "!config.bas" for "?A"; else the page name (without a leading "!" or "?9", up to the
// first "?" or "&") with its extension replaced by ".bas", "!" before it for bundle pages.
std::string PageScriptName(std::string_view address);

// Runs the form event handler (a script::EventHandler index) of the loaded script when it has one,
// looked up by name when the scan did not index it. Returns the RunResult (kRunEnded without a
// handler); an error it stops with becomes the pending error.
int RunFormEvent(AppContext& c, int event, std::string_view name);

} // namespace yorv::forms
