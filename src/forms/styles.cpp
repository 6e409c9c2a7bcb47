// Reading style sheets and the page-sheet rule.
#include "forms/styles.h"

#include <cstdint>
#include <string>

#include "builtins/hex.h"
#include "bundle/bundle_file.h"
#include "forms/style_table.h"
#include "gfx/surface.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

// A '#' value reads at most six hex digits and stops early at the first character that is not hex.
constexpr int kHexColourDigits = 6;
// Digits stop accumulating once v reaches 2^40, so a long digit run cannot overflow int64_t;
// applyLine then keeps only the low 16 bits.
constexpr int64_t kNumberCap = 1LL << 40; // decimal values saturate here before the 16-bit store

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// A decimal integer at the start of s (blanks, then an optional sign), as atoi reads it.
int64_t decimal(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && isDigit(s[i]); ++i)
    if (v < kNumberCap) v = v * 10 + (s[i] - '0');
  return negative ? -v : v;
}

// Short colours are not padded. "#FFF" gives v = 0xFFF, which splits into red 0, green 0x0F and
// blue 0xFF.
int colour(AppContext& c, std::string_view hex) {
  uint32_t v = 0;
  for (size_t i = 0; i < hex.size() && i < (size_t)kHexColourDigits && builtins::HexDigit(hex[i]) >= 0; ++i)
    v = v << 4 | (uint32_t)builtins::HexDigit(hex[i]);
  return gfx::PackRgb(gfx::Packing(c.display.bitsPerPixel), (int)(v >> 16) & 255, (int)(v >> 8) & 255, (int)v & 255);
}

// The entry is read from the text before the first '=', stopping at its first non-digit, so
// "12a=3" assigns entry 12. A line that starts with a blank or any non-digit is ignored.
void applyLine(AppContext& c, std::string_view line) {
  if (line.empty() || !isDigit(line[0])) return;
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return;
  int64_t entry = decimal(line.substr(0, eq));
  if (entry < 0 || entry >= kStyleEntries) return;
  std::string_view value = line.substr(eq + 1);
  size_t start = value.find_first_not_of(" \t");
  value = start == std::string_view::npos ? std::string_view() : value.substr(start);
  // Decimal values are masked to 16 bits. "70000" stores 4464, and "-1" becomes 0xFFFF and then
  // -1.
  int v = !value.empty() && value[0] == '#' ? colour(c, value.substr(1)) : (int)(int16_t)(uint16_t)(decimal(value) & 0xFFFF);
  SetStyleValue(c, (int)entry, v);
}

bool sheetExists(AppContext& c, std::string_view name) {
  int h = bundle::BundleFileOpen(c.bundle, name, bundle::kModeExisting, 0);
  if (h < 0) return false;
  bundle::BundleFileClose(c.bundle, h);
  return true;
}

} // namespace

// Lines split on '\n' only. A '\r' left at the end of a value stops both the decimal and the hex
// reader, so it does no harm.
void ApplyStyleSheet(AppContext& c, std::string_view text) {
  EnsureStyles(c);
  while (!text.empty()) {
    size_t nl = text.find('\n');
    applyLine(c, text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
}

// The result is 0 when no bundle is open or the name is empty.
int LoadStyleSheet(AppContext& c, std::string_view name) {
  EnsureStyles(c);
  if (!c.bundle.open || name.empty()) return 0;
  std::string text;
  // When nothing comes back, existence alone decides the result. It is checked for the name and,
  // when the name starts with '!', also for the rest of the name.
  if (bundle::BundleReadWhole(c.bundle, name, text) == 0) {
    // Nothing read: missing, or an empty sheet that exists.
    bool found = sheetExists(c, name) || (name[0] == '!' && sheetExists(c, name.substr(1)));
    return found ? 1 : 0;
  }
  ApplyStyleSheet(c, text);
  return 1;
}

// Suppose page A's sheet is found: the flag is set, so the next page starts again from the
// defaults plus global.css, and A's changes do not carry over. If A has no sheet, the flag stays
// clear and the next page builds on the current table, including any setstyle changes.
int PageStyles(AppContext& c, std::string_view name) {
  StyleState& st = c.styles;
  if (st.reloadGlobal) {
    ResetStyles(c);
    LoadStyleSheet(c, kGlobalSheet);
    st.reloadGlobal = false;
  }
  int found = LoadStyleSheet(c, name);
  if (found) st.reloadGlobal = true;
  return found;
}

void SetReloadGlobalCss(AppContext& c, int value) { c.styles.reloadGlobal = value != 0; }

// This clears ready and sets reloadGlobal again, so the next use rewrites the defaults and the
// next page reads global.css.
void ReleaseStyles(AppContext& c) { c.styles = StyleState{}; }

int LoadCssBuiltin(AppContext& c, std::string_view name) { return LoadStyleSheet(c, name); }

// The result is 1 even when the entry was outside 0..525 and ignored.
int SetStyleBuiltin(AppContext& c, int entry, int value) {
  SetStyleValue(c, entry, value);
  return 1;
}

} // namespace yorv::forms
