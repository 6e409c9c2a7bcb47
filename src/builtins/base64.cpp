// Base64 of memory buffers.
#include "builtins/base64.h"

#include <array>
#include <cstdint>

namespace yorv::builtins {

namespace {

// Encodes and decodes Base64 through one 256-entry table that maps each byte to its 6-bit value or
// to a pad, reject or skip marker. The encoder packs three bytes into 24 bits and emits four
// characters. The decoder gathers four values into one group and writes up to three bytes from it.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kPad = 64;   // "=" in kValues
constexpr int kBad = -1;   // outside the alphabet
constexpr int kSkip = -2;  // control bytes and blanks

constexpr std::array<int8_t, 256> kValues = [] {
  std::array<int8_t, 256> t{};
  // Space and the control bytes are skipped, so the decoder ignores line breaks.
  for (int ch = 0; ch < 256; ++ch) t[ch] = ch < '!' ? kSkip : kBad;
  for (int v = 0; v < 64; ++v) t[(unsigned char)kAlphabet[v]] = (int8_t)v;
  t['='] = kPad;
  return t;
}();

} // namespace

std::string Base64Encode(std::string_view in) {
  std::string out;
  // Four input bytes give (4 + 2) / 3 * 4 = 8 characters; the reserve also makes room for the CR
  // LF pairs.
  size_t chars = (in.size() + 2) / 3 * 4;
  out.reserve(chars + (chars / kBase64LineChars + 1) * 2);
  size_t line = 0;
  for (size_t i = 0; i < in.size(); i += 3) {
    size_t left = in.size() - i;
    // For "a" (0x61), n = 0x610000, whose top two sextets are 24 and 16, giving "YQ==".
    uint32_t n = (uint32_t)(unsigned char)in[i] << 16;
    if (left > 1) n |= (uint32_t)(unsigned char)in[i + 1] << 8;
    if (left > 2) n |= (unsigned char)in[i + 2];
    out += kAlphabet[n >> 18];
    out += kAlphabet[n >> 12 & 63];
    out += left > 1 ? kAlphabet[n >> 6 & 63] : '=';
    out += left > 2 ? kAlphabet[n & 63] : '=';
    if ((line += 4) == kBase64LineChars) {
      out += "\r\n";
      line = 0;
    }
  }
  out += "\r\n";
  return out;
}

int Base64Decode(std::string_view in, std::string& out) {
  out.clear();
  out.reserve(in.size() / 4 * 3);
  uint32_t group = 0;
  int count = 0;   // characters in group
  unsigned pads = 0; // bit n: the group's character n (0-based) is "="
  for (unsigned char ch : in) {
    int v = kValues[ch];
    if (v == kSkip) continue;
    if (v == kBad) {
      out.clear();
      return 0;
    }
    // A pad sets the bit for its position in the group, and its six bits count as zero.
    if (v == kPad) pads |= 1u << count;
    group = group << 6 | (v == kPad ? 0 : (uint32_t)v);
    if (++count < 4) continue;
    out += (char)(group >> 16);
    // Bit 2 is a "=" in the third position: one byte, and the rest of the input is ignored.
    if (pads & 4) return 1;
    out += (char)(group >> 8);
    if (pads & 8) return 1;
    out += (char)group;
    group = pads = 0;
    count = 0;
  }
  // A nonzero count means the input ended inside a group.
  if (count == 0) return 1;
  out.clear();
  return 0;
}

} // namespace yorv::builtins
