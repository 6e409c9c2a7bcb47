// Reading a soft keyboard's key map. The map is scanned rather than parsed: each part is found by
// its `name=` text from where the previous one ended, and a number starts one byte after the `=`
// (past the opening quote), as the keyboard files have always been written.
#include "forms/keyboard_map.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace yorv::forms {

namespace {

// A scan over the map text; positions never pass its end.
struct Scan {
  const std::string& text;
  size_t pos = 0;

  // Finds `tag` at or after pos, before `limit`; on success pos moves past it.
  bool find(std::string_view tag, size_t limit = std::string::npos) {
    size_t at = text.find(tag, pos);
    if (at == std::string::npos || at >= limit) return false;
    pos = at + tag.size();
    return true;
  }
  // The number one byte after the current position (past the quote).
  int number() const {
    if (pos + 1 > text.size()) return 0;
    const long n = std::strtol(text.c_str() + pos + 1, nullptr, 10);
    return (int)std::clamp<long>(n, INT32_MIN, INT32_MAX);
  }
};

// The codes and next-keyboard name of one entry, from `s.pos` up to `end` (its `>`).
void readCodes(Scan s, size_t end, KeyboardKey& key) {
  for (;;) {
    const size_t c = s.text.find("c=", s.pos), a = s.text.find("a=", s.pos);
    const size_t at = std::min(c, a);
    if (at >= end || (int)key.codes.size() == kKeyCodesMax) break;
    s.pos = at + 2;
    const int code = at == c ? (s.pos + 1 < end ? (unsigned char)s.text[s.pos + 1] : 0) : s.number();
    if (code == 0) break; // a 0 ends the codes
    key.codes.push_back(code);
  }
  size_t i = s.text.find("i=", s.pos);
  if (i == std::string::npos || i + 3 > end) return;
  const char quote = s.text[i + 2];
  const size_t close = s.text.find(quote, i + 3);
  if (close == std::string::npos || close > end) return;
  key.next = s.text.substr(i + 3, close - (i + 3));
}

} // namespace

KeyMap ParseKeyMap(const std::string& text) {
  KeyMap map;
  Scan s{text};
  if (!s.find("keycount=")) return map;
  const int count = s.number();
  if (count < 1 || count > kKeyboardKeysMax) return map;
  map.keys.resize((size_t)count);
  for (KeyboardKey& key : map.keys) {
    KeyboardKey read;
    if (!s.find("x=")) break;
    read.x = s.number();
    if (!s.find("y=")) break;
    read.y = s.number();
    if (!s.find("w=")) break;
    read.w = s.number();
    if (!s.find("h=")) break;
    read.h = s.number();
    const size_t end = text.find('>', s.pos);
    if (end == std::string::npos) break;
    readCodes(s, end, read);
    key = std::move(read);
    s.pos = end + 1;
  }
  return map;
}

int KeyAt(const KeyMap& map, int x, int y) {
  for (size_t i = 0; i < map.keys.size(); ++i) {
    const KeyboardKey& k = map.keys[i];
    if (x >= k.x && y >= k.y && (int64_t)x < (int64_t)k.x + k.w && (int64_t)y < (int64_t)k.y + k.h) return (int)i;
  }
  return -1;
}

} // namespace yorv::forms
