// Submitting pages: the activation of the focused control, the logon check and the configuration
// save. Messages go to the runtime's message box titled "Message"; the page stays after any of
// them.
#include "forms/page_submit.h"

#include <string>

#include "builtins/password.h"
#include "builtins/urlcode.h"
#include "bundle/bundle_file.h"
#include "forms/builtin_pages.h"
#include "forms/form_data.h"
#include "forms/message_box.h"
#include "forms/name_index.h"
#include "forms/page_load.h"
#include "forms/properties.h"
#include "host/config.h"
#include "host/context.h"
#include "host/log.h"

namespace yorv::forms {

namespace {

constexpr size_t kPasswordRoom = 256; // room the stored password is unscrambled into

enum Slot : int { kSlotUid = 1, kSlotPwd = 2 };

// Saved with their values as they stand, then "A".."J" only when the page has them.
constexpr const char* kSavedKeys[] = {"USRID", "IP", "Port", "BP", "UP", "PI", "HN", "LOG"};
constexpr const char* kAppKeys[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};

// The same mode scrambles the typed password at logon and at save, and unscrambles the stored one.
// This keeps the stored and the typed values comparable.
builtins::PasswordMode passwordMode(const AppContext& c) {
  return static_cast<builtins::PasswordMode>(c.osvars.md5Password);
}

// A submitted value, URL-decoded ("" when absent).
std::string pair(std::string_view pairs, std::string_view key) {
  std::string raw;
  // An absent key gives an empty string, so a missing field compares as empty.
  return QueryValue(pairs, key, raw) ? builtins::UrlDecode(raw) : std::string();
}

FormObject* control(AppContext& c, std::string_view name) {
  return FindObject(c.page.names, c.page.objects, name, 0);
}

// The URL a control submits to: a submit button's, a link's.
std::string urlOf(FormObject* o) {
  // A null control (nothing focused) gives no URL. A submit button gives its handler text, a link
  // its URL property, and anything else nothing.
  if (!o) return {};
  if (o->type == kTypeSubmit) return o->handler;
  const std::string* url = o->type == kTypeLink ? TextProperty(*o, "URL") : nullptr;
  return url ? *url : std::string();
}

int checkLogon(AppContext& c, std::string_view pairs) {
  std::string user = pair(pairs, "UID");
  std::string scrambled = builtins::ScramblePassword(passwordMode(c), pair(pairs, "PWD"), &c.builtins.plainPassword);
  // The user name is compared with SameName. The password is compared only in scrambled form,
  // against the stored scrambled slot.
  if (!SameName(user, c.config.slots[kSlotUid]) || scrambled != c.config.slots[kSlotPwd]) {
    ErrorBox(c, "Invalid Uid/Pwd.");
    return 0;
  }
  // The flag must be set before LoadPage, or loadOne would show the logon page again instead of
  // home.
  c.interp.authenticated = true;
  return LoadPage(c, kHomeAddress);
}

// key=value& within kConfigTextMax.
void append(std::string& text, std::string_view key, std::string_view value) {
  std::string p = std::string(key) + "=" + std::string(value) + "&";
  // The pair is cut to the room left. With text at 1010 bytes, only "PWD=a" of "PWD=abc&" fits.
  // Once the text is full, min keeps the subtraction from wrapping and nothing is added.
  text += p.substr(0, kConfigTextMax - std::min(kConfigTextMax, text.size()));
}

std::string savedValue(const FormObject* o) {
  if (!o) return {};
  // A check box saves "1" or an empty value, not its value text.
  if (o->type == kTypeCheck) return o->Checked ? "1" : "";
  return o->value;
}

int saveConfig(AppContext& c, std::string_view pairs) {
  // Rereads the stored configuration (an empty text reads config.ini), so the old password is
  // checked against what is stored.
  ReadConfig(c, {}, false, true);
  builtins::PasswordMode mode = passwordMode(c);
  std::string old = builtins::UnscramblePassword(mode, c.config.slots[kSlotPwd], c.builtins.plainPassword, kPasswordRoom);
  if (old != pair(pairs, "OLD")) return ErrorBox(c, "Old Password Invalid."), 0;
  std::string pwd = pair(pairs, "PWD");
  if (pwd != pair(pairs, "CON")) return ErrorBox(c, "Password and Confirm Mismatch."), 0;

  std::string text = "?A?";
  append(text, "UID", builtins::UrlEncode(pair(pairs, "UID")));
  append(text, "PWD", builtins::UrlEncode(builtins::ScramblePassword(mode, pwd, &c.builtins.plainPassword)));
  // The fixed keys are always written, with an empty value when the page lacks the control. The
  // app keys are written only when their control exists.
  for (const char* key : kSavedKeys) append(text, key, savedValue(control(c, key)));
  for (const char* key : kAppKeys)
    if (const FormObject* o = control(c, key)) append(text, key, savedValue(o));
  if (bundle::BundleWriteWhole(c.bundle, "config.ini", text, 0) != 1) {
    LogPrintf("Yorv: config.ini could not be written\n");
    return ErrorBox(c, "Unable to save config.ini."), 0;
  }
  // Rereads the configuration so that the slots match the saved file before the home page loads.
  ReadConfig(c, {}, false, true);
  return LoadPage(c, kHomeAddress);
}

} // namespace

int ActivateFocused(AppContext& c) {
  PageState& pg = c.page;
  // The range check covers a focus of -1. With no focused control the page still validates and
  // submits, with no URL.
  FormObject* focused = pg.focus >= 0 && pg.focus < (int)pg.objects.size() ? pg.objects[(size_t)pg.focus].get() : nullptr;
  if (focused && focused->kind == kKindCancel) {
    // Passing true makes a logon entry lead home instead.
    if (!c.interp.authenticated || !c.nav.builtInPage) return 0;
    HistoryBack(c.nav.history, true);
    // A copy is needed because LoadPage records the address through HistoryPush, which reassigns
    // history.current, so a view into it would dangle.
    return LoadPage(c, std::string(c.nav.history.current));
  }
  std::string message;
  int failed = ValidatePage(pg, message);
  if (failed >= 0) {
    pg.focus = failed; // before the box: whatever runs while it waits sees the focus moved
    ErrorBox(c, message);
    return 0;
  }
  std::string data;
  // A built-in page's pairs carry no URL, because SubmitBuiltinPage routes them by the current
  // address instead.
  if (!BuildFormData(pg, c.nav.builtInPage ? std::string() : urlOf(focused), kConfigUsable, data)) {
    LogPrintf("Yorv: the page's form data do not fit the page buffer\n");
    return 0;
  }
  return c.nav.builtInPage ? SubmitBuiltinPage(c, data) : LoadPage(c, data);
}

int SubmitBuiltinPage(AppContext& c, std::string_view pairs) {
  const std::string& current = c.nav.history.current;
  // The logon and configuration pages check their submit. Any other built-in page just goes back
  // one page.
  if (current.starts_with(kLogonAddress)) return checkLogon(c, pairs);
  if (current.starts_with(kConfigAddress)) return saveConfig(c, pairs);
  HistoryBack(c.nav.history, c.interp.authenticated);
  return LoadPage(c, std::string(c.nav.history.current));
}

} // namespace yorv::forms
