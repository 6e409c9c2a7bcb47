// config.ini: query parsing, URL decoding (builtins/urlcode.h) and the application of the values.
#include "host/config.h"

#include <strings.h>

#include <cstdlib>

#include "builtins/urlcode.h"
#include "bundle/container.h"
#include "forms/page_fill.h"
#include "host/context.h"

namespace yorv {

const char* const kConfigKeys[20] = {"UID", "PWD", "USRID", "IP", "Port", "BP", "UP", "PI", "HN", "LOG",
                                     "A",   "B",   "C",     "D",  "E",    "F",  "G",  "H",  "I",  "J"};

namespace {

// Slot numbers start at 1, so kSlotIp 4 names kConfigKeys[3], "IP".
enum Slot { kSlotIp = 4, kSlotPort = 5, kSlotBasePath = 6, kSlotUp = 7, kSlotPi = 8, kSlotLog = 10 };

// Every byte up to and including space counts as blank, so control characters are trimmed as well.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (unsigned char)s.front() <= ' ') s.remove_prefix(1);
  while (!s.empty() && (unsigned char)s.back() <= ' ') s.remove_suffix(1);
  return s;
}

} // namespace

bool QueryValue(std::string_view text, std::string_view key, std::string& value) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '?' && text[i] != '&') continue;
    std::string_view rest = text.substr(i + 1);
    // The character right after the key must be '=', so key "IP" does not match "?IPX=1". The
    // comparison ignores case, so "?ip=1" matches.
    if (rest.size() <= key.size() || rest[key.size()] != '=' ||
        strncasecmp(rest.data(), key.data(), key.size()) != 0)
      continue;
    rest.remove_prefix(key.size() + 1);
    value = std::string(rest.substr(0, std::min(rest.find('&'), kConfigValueMax)));
    return true;
  }
  return false;
}

void ReadConfig(AppContext& c, std::string_view text, bool fillPage, bool applyNetwork) {
  text = trim(text);
  if (!text.empty()) {
    c.config.text.assign(text.substr(0, kConfigUsable));
  } else if (!bundle::BundleReadWhole(c.bundle, "config.ini", c.config.text)) {
    return;
  }
  for (int slot = 1; slot <= 20; ++slot) {
    std::string raw;
    // A key that is absent keeps its slot's earlier value.
    if (!QueryValue(c.config.text, kConfigKeys[slot - 1], raw)) continue;
    c.config.slots[slot] = builtins::UrlDecode(raw);
    // Slot 2, "PWD", is never copied into a page control.
    if (fillPage && slot != 2) forms::FillControlByName(c, kConfigKeys[slot - 1], c.config.slots[slot]);
  }
  ApplyConfig(c, applyNetwork);
}

void ApplyConfig(AppContext& c, bool applyNetwork) {
  if (applyNetwork) {
    std::string base = c.config.slots[kSlotBasePath];
    // An empty base path becomes "/".
    if (base.empty() || base.back() != '/') base += '/';
    c.net.server = c.config.slots[kSlotIp];
    c.net.pi = c.config.slots[kSlotPi].substr(0, kConfigPiMax);
    c.net.basePath = base;
    c.net.up = c.config.slots[kSlotUp].empty() ? 0 : c.config.slots[kSlotUp][0];
    // A port value that is not a number gives 0.
    c.net.port = std::atoi(c.config.slots[kSlotPort].c_str());
    c.net.configured = true;
  }
  // The log is on when slot 10 starts with '1', for example "1" or "10".
  c.log.httpScriptLog = c.config.slots[kSlotLog].starts_with('1');
}

} // namespace yorv
