// Any bytes as a soft keyboard's key map: read without overflow; what is read keeps the map's
// limits (at most 1024 keys, at most 255 codes a key, no code 0) and every key hit test answers
// within the key count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "forms/keyboard_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace yorv::forms;
  const KeyMap m = ParseKeyMap(std::string(reinterpret_cast<const char*>(data), size));
  if (m.keys.size() > (size_t)kKeyboardKeysMax) std::abort();
  for (const KeyboardKey& k : m.keys) {
    if (k.codes.size() > (size_t)kKeyCodesMax) std::abort();
    for (int code : k.codes)
      if (code == 0) std::abort();
    const int hit = KeyAt(m, k.x, k.y);
    if (hit < -1 || hit >= (int)m.keys.size()) std::abort();
  }
  return 0;
}
