// Code-point conversions. The decoder mirrors the handheld's: no validation, a lead byte decides
// the sequence length on its own, and a sequence cut off by the end of the text reads zero bits
// for the missing bytes.
#include "builtins/unicode.h"

#include <cstring>

#include "builtins/hex.h"
#include "host/context.h"
#include "script/errors.h"

namespace yorv::builtins {

namespace {

// Code points are cut to 16 bits, so 0x1F600 is encoded as 0xF600.
constexpr uint32_t kCodeMask = 0xFFFF;

// A numeric reference at text[i] ("&#"): its length and code point, or 0 when there is none.
size_t numericRef(std::string_view text, size_t i, uint32_t& cp) {
  size_t p = i + 2;
  bool hex = p < text.size() && (text[p] == 'x' || text[p] == 'X');
  if (hex) ++p;
  size_t first = p;
  uint32_t v = 0;
  // At most six digits are read. A seventh digit leaves p on a non-';' character, so the reference
  // is refused.
  while (p < text.size() && p - first < (size_t)kNumericRefDigits) {
    int d = hex ? HexDigit(text[p]) : (text[p] >= '0' && text[p] <= '9' ? text[p] - '0' : -1);
    if (d < 0) break;
    v = v * (hex ? 16 : 10) + (uint32_t)d;
    ++p;
  }
  // At least one digit and a closing ';' are needed, so "&#;" and "&#x;" are refused. The length
  // counts from '&' through ';': "&#65;" is 5.
  if (p == first || p >= text.size() || text[p] != ';') return 0;
  cp = v;
  return p + 1 - i;
}

} // namespace

std::vector<uint16_t> DecodeText(std::string_view text, bool decodeUtf8, std::span<const uint16_t> byteMap,
                                 size_t max) {
  std::vector<uint16_t> out;
  // Each continuation byte gives its low 6 bits, or 0 past the end of the text.
  auto at = [&](size_t i) -> uint32_t { return i < text.size() ? (unsigned char)text[i] & 0x3F : 0; };
  for (size_t i = 0; i < text.size() && out.size() < max;) {
    uint32_t b = (unsigned char)text[i];
    if (!decodeUtf8) {
      // An empty map, or one shorter than 256 entries, leaves the bytes it does not cover as their
      // own code points.
      out.push_back(b < byteMap.size() ? byteMap[b] : (uint16_t)b);
      ++i;
    } else if (b < 0x80) {
      out.push_back((uint16_t)b);
      ++i;
    } else if (b < 0xE0) { // 0x80..0xBF contribute no bits of their own
      uint32_t lead = b >= 0xC0 ? b & 0x1F : 0;
      // C3 A9 gives (3 << 6) | 0x29 = 0xE9.
      out.push_back((uint16_t)((lead << 6) | at(i + 1)));
      i += 2;
    } else { // 0xF0..0xFF likewise
      uint32_t lead = b < 0xF0 ? b & 0x0F : 0;
      // E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC. A lead byte of 0xF0 or above consumes three
      // bytes with no lead bits.
      out.push_back((uint16_t)((lead << 12) | (at(i + 1) << 6) | at(i + 2)));
      i += 3;
    }
  }
  return out;
}

bool AppendUtf8(std::string& out, uint32_t cp, size_t limit) {
  cp &= kCodeMask;
  char b[3];
  size_t n;
  if (cp < 0x80) {
    b[0] = (char)cp;
    n = 1;
  } else if (cp < 0x800) {
    b[0] = (char)(0xC0 | (cp >> 6));
    b[1] = (char)(0x80 | (cp & 0x3F));
    n = 2;
  } else {
    b[0] = (char)(0xE0 | (cp >> 12));
    b[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
    b[2] = (char)(0x80 | (cp & 0x3F));
    n = 3;
  }
  // The limit is checked after encoding, so a character is appended whole or not at all; callers
  // stop at the first one that does not fit.
  if (out.size() + n > limit) return false;
  out.append(b, n);
  return true;
}

std::string ExpandNumericRefs(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp;
    // Only "&#" starts a reference; a refused one is copied byte by byte.
    size_t n = text[i] == '&' && i + 1 < text.size() && text[i + 1] == '#' ? numericRef(text, i, cp) : 0;
    if (n) {
      if (!AppendUtf8(out, cp)) break;
      i += n;
    } else {
      // Literal bytes count against the same output limit as references.
      if (out.size() + 1 > kUtf8OutMax) break;
      out += text[i++];
    }
  }
  return out;
}

std::string ToUtf8(AppContext& c, script::Value& v, int32_t mode) {
  std::string out;
  if (v.type == script::kTypeIntArray && v.elems && !v.elems->ints.empty()) {
    // This writes into the script's own array and guarantees that the loop meets a 0.
    v.elems->ints.back() = 0; // the array always ends the text
    for (int32_t cp : v.elems->ints)
      if (!cp || !AppendUtf8(out, (uint32_t)cp)) break;
    return out;
  }
  // An empty or unallocated Int Array gives "" without an error.
  if (v.type == script::kTypeIntArray) return out;
  if (v.type != script::kTypeString) {
    script::RaiseError(c.interp, kErrTypeMismatch);
    return out;
  }
  if (mode == 1) return ExpandNumericRefs(v.str());
  if (!v.text.buf) return out;
  const unsigned char* p = (const unsigned char*)v.text.buf.get();
  // i + 1 < cap + 1 keeps both bytes of a unit in the buffer. With cap 5, units are read at bytes
  // 0, 2 and 4.
  for (int32_t i = 0; i + 1 < v.text.cap + 1; i += 2) { // the buffer has cap + 1 bytes
    uint32_t unit = p[i] | (uint32_t)p[i + 1] << 8;
    if (!unit || !AppendUtf8(out, unit)) break;
  }
  return out;
}

int32_t ToUtf16(AppContext& c, script::Text& d, std::string_view s) {
  if (d.cap <= kUtf16MinCapacity || !script::MaterialiseText(c.interp, d)) return 0;
  // One unit is kept free for the 0 terminator. With cap 20, 9 units use bytes 0..17 and the 0
  // unit goes in bytes 18 and 19.
  size_t max = (size_t)d.cap / 2 - 1;
  std::vector<uint16_t> units = DecodeText(s, c.fonts.decodeUtf8, c.osvars.asciiMap, max);
  unsigned char* p = (unsigned char*)d.data();
  for (size_t i = 0; i < units.size(); ++i) {
    p[2 * i] = (unsigned char)(units[i] & 0xFF);
    p[2 * i + 1] = (unsigned char)(units[i] >> 8);
  }
  p[2 * units.size()] = 0;
  p[2 * units.size() + 1] = 0;
  return (int32_t)units.size();
}

int32_t ToUnicode(AppContext& c, script::Value& a, std::string_view s, int32_t sCapacity) {
  if (sCapacity < 0) sCapacity = 0;
  // The capacity is clamped so adding kToUnicodeSpare cannot overflow.
  if (sCapacity > INT32_MAX - kToUnicodeSpare) sCapacity = INT32_MAX - kToUnicodeSpare;
  int32_t size = sCapacity + kToUnicodeSpare;
  if (!script::AllocArray(c.interp, a, script::kTypeIntArray, &size, 1, 0)) return 0;
  std::vector<uint16_t> cps = DecodeText(s, c.fonts.decodeUtf8, c.osvars.asciiMap, (size_t)sCapacity);
  for (size_t i = 0; i < cps.size(); ++i) a.elems->ints[i] = cps[i];
  // At most sCapacity code points are decoded into sCapacity + 10 elements, so the 0 always has a
  // slot.
  a.elems->ints[cps.size()] = 0;
  return (int32_t)cps.size();
}

} // namespace yorv::builtins
