// The home, logon and configuration pages. Their markup is kept byte for byte as the bundles
// written for this runtime expect it (tabs between attributes, the label and field layout).
#include "forms/builtin_pages.h"

#include <string_view>

#include "bundle/bundle_file.h"
#include "forms/page_load.h"
#include "forms/styles.h"
#include "host/config.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

// Site defaults written into the configuration page's gateway and proxy fields.
constexpr const char* kGatewayDefault = "192.168.1.1"; // site values: the sync gateway
constexpr const char* kProxyDefault = "192.168.1.2";   // and the proxy

// The first of the bundle files (a leading '!' also found without it), else fallback.
std::string pageText(AppContext& c, std::initializer_list<std::string_view> names, std::string fallback) {
  // Returns at once on the first name that reads; the built-in markup is used only when none can
  // be read.
  std::string text;
  for (std::string_view name : names)
    if (bundle::BundleReadWhole(c.bundle, name, text)) return text;
  return fallback;
}

} // namespace

// The leading newlines and spaces are part of the page's layout; each link carries its target in
// URL.
std::string HomeMarkup() {
  return "\n     Welcome to Yorv "
         "\n\n     <link Value=\"Full Sync\" W=\"80\" URL=\"?2\"/>"
         "\n\n     <link Value=\"Configure\" W=\"80\" URL=\"?A\"/>";
}

std::string LogonMarkup() {
  // Tabs, not spaces, separate the attributes. The default user and password go into the VALUE
  // attributes of the UID and PWD fields.
  std::string t = "\n    Welcome To Yorv \n\n";
  t += "Userid   <TEXT\t\t\t\t\t\t\t\t\t\tNAME=\"UID\"\t\t\t\t\t\t\t\t\t\tW=\"100\"\t\t\t\t\t\t\t\t\tVALUE=\"";
  t += kDefaultUser;
  t += "\"\t\t\t\t\t\t\t\t\t/>\n";
  t += "Password  <PASSWORD\t\t\t\t\t\t\t\t\t\tNAME=\"PWD\"\t\t\t\t\t\t\t\t\t\tW=\"100\"\t\t\t\t\t\t\t\t\tVALUE=\"";
  t += kDefaultPassword;
  t += "\"\t\t\t\t\t\t\t\t\t/>\n";
  // The submit control targets "?L" and uses style 2.
  t += "                  <SUBMIT\t\t\t\t\tNAME=\"SUBMIT1\"\t\t\t\t\tVALUE=\"Logon\"\t\t\t\t\tURL=\"?L\"\t\t\t\t\t"
       "W=\"60\"\t\t\t\tSTYLE=\"2\"\t\t\t\t/>\n\n";
  return t;
}

