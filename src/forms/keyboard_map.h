// The key map of a soft keyboard: where each key lies on the keyboard's picture, the key codes
// it sends and the keyboard it switches to.
#pragma once
#include <string>
#include <vector>

namespace yorv::forms {

constexpr int kKeyboardKeysMax = 1024; // a count beyond it gives a keyboard without keys
constexpr int kKeyCodesMax = 255;      // codes one key sends

struct KeyboardKey {
  int x = 0, y = 0, w = 0, h = 0; // within the keyboard picture; w = h = 0 for a key never read
  std::vector<int> codes;         // sent in order; never holds 0
  std::string next;               // keyboard to switch to after sending, empty for none
};

// keys.size() is the key count of the map; keys after a malformed entry keep no area.
struct KeyMap {
  std::vector<KeyboardKey> keys;
};

// Reads a key map: `keycount="n"`, then one entry per key with `x=`, `y=`, `w=`, `h=` (in this
// order), then `c="k"` (a literal character) and `a="n"` (a decimal code) items and an optional
// `i="name"`, up to the entry's closing `>`. Reading stops at the first entry that lacks a part.
KeyMap ParseKeyMap(const std::string& text);

// The key whose rectangle holds (x, y), picture coordinates; -1 for none.
int KeyAt(const KeyMap& map, int x, int y);

} // namespace yorv::forms
