// Page loading: the address forms, the "?" command table, bundle pages, URL pages, the reset
// before a page and the completion event.
#include "forms/page_load.h"

#include <algorithm>
#include <string>

#include "bundle/bundle_file.h"
#include "forms/builtin_pages.h"
#include "forms/events.h"
#include "forms/markup.h"
#include "forms/page.h"
#include "forms/page_start.h"
#include "forms/page_submit.h"
#include "forms/page_transition.h"
#include "forms/soft_keyboard.h"
#include "forms/styles.h"
#include "forms/name_index.h"
#include "host/alloc.h"
#include "host/context.h"
#include "host/log.h"
#include "journal/journal.h"

namespace yorv::forms {

namespace {

constexpr const char* kNoContent = "No Content\n\n\n";

bool loggedOn(const AppContext& c) { return c.interp.authenticated; }

// Case-blind search, for the "logon." and ".bas" marks in page names.
bool containsName(std::string_view s, std::string_view part) {
  for (size_t i = 0; i + part.size() <= s.size(); ++i)
    if (SameName(s.substr(i, part.size()), part)) return true;
  return false;
}

// A page the current load passes on to: taken when the load ends (the first one asked wins).
void passOn(AppContext& c, std::string_view address) {
  if (c.nav.pending.empty()) c.nav.pending.assign(address);
}

// --- Built-in commands ---------------------------------------------------------------------------

// "9" and "!": a bundle page, its query kept as the request data. A script is shown through a
// page that holds only its script tag.
int bundlePage(AppContext& c, std::string_view address, std::string_view rest) {
  size_t query = std::min(rest.find('?'), rest.find('&'));
  std::string name(rest.substr(0, query));
  c.nav.request.assign(query == std::string_view::npos ? std::string_view() : rest.substr(query));
  if (containsName(name, "logon.")) c.interp.authenticated = false;
  std::string text;
  if (containsName(name, ".bas")) {
    text = bundle::BundleHasFile(c.bundle, name)
               ? "<YBASIC Name=\"ybasic\" type=\"main\" script=\"!" + name + "\">\n"
               : " [" + name + "] File Not Found\n";
  } else {
    if (name.size() > 4) PageStyles(c, name.substr(0, name.size() - 3) + "css");
    if (!bundle::BundleReadWhole(c.bundle, "!" + name, text)) text = "File Not Found " + name + " \n\n\n";
  }
  return ShowPage(c, text, address);
}

// "H" and "I": back one or two pages, then that page is loaded.
void goBack(AppContext& c, int pages) {
  for (int i = 0; i < pages; ++i) HistoryBack(c.nav.history, loggedOn(c));
  passOn(c, c.nav.history.current);
}

using Command = int (*)(AppContext& c, std::string_view address, std::string_view data);

struct CommandRow {
  char ch;
  Command run;
};

// The synchronisation itself comes with the sync session; until then "1" and "2" show home.
int syncThenHome(AppContext& c, std::string_view address, std::string_view) {
  LogPrintf("Yorv: sync (%s) is not available in this build\n", std::string(address.substr(0, 2)).c_str());
  return ShowHomePage(c);
}

constexpr CommandRow kCommands[] = {
    {'0', [](AppContext& c, std::string_view, std::string_view) { return ShowHomePage(c); }},
    {'1', syncThenHome},
    {'2', syncThenHome},
    {'4', [](AppContext& c, std::string_view, std::string_view data) { return SubmitBuiltinPage(c, data); }},
    {'9', bundlePage},
    {'A', [](AppContext& c, std::string_view, std::string_view) { return ShowConfigPage(c); }},
    {'H', [](AppContext& c, std::string_view, std::string_view) { return goBack(c, 1), 1; }},
    {'I', [](AppContext& c, std::string_view, std::string_view) { return goBack(c, 2), 1; }},
};

int runCommand(AppContext& c, std::string_view address) {
  char ch = address.size() > 1 ? address[1] : 0;
  for (const CommandRow& row : kCommands)
    if (row.ch == ch) return row.run(c, address, address.substr(2));
  return ShowPage(c, kNoContent, address);
}

// Fetched over HTTP once the HTTP client exists; until then every URL is unreachable.
int urlPage(AppContext& c, std::string_view address) {
  std::string text = "\n Error:Unable to find [" + std::string(address) +
                     "]\n\n <link NAME=\"link1\" VALUE=\"Go Home\" URL=\"?0\" />";
  return ShowPage(c, text, address);
}

void raiseComplete(AppContext& c) {
  if (c.nav.completed || c.page.failed || c.run.quit || c.interp.error.number) return;
  c.nav.completed = true;
  RunFormEvent(c, script::kFormComplete, "Form_Complete");
}

// One address, without what it passes on to.
int loadOne(AppContext& c, std::string_view address) {
  ResetPage(c);
  int rc;
  if (!loggedOn(c)) {
    rc = bundle::BundleHasFile(c.bundle, "config.ini") ? ShowLogonPage(c) : ShowConfigPage(c);
  } else if (address[0] == '?' || address[0] == '!') {
    std::vector<uint16_t> before = TransitionStart(c);
    rc = address[0] == '?' ? runCommand(c, address) : bundlePage(c, address, address.substr(1));
    if (c.nav.pending.empty()) TransitionEnd(c, before); // nothing new shows before the page passed to
  } else {
    rc = urlPage(c, address);
  }
  if (c.nav.pending.empty()) raiseComplete(c);
  return rc != kParseFailed;
}

} // namespace

int LoadPage(AppContext& c, std::string_view address) {
  address = address.substr(0, address.find('\0'));
  if (journal::Playing(c))
    LogPrintf("%.*s - Loaded (J-LNo:%d)\r\n", (int)address.size(), address.data(), c.journal.replayedLine);
  if (address.empty() || address == "?" || address == "!" || address.size() > kAddressMax) return 0;
  if (c.nav.loading) return passOn(c, address), 1;
  std::string next(address);
  ++c.nav.loading;
  int rc = 0;
  for (int hops = 0;; ++hops) {
    rc = loadOne(c, next);
    if (c.nav.pending.empty() || c.run.quit) break;
    if (hops == kMaxPageHops) {
      LogPrintf("Yorv: page %s passed on more than %d times\n", c.nav.pending.c_str(), kMaxPageHops);
      break;
    }
    next = std::move(c.nav.pending);
    c.nav.pending.clear();
  }
  c.nav.pending.clear();
  --c.nav.loading;
  return rc;
}

void ResetPage(AppContext& c) {
  c.timers.scriptInterval = 0;
  ClearPage(c);
  yFreeAll(c);
  c.nav.builtInPage = false;
  c.nav.completed = false;
  c.box.pageRepainted = true; // an open box must not put the old page's pixels back
  LoadMainKeyboard(c);
  script::InterpState& st = c.interp;
  if (!st.error.message.empty()) st.error.lastText = st.error.message.substr(0, script::kErrorTextMax);
  st.error.message.clear();
}

int ShowPage(AppContext& c, std::string_view markup, std::string_view address) {
  if (c.page.failed) return kParseFailed;
  if (!address.empty()) HistoryPush(c.nav.history, address, true);
  return ParsePage(c, markup, address, false);
}

int LoadPendingPage(AppContext& c, std::string_view address, bool submit) {
  if (!submit) return LoadPage(c, address); // an empty address loads nothing
  int rc = ActivateFocused(c);
  if (!c.nav.loading) PaintPage(c);
  return rc;
}

void ReleasePage(AppContext& c) {
  ClearPage(c);
  c.nav = NavState{};
}

} // namespace yorv::forms
