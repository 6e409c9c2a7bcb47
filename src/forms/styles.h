// Style sheets: lists of numbered assignments ("240=2", "0=#FF0000") into the style table of
// style_table.h. The global sheet of the bundle, page sheets with the reload rule, and the
// loadcss and setstyle built-ins.
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr const char* kGlobalSheet = "global.css";

// Applies sheet text: line by line, lines starting with a digit and holding '=' assign the
// decimal entry before the first '=' the value after it ("#rrggbb" as a display colour, else a
// decimal integer kept as 16 bits); other lines and entries outside 0..525 are ignored.
void ApplyStyleSheet(AppContext& c, std::string_view text);
// Reads a bundle sheet (a name starting with '!' not found is tried without it) and applies it.
// 1 when it was found and read, 0 otherwise.
int LoadStyleSheet(AppContext& c, std::string_view name);
// The page's sheet: when the reload flag is set, the defaults and "global.css" first (flag
// cleared); then the named sheet, whose presence sets the flag for the next page. Returns
// whether the named sheet was found.
int PageStyles(AppContext& c, std::string_view name);
// "*RELOADGLOBALCSS": non-zero sets the reload flag, 0 clears it.
void SetReloadGlobalCss(AppContext& c, int value);
// At shutdown: back to the state before the first sheet.
void ReleaseStyles(AppContext& c);

// loadcss "s": LoadStyleSheet. setstyle "ii": entry, value (entries outside 0..525 ignored);
// returns 1.
int LoadCssBuiltin(AppContext& c, std::string_view name);
int SetStyleBuiltin(AppContext& c, int entry, int value);

} // namespace yorv::forms
