// Attribute texts to values.
#include "forms/attr_values.h"

#include <algorithm>

#include "builtins/hex.h"
#include "builtins/strings.h"
#include "script/value.h"

namespace yorv::forms {

namespace {

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool isContinuation(unsigned char ch) { return (ch & 0xC0) == 0x80; }

} // namespace

size_t Utf8Trailing(unsigned char ch) {
  if (ch >= 0xC2 && ch <= 0xDF) return 1;
  if (ch >= 0xE0 && ch <= 0xEF) return 2;
  if (ch >= 0xF0 && ch <= 0xF4) return 3;
  return 0;
}

int32_t ReadInt(std::string_view s) { return script::ParseInt(std::string(s).c_str()); }

int32_t ReadColour(std::string_view s) {
  size_t i = s.find_first_not_of(" \t");
  std::string_view t = i == std::string_view::npos ? std::string_view() : s.substr(i);
  return builtins::StrToInt(t) & 0xFFFF;
}

double ReadNumber(std::string_view s) { return script::ParseReal(std::string(s).c_str()); }

std::string DecodePercent(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    int hi, lo;
    if (s[i] == '%' && i + 2 < s.size() && (hi = builtins::HexDigit(s[i + 1])) >= 0 && (lo = builtins::HexDigit(s[i + 2])) >= 0) {
      char ch = (char)(hi << 4 | lo);
      if (ch == '\0') break;
      out += ch;
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool KeepsPercent(std::string_view attrName) {
  constexpr std::string_view kWord = "format";
  for (size_t i = 0; i + kWord.size() <= attrName.size(); ++i)
    if (builtins::SameNoCase(attrName.substr(i, kWord.size()), kWord)) return true;
  return false;
}

std::string_view CutText(std::string_view s, size_t max) {
  if (s.size() <= max) return s;
  // A cut inside a character moves back to where that character starts.
  size_t cut = max;
  if (isContinuation((unsigned char)s[cut])) {
    size_t j = cut;
    while (j > 0 && cut - j < 3 && isContinuation((unsigned char)s[j])) --j;
    if (!isContinuation((unsigned char)s[j]) && j + Utf8Trailing((unsigned char)s[j]) >= cut) cut = j;
  }
  return s.substr(0, cut);
}

// '%' first (added when missing); then the digits and one point of width and precision, a missing
// precision becoming ".0"; the next character becomes 'f' and the rest goes. The format is later
// handed to the number formatter, so a width or precision above 30 (or a second point) cannot
// pass: they give the default format.
std::string NormaliseCalcFormat(std::string_view format) {
  std::string f(CutText(format, kCalcFormatMax));
  if (f.empty() || f[0] != '%') f.insert(f.begin(), '%');
  size_t i = 1;
  int width = 0, precision = 0;
  while (i < f.size() && isDigit(f[i])) width = std::min(width * 10 + (f[i++] - '0'), kCalcFieldMax + 1);
  if (i < f.size() && f[i] == '.') {
    ++i;
    if (i >= f.size() || !isDigit(f[i])) f.insert(i, 1, '0');
    while (i < f.size() && isDigit(f[i])) precision = std::min(precision * 10 + (f[i++] - '0'), kCalcFieldMax + 1);
  } else {
    f.insert(i, ".0");
    i += 2;
  }
  if (width > kCalcFieldMax || precision > kCalcFieldMax) return kCalcDefaultFormat;
  f.resize(i);
  f += 'f';
  if (f.size() > kCalcFormatMax) return kCalcDefaultFormat;
  return f;
}

void ParseCoords(std::string_view text, PolyState& poly) {
  poly.xs.clear();
  poly.ys.clear();
  bool haveX = false;
  int16_t x = 0;
  while (!text.empty()) {
    size_t comma = text.find(',');
    std::string_view piece = text.substr(0, std::min(comma, kCoordDigitsMax));
    int16_t v = (int16_t)std::clamp(ReadInt(piece), (int32_t)INT16_MIN, (int32_t)INT16_MAX);
    if (haveX) {
      poly.xs.push_back(x);
      poly.ys.push_back(v);
    } else {
      x = v;
    }
    haveX = !haveX;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
}

} // namespace yorv::forms