std::string ConfigMarkup() {
  // One tag a line, an empty line after each but the first two and the check boxes, which pair.
  std::string t;
  // Writes one tag as <TAG UID="n" X="x" Y="y" W="w" NAME="name" attrs/> followed by end; each
  // attrs text carries its own trailing space.
  auto field = [&](int uid, std::string_view tag, int x, int y, int w, std::string_view name,
                   std::string_view attrs, std::string_view end) {
    t += "<";
    t += tag;
    t += " UID=\"" + std::to_string(uid) + "\" X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) +
         "\" W=\"" + std::to_string(w) + "\" NAME=\"";
    t += name;
    t += "\" ";
    t += attrs;
    t += "/>";
    t += end;
  };
  // kPair puts the next tag on the following line, while kGap leaves an empty line between the
  // two.
  constexpr std::string_view kPair = "\n", kGap = "\n\n";
  const std::string user = std::string("MAXLENGTH=\"100\" Validate=\"1\" VALUE=\"") + kDefaultUser + "\" ";
  const std::string pass = std::string("Validate=\"1\" VALUE=\"") + kDefaultPassword + "\" ";
  const std::string gateway = std::string("MAXLENGTH=\"50\" VALUE=\"") + kGatewayDefault + "\" ";
  const std::string proxy = std::string("MAXLENGTH=\"100\" VALUE=\"") + kProxyDefault + "\" ";
  // Writes MAXLENGTH and VALUE, and is also used for text fields whose default is a plain word.
  auto label = [](std::string_view text) {
    return "MAXLENGTH=\"100\" VALUE=\"" + std::string(text) + "\" ";
  };
  field(1, "LABEL", 3, 6, 128, "Label1", "MAXLENGTH=\"100\" VALUE=\"Yorv Inital Settings\" font=\"5\" ", kPair);
  field(25, "link", 120, 6, 80, "link1", "VALUE=\"Go Home\" font=\"5\" URL=\"?0\" ", kGap);
  // For example, this call gives <LABEL UID="2" X="9" Y="20" W="80" NAME="Label2" MAXLENGTH="100"
  // VALUE="UID" /> and two newlines. Rows step Y by 20 from 20 to 240, with labels at X 9 and
  // inputs at X 71.
  field(2, "LABEL", 9, 20, 80, "Label2", label("UID"), kGap);
  field(3, "TEXT", 71, 20, 80, "UID", user, kGap);
  field(4, "LABEL", 9, 40, 80, "Label2", label("Old Pass"), kGap);
  field(5, "PASSWORD", 71, 40, 80, "OLD", "VALUE=\"\" ", kGap);
  field(6, "LABEL", 9, 60, 80, "Label2", label("New Pass"), kGap);
  field(7, "PASSWORD", 71, 60, 80, "PWD", pass, kGap);
  field(8, "LABEL", 9, 80, 80, "Label2", label("Confirm"), kGap);
  // The confirm field starts with the same default password as PWD; OLD starts empty.
  field(9, "PASSWORD", 71, 80, 80, "CON", pass, kGap);
  field(10, "LABEL", 9, 100, 80, "Label2", label("USRID"), kGap);
  field(11, "TEXT", 71, 100, 80, "USRID", label("1"), kGap);
  field(12, "LABEL", 9, 120, 80, "Label2", label("Gateway"), kGap);
  field(13, "TEXT", 71, 120, 80, "IP", gateway, kGap);
  field(14, "LABEL", 9, 140, 80, "Label2", label("Port"), kGap);
  field(15, "TEXT", 71, 140, 30, "Port", "MAXLENGTH=\"10\" VALUE=\"80\" ", kGap);
  field(16, "LABEL", 9, 160, 80, "Label2", label("BasePath"), kGap);
  field(17, "TEXT", 71, 160, 80, "BP", label("yorvss"), kGap);
  // The two check boxes share row 180, at X 9 and X 80, so only kPair separates them.
  field(18, "CHECK", 9, 180, 80, "UP", "VALUE=\"\" LABEL=\"UseProxy\" ", kPair);
  field(23, "CHECK", 80, 180, 80, "LOG", "VALUE=\"\" LABEL=\"Log Http\" ", kGap);
  field(19, "LABEL", 9, 200, 80, "Label2", label("ProxyIP"), kGap);
  field(20, "TEXT", 71, 200, 80, "PI", proxy, kGap);
  field(21, "LABEL", 9, 220, 80, "Label2", label("HostName"), kGap);
  field(22, "TEXT", 71, 220, 80, "HN", label("Yorv"), kGap);
  // UIDs 1 to 25 each appear once but not in order: the link is 25, the second check box 23 and
  // this submit 24.
  field(24, "Submit", 20, 240, 80, "s1", "VALUE=\"Save\" URL=\"?A\" ", kGap);
  return t;
}

int ShowHomePage(AppContext& c) {
  // The styles are set before the page is shown.
  PageStyles(c, "home.css");
  return ShowPage(c, pageText(c, {"home.frm", "home.txt"}, HomeMarkup()), kHomeAddress);
}

int ShowLogonPage(AppContext& c) {
  PageStyles(c, "logon.css");
  // Showing the logon page clears the authenticated flag and marks the page as built-in; the home
  // page does neither.
  c.interp.authenticated = false;
  c.nav.builtInPage = true;
  return ShowPage(c, pageText(c, {"!logon.frm", "!logon.txt"}, LogonMarkup()), kLogonAddress);
}

int ShowConfigPage(AppContext& c) {
  PageStyles(c, "config.css");
  c.nav.builtInPage = true;
  // ReadConfig runs only after ShowPage has built the page, and its outcome does not change the
  // returned code.
  int rc = ShowPage(c, pageText(c, {"!config.frm"}, ConfigMarkup()), kConfigAddress);
  ReadConfig(c, {}, true, true);
  return rc;
}

} // namespace yorv::forms
