// Bodies of the image array built-ins: pictures cut from the screen or from image files into the
// elements of a String Array (image_element.h), drawn as sprites that save and restore the
// background in element 0, collision tests, tile maps, pixel access and saving as a file. They
// take page coordinates (the page origin is subtracted) and draw into the drawing target. The
// call table binds them in image_builtins.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "script/value.h"

namespace yorv {
struct AppContext;
}

namespace yorv::gfx {

constexpr int kMaxAnimSteps = 256;
constexpr int kMaxGlide = 4096; // animimage moves by at most this many pixels each way

// putimage modes (outside 1..6: kPutDraw).
enum PutMode : int {
  kPutFirst = 1,   // save the background under the sprite, draw it
  kPutMove = 2,    // restore the old background, save the new one, draw
  kPutRestore = 3, // restore the background only (6 too)
  kPutSave = 4,    // save the background only
  kPutDraw = 5,    // draw only
  kPutRestore2 = 6,
};

// How a sprite is drawn by putimage2 and animimage; putimage uses the defaults.
struct SpriteLook {
  int key = -1;            // transparent colour, -1 (kNoKey) for none
  int alpha = 0;           // 0..256 weight of the old pixel (0 = solid)
  int flip = 0;            // bit 0 mirror left-right, bit 1 upside down
  int quarterTurns = 0;    // clockwise quarter turns
  int srcX = 0, srcY = 0;  // top-left of the part of the element drawn
  int destW = -1, destH = -1; // scaled size, -1 = the part's own size
};

// getscreen "aii iii,-1,0,0".
int GetScreen(AppContext& c, script::Value& a, int x, int y, int element, int w, int h);
// getimage "aiiii iiski,1,1,0,0,-1": file empty = the screen; key < 0 = none.
int GetImage(AppContext& c, script::Value& a, int x, int y, int w, int h, int cols, int rows, std::string_view file,
             int key, int first);
// getimage2 "as iiiiiiiiik": file, x, y, columns, rows, first element, width, height, then each
// tile scaled to destW x destH (0 = as cut), key (< 0 none).
int GetImage2(AppContext& c, script::Value& a, std::string_view file, int x, int y, int cols, int rows, int first,
              int w, int h, int destW, int destH, int key);
// getimagefile "as iiiikai": the whole file into `element` (0), scaled to destW x destH (0 =
// natural; one side 0 keeps the aspect), brightness -255..255 added to each channel, contrast in
// percent (0 = 100), key for clear pixels (< 0 none); the decoder's message goes to *error.
int GetImageFile(AppContext& c, script::Value& a, std::string_view file, int destW, int destH, int brightness,
                 int contrast, int key, std::string* error, int element);
// getimagesize "sdd": 1 with the size, 0 when the file cannot be decoded.
int GetImageSize(AppContext& c, std::string_view file, int& w, int& h);
// putimage "biiii ik,-1,0" (element -1 means 1) and putimage2.
int PutImage(AppContext& c, script::Value& a, int x, int y, int mode, int paint, int element, const SpriteLook& look);
// animimage "biiiiii iiiii,1,1,0,0,0": cross-fades element `from` into `to` at (x, y) in `steps`
// (1..256) over `ms`, gliding by (dx, dy) meanwhile; keep 0 restores the background at the end.
int AnimImage(AppContext& c, script::Value& a, int x, int y, int from, int to, int ms, int steps, int paint, int keep,
              int key, int dx, int dy);
// crashing "bb ii,0,0": 1 when the two elements' rectangles meet, 0 if not, -1 with error 20.
int Crashing(AppContext& c, const script::Value& a1, const script::Value& a2, int e1, int e2);
// puttiles "bc iiiikii".
int PutTiles(AppContext& c, const script::Value& tiles, const script::Value& map, int scrollX, int scrollY,
             int screenX, int screenY, int key, int colGap, int rowGap);
// copyimage "bb ii,-1,-1".
int CopyImage(AppContext& c, const script::Value& src, script::Value& dst, int se, int de);
// getpiximage "bii i,-1" and setpiximage "biii i,-1".
int GetPixImage(const script::Value& a, int element, int index, int row);
int SetPixImage(script::Value& a, int element, int value, int index, int row);
// saveimage "bs iiii,0,0,1,80": 1 when written.
int SaveImage(AppContext& c, const script::Value& a, std::string_view file, int store, int format, int element,
              int quality);
// transimage "bi igiiiici": element `element` (-1 = 1) of a transformed into element `de` (below 0:
// the same number) of dst: op 0 copy, 1 mirror, 2 upside down, 3 quarter turn right, 4 left,
// 5 grey, 6 negative, 7 brighter by amount (darker below 0), 8 scaled to w x h (one side 0 keeps
// the aspect), 9 colours replaced by the pairs (from, to, ...) of the Int Array recolour.
int TransImage(AppContext& c, script::Value& a, int element, script::Value& dst, int de, int op, int amount, int w,
               int h, const script::Value* recolour);

} // namespace yorv::gfx
