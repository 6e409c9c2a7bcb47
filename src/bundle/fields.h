// Little-endian integer fields and NUL-padded names inside byte spans, as every on-disk record
// of the container uses.
// Reads outside the span give 0 and writes outside it do nothing, so a short or hostile record can
// never reach memory past its buffer; callers size their spans from the layout constants.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

namespace yorv::bundle {

inline uint32_t GetU32(std::span<const uint8_t> s, size_t at) {
  if (at > s.size() || s.size() - at < 4) return 0;
  return (uint32_t)s[at] | (uint32_t)s[at + 1] << 8 | (uint32_t)s[at + 2] << 16 | (uint32_t)s[at + 3] << 24;
}

inline int16_t GetI16(std::span<const uint8_t> s, size_t at) {
  if (at > s.size() || s.size() - at < 2) return 0;
  return (int16_t)(uint16_t)(s[at] | s[at + 1] << 8);
}

inline void PutU32(std::span<uint8_t> s, size_t at, uint32_t v) {
  if (at > s.size() || s.size() - at < 4) return;
  for (int i = 0; i < 4; ++i) s[at + i] = (uint8_t)(v >> (8 * i));
}

inline void PutI16(std::span<uint8_t> s, size_t at, int16_t v) {
  if (at > s.size() || s.size() - at < 2) return;
  s[at] = (uint8_t)((uint16_t)v & 0xFF);
  s[at + 1] = (uint8_t)((uint16_t)v >> 8);
}

// The NUL-terminated name in the first len bytes of an area; the last byte counts as NUL.
inline std::string GetName(std::span<const uint8_t> area, size_t len) {
  len = std::min(len, area.size());
  if (len == 0) return {};
  const char* p = reinterpret_cast<const char*>(area.data());
  return std::string(p, strnlen(p, len - 1));
}

} // namespace yorv::bundle
