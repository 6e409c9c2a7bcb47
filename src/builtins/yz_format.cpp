// The "yZ" packed file format.
#include "builtins/yz_format.h"

#include "builtins/lzari.h"

namespace yorv::builtins {

namespace {

constexpr std::string_view kYzMagic = "yZ";

} // namespace

std::string YzStoredName(std::string_view path) {
  // A backslash wins even when a later slash follows it: for "a\b/c" the stored name is "b/c".
  size_t cut = path.rfind('\\');
  if (cut == std::string_view::npos) cut = path.rfind('/');
  std::string_view name = cut == std::string_view::npos ? path : path.substr(cut + 1);
  return std::string(name.substr(0, kYzNameLen));
}

int YzPack(std::string_view path, std::string_view data, std::string& out) {
  out.clear();
  // The check comes before anything is written, so a refusal leaves out empty.
  if (data.size() > UINT32_MAX) return 0;
  out.assign(kYzMagic);
  std::string name = YzStoredName(path);
  // NUL padding keeps the name field at its fixed width, so the size always starts at kYzSizeAt.
  name.resize(kYzNameLen, '\0');
  out += name;
  // The unpacked size goes out as four little-endian bytes: 70000 (0x11170) gives 70 11 01 00.
  for (int i = 0; i < 4; ++i) out += (char)(data.size() >> 8 * i);
  out += LzariEncode(data);
  return 1;
}

int YzReadHeader(std::string_view file, YzHeader& h) {
  // The magic is checked before the length, so a short file without it counts as not packed (0),
  // not as damaged.
  if (!file.starts_with(kYzMagic)) return 0;
  if (file.size() < kYzHeaderSize) return -1;
  std::string_view name = file.substr(kYzNameAt, kYzNameLen);
  h.name = std::string(name.substr(0, name.find('\0')));
  h.size = 0;
  // The size is rebuilt from the highest byte down, undoing the little-endian write in YzPack.
  for (int i = 3; i >= 0; --i) h.size = h.size << 8 | (uint8_t)file[kYzSizeAt + i];
  return 1;
}

int YzUnpack(std::string_view file, std::string& out, const LzariPieces& pieces) {
  out.clear();
  YzHeader h;
  int rc = YzReadHeader(file, h);
  if (rc <= 0) return rc;
  // The stream is everything after the header, and the stated size tells the decoder how many
  // bytes to produce.
  return LzariDecode(file.substr(kYzHeaderSize), h.size, out, pieces) ? 1 : -1;
}

} // namespace yorv::builtins
