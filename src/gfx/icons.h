// Inline icons: character codes 2..9 and 14..31 in a string stand for small pictures. Each font
// slot has its own icon table filled from "CIC<slot><code>.bin" files; codes without one use the
// compiled-in default icons.
//
//   icon file                                    name: "CIC" digit(slot) 2 digits(code) ".bin"
//   0       2        4       6                   exactly 10 characters, e.g. CIC315.bin
//   +-------+--------+-------+-----------------+ files under 100 bytes and other names are
//   | width | height | flags | width x height  | skipped; flags bit 8 marks an encoded image
//   | u16   | u16    | u16   | u16 pixels      | (then BMP, PNG or JPEG of width x height)
//   +-------+--------+-------+-----------------+ pixels in the surface format, 0xFFFF transparent
#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace yorv {
struct AppContext;
}

namespace yorv::gfx {

constexpr int kIconCodes = 32;            // icon table entries per slot
constexpr uint16_t kIconTransparent = 0xFFFF;
constexpr size_t kMinIconFile = 100;      // shorter icon files are ignored
constexpr int kIconEncoded = 1 << 8;      // flags: the pixels are an encoded image
constexpr size_t kIconNameLength = 10;    // "CIC315.bin"

// An icon: width x height pixels in rows, 0xFFFF transparent.
struct Icon {
  int width = 0;
  int height = 0;
  int flags = 0;
  std::vector<uint16_t> pixels;
};

// Codes that stand for icons: 2..9 and 14..31.
bool IsIconCode(int code);
// The compiled-in icon of a code in the packing of `bits` (15 or 16); null for other codes.
const Icon* DefaultIcon(int code, int bits);
// The slot's own icon of the code, else the default one (null when the code takes no icon).
const Icon* IconFor(const AppContext& c, int slot, int code, int bits);

// Reads an icon file image into slot, code. 1 on success, 0 when skipped.
int LoadIconBytes(AppContext& c, std::span<const uint8_t> bytes, int slot, int code);
// loadicon "sii": file (bundle, then as ReadFontResource), slot, code. 1 on success, 0 when skipped.
int LoadIcon(AppContext& c, std::string_view name, int slot, int code);
// Every bundle file matching "CIC*.bin" whose name is well-formed; returns how many loaded.
int LoadBundleIcons(AppContext& c);

} // namespace yorv::gfx
