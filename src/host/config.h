// The application's configuration: config.ini (or a given text) in URL-query form, read into the
// 22 configuration slots, handed to the page's controls and to the HTTP client.
#pragma once
#include <string>
#include <string_view>

namespace yorv {

struct AppContext;

constexpr size_t kConfigValueMax = 45; // characters of one raw value
constexpr size_t kConfigPiMax = 71;    // characters of the "PI" string kept for the HTTP client

// Keys of slots 1..20, in slot order (slot n = kConfigKeys[n - 1]).
extern const char* const kConfigKeys[20];

// The raw value of key in a query text: the key counts only right after "?" or "&" and before
// "=", compared without case; the value runs to the next "&" or the end, at most
// kConfigValueMax characters. False when the key is absent.
bool QueryValue(std::string_view text, std::string_view key, std::string& value);

// With a non-empty text, uses it (trimmed); else reads "config.ini" from the bundle, and when that
// file does not exist changes nothing. Fills the slots, optionally the page's controls of the
// same names (fillPage) and the HTTP client's settings (applyNetwork), then the log switch.
void ReadConfig(AppContext& c, std::string_view text, bool fillPage, bool applyNetwork);

// The last steps of ReadConfig from the slots as they are: the HTTP client's settings (with
// applyNetwork) and the log switch. "*CFGVAR" runs it after writing a slot.
void ApplyConfig(AppContext& c, bool applyNetwork);

} // namespace yorv
