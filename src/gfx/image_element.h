// Image array elements: a picture kept in one element of a String Array, in the surface's pixel
// packing, with the position it was last drawn at. The sprite built-ins (image_builtins.cpp) and
// controls that draw pictures from a script's array (tree nodes) read and write them here.
//
//   element, as 16-bit values (native order)
//   0   1   2   3   4        5        6 ...
//   +---+---+---+---+--------+--------+---------------------------+
//   | w | h | x | y | prev x | prev y | w x h pixels, row by row  |
//   +---+---+---+---+--------+--------+---------------------------+
//   x, y: where it was last drawn or taken from; prev: -1 = none (signed values).
//   An element is sized for w x h when written: below (w*h + 16) * 2 bytes of capacity it gets
//   that plus 32 bytes, cleared. Element 0 of a sprite array is the background buffer.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/image.h"
#include "gfx/primitives.h"
#include "gfx/surface.h"
#include "script/value.h"

namespace yorv::script {
struct InterpState;
}

namespace yorv::gfx {

constexpr int kElementHeader = 6;  // 16-bit values before the pixels
constexpr int kElementSlack = 16;  // values of room beyond w * h that the sizing rule asks for
constexpr int kElementExtra = 32;  // bytes added when an element grows
constexpr int kNoPosition = -1;

struct ElementHeader {
  int w = 0, h = 0;                           // 0 x 0: nothing stored
  int x = 0, y = 0;
  int prevX = kNoPosition, prevY = kNoPosition;
};

// The header of an element, false when the element is too small for a header or for the pixels
// it announces (such an element is treated as empty by its readers).
bool ReadElement(const script::Text& t, ElementHeader& h);
void WriteElementHeader(script::Text& t, const ElementHeader& h); // t holds at least the header
// The number of 16-bit values the element's storage holds.
size_t ElementValues(const script::Text& t);
uint16_t ElementValue(const script::Text& t, size_t i); // i < ElementValues
void SetElementValue(script::Text& t, size_t i, uint16_t v);
// Makes the element able to hold a w x h image by the sizing rule; false with error 69 raised.
bool SizeElement(script::InterpState& st, script::Text& t, int w, int h);

// Copies the surface's w x h rectangle at (x, y) into a sized element as its pixels (outside the
// surface reads 0) and sets the header (w, h, x, y, -1, -1).
void GrabElement(const Surface& s, script::Text& t, int x, int y, int w, int h);
// Stores img, converted to the packing of `bits`, as the element (header w, h, 0, 0, -1, -1); a
// pixel of opacity below 128 becomes key when key is not kNoKey.
bool StoreImageElement(script::InterpState& st, script::Text& t, const Image& img, int bits, int key);

// A copy of an element's whole storage (its pixels may hold NUL bytes), for a control that keeps
// pictures of a script's array after the array changes or goes.
script::Text CopyElement(const script::Text& t);

// Draws an element at (x, y) of the surface, clipped; pixels equal to key are skipped (kNoKey:
// none). Elements in the surface's packing are copied as they are.
void DrawElement(const Surface& s, const script::Text& t, int x, int y, int key = kNoKey);
// Element `index` of a String Array; false when the value is no String Array, the index is out of
// range or the element holds no image.
bool DrawElement(const Surface& s, const script::Value& array, int index, int x, int y, int key = kNoKey);

// Pictures a control draws from a script's sprite array (setimage): copies of the array's elements,
// so the script may change or drop the array afterwards. Image n (1, 2, ...) is element
// first + n - 1; image 0 or less is none.
struct SpriteSet {
  std::vector<script::Text> elements; // whole buffers: pixels hold NUL bytes
  int32_t first = 1;                  // the element of image 1; element 0 is the background buffer
};

// Copies of a String Array's elements (none for any other value).
std::vector<script::Text> CopyElements(const script::Value& array);
// The header of image n of the set; false when the set has no such picture.
bool SpriteOf(const SpriteSet& set, int32_t image, ElementHeader& h);
// Draws image n of the set at (x, y); false (nothing drawn) when it has no such picture.
bool DrawSprite(const Surface& s, const SpriteSet& set, int32_t image, int x, int y);

} // namespace yorv::gfx
