// Windows bitmap files: our reader (1, 4, 8, 16, 24 and 32 bits per pixel, palettes, bit-field
// masks and run-length coding, rows bottom-up or top-down) and the two writers saveimage needs
// (24-bit and 1-bit).
//
//   file header (14)        info header (12 core, 40 and longer)      then
//   +----+------+----------+-------+-------+--------+-------+-----+ +---------+--------------+
//   | BM | size | reserved | hsize | width | height | planes| bpp | | palette | rows, each   |
//   | u8 | u32  | 2 x u16  | u32   | i32   | i32    | u16   | u16 | | BGRx    | padded to 4  |
//   |  2 | off: u32 data   |       |(core: u16)     |       |     | | (BGR in | bytes        |
//   +----+------+----------+-------+-------+--------+-------+-----+ | core)   |              |
//   40-byte and longer headers go on: compression, image size, resolution, colours used, ...
//   A negative height means rows top-down. Compression 3 (bit fields) gives the masks of 16- and
//   32-bit pixels; 1 and 2 are run-length coded 8- and 4-bit rows (bottom-up only).
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "gfx/image.h"

namespace yorv::gfx {

bool IsBmp(std::span<const uint8_t> bytes); // "BM"
// False with a message for a damaged, truncated or oversized (kMaxImagePixels) file.
bool DecodeBmp(std::span<const uint8_t> bytes, Image& out, std::string& error);

// 24-bit bitmap of width x height RGB565 pixels: rows bottom-up, blue-green-red, padded to 4.
std::string EncodeBmp24(const uint16_t* rgb565, int width, int height);
// 1-bit bitmap with the palette black, white: a pixel is white when the mean of its channels is
// above 0; a row's unused low bits are 1.
std::string EncodeBmp1(const uint16_t* rgb565, int width, int height);

} // namespace yorv::gfx
