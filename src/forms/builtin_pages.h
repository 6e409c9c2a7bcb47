// The pages the runtime makes itself: home, logon and configuration. Each takes the bundle's own
// page when it has one, else the runtime's markup; the logon and configuration pages are marked
// built-in, so that their submit checks the logon or saves config.ini (page_submit.h).
#pragma once
#include <string>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// One-character deployment defaults of the UID, PWD and CON fields.
constexpr const char* kDefaultUser = "1";
constexpr const char* kDefaultPassword = "1";
constexpr const char* kConfigAddress = "?A";

// The runtime's own markup of each page.
std::string HomeMarkup();
std::string LogonMarkup();
std::string ConfigMarkup();

// "home.css"; "home.frm", else "home.txt", else HomeMarkup; shown as "?00".
int ShowHomePage(AppContext& c);
// "logon.css"; the logged-on flag cleared; "logon.frm", else "logon.txt", else LogonMarkup;
// shown as "?L".
int ShowLogonPage(AppContext& c);
// "config.css"; "config.frm", else ConfigMarkup; shown as "?A" and filled from config.ini.
int ShowConfigPage(AppContext& c);

} // namespace yorv::forms
