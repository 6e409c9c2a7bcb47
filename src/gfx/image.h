// Decoded images and their drawing: the one picture record every image user shares (image arrays,
// the IMAGE control, encoded icons, the soft keyboard, tree nodes), the decoder that sniffs a
// file's format, the reader of names scripts give, and the clipped draw onto a surface. BMP lives
// in bmp.h; PNG and JPEG go through platform/image_codec.h; image array elements: image_element.h.
//
//   runtime bitmap (".bin")          all little-endian
//   0       2        4
//   +-------+--------+-----------------------------+
//   | width | height | width x height RGB565 u16   |  sides 1..4000, rows top to bottom
//   +-------+--------+-----------------------------+
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/primitives.h"
#include "gfx/surface.h"

namespace yorv {
struct AppContext;
}

namespace yorv::gfx {

constexpr size_t kMaxImagePixels = size_t{4096} * 2048; // 16 MB of pixels: decoders refuse more
constexpr int kMaxBinSide = 4000;                       // sides of a runtime bitmap: 1..4000

struct Image {
  int width = 0, height = 0;
  std::vector<uint16_t> pixels; // RGB565, row-major, width * height
  std::vector<uint8_t> alpha;   // empty when opaque, else width * height opacities (255 = opaque)
};

// Sniffs the format from the bytes (BMP, PNG, JPEG); false with a message on failure.
bool DecodeImage(std::span<const uint8_t> bytes, Image& out, std::string& error);
// As DecodeImage, but a name ending ".bin" is a raw runtime bitmap (the layout above).
bool DecodeImageNamed(std::string_view name, std::span<const uint8_t> bytes, Image& out, std::string& error);

// An image file a script or control names: "!name" is a bundle file, "@path" a device or host
// path; any other name is looked up in the bundle first, then as a host path (device paths such as
// "\temp\x.jpg" map into the device root).
bool LoadImageFile(AppContext& c, std::string_view name, Image& out, std::string& error);
// The bytes of such a file, undecoded; name loses its "!" or "@".
bool ReadImageFile(AppContext& c, std::string_view& name, std::string& data, std::string& error);

// Draws img with its top-left corner at (x, y), clipped to the surface. Pixels of opacity 0 and
// pixels equal to key (an RGB565 value; kNoKey for none) are skipped, partly opaque ones blended.
// On a 15-bit surface the pixels are converted to its packing.
void DrawImage(const Surface& s, const Image& img, int x, int y, int key = kNoKey);
// As DrawImage, stretched or shrunk to w x h (nearest neighbour; only the visible part is
// visited, so any size is safe), and faded: fade 0..256 is the weight of the surface under it.
void DrawImageScaled(const Surface& s, const Image& img, int x, int y, int w, int h, int key = kNoKey, int fade = 0);

// Nearest-neighbour scaling to w x h (both above 0), opacity included.
Image ScaleImage(const Image& img, int w, int h);

// RGB565 <-> the packing of a surface of `bits` (15: ARGB1555 with the top bit set; else as is).
uint16_t FromRgb565(uint16_t p, int bits);
uint16_t ToRgb565(uint16_t p, int bits);

} // namespace yorv::gfx
