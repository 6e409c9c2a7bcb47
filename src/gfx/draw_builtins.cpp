// The drawing built-ins' argument rules on top of the primitives.
#include "gfx/draw_builtins.h"

#include "forms/events.h"
#include "gfx/ellipse.h"
#include "gfx/gradient.h"
#include "gfx/primitives.h"
#include "host/context.h"

namespace yorv::gfx {

namespace {

// argCount counts the script's arguments from 1, so the key counts as passed only when at least 9
// were given; with 8, whatever fills the key slot is ignored and the keyed path is not taken.
constexpr int kFillRectKeyArg = 9;     // fillrect: the key is the 9th argument
constexpr int kRoundRectKeyArg = 11;   // roundrect: the key is the 11th argument
constexpr int kEllipseKeyArg = 11;     // drawellipse: the key is the 11th argument

// Page to surface coordinates; wraps like the handheld's 32-bit arithmetic instead of overflowing.
int px(const AppContext& c, int x) { return (int)((unsigned)x - (unsigned)c.draw.scrollX); }
int py(const AppContext& c, int y) { return (int)((unsigned)y - (unsigned)c.draw.scrollY); }

// Only the low 16 bits of a script colour survive: 0x1F800 becomes 0xF800.
uint16_t colour16(int v) { return (uint16_t)v; }

} // namespace

int SetPixelBuiltin(AppContext& c, int x, int y, int colour) {
  SetPixel(DrawTarget(c), px(c, x), py(c, y), colour16(colour));
  return 1;
}

int DrawLineBuiltin(AppContext& c, int x1, int y1, int x2, int y2, int pen, int colour) {
  // An out-of-range pen falls back to 1 rather than being clamped, so pen 9 draws a 1-pixel line,
  // not a thick one.
  if (pen < 0 || pen > kMaxThickness) pen = 1;
  Line(DrawTarget(c), px(c, x1), py(c, y1), px(c, x2), py(c, y2), pen, colour16(colour));
  return 1;
}

int DrawRectBuiltin(AppContext& c, int x, int y, int w, int h, int thickness, int fillFlag, int border, int fill) {
  if (thickness < 0 || thickness > kMaxThickness) thickness = 1;
  Rect(DrawTarget(c), px(c, x), py(c, y), w, h, thickness, fillFlag, colour16(border), colour16(fill));
  return 1;
}

int FillRectBuiltin(AppContext& c, int x, int y, int w, int h, int colour, int colour2, int type, int alpha,
                    int key, int dither, int argCount) {
  Surface s = DrawTarget(c);
  x = px(c, x);
  y = py(c, y);
  // The branches are tried in this order. A gradient type wins over the key, alpha reaches only
  // the non-dithered gradient, and the dithered one ignores it.
  if (type != kGradientNone) {
    if (dither == 1)
      DitheredGradientFill(s, x, y, w, h, colour16(colour), colour16(colour2), type);
    else
      GradientFill(s, x, y, w, h, colour16(colour), colour16(colour2), type, alpha);
  } else if (alpha > 0 && argCount >= kFillRectKeyArg) {
    // The key protects target pixels of that colour. It is used only with alpha above 0; an opaque
    // fill with a key goes to the plain Fill below.
    KeyedFill(s, x, y, w, h, colour16(colour), alpha, colour16(key));
  } else {
    Fill(s, x, y, w, h, colour16(colour), alpha);
  }
  return 1;
}

int RoundRectBuiltin(AppContext& c, int x, int y, int w, int h, int border, int fill, int radius, int corners,
                     int colour2, int gradType, int key, int alpha, int argCount) {
  RoundRectStyle st;
  st.border = colour16(border);
  st.fill = colour16(fill);
  st.radius = radius;
  st.corners = corners;
  st.alpha = alpha;
  // kNoKey when the key was not passed, so the value in that slot is never taken as a colour to
  // protect.
  st.key = argCount >= kRoundRectKeyArg ? colour16(key) : kNoKey;
  st.fill2 = colour16(colour2);
  st.gradient = gradType;
  // RoundRect skips the fill or the border when it equals this colour.
  st.absent = c.draw.transparent;
  RoundRect(DrawTarget(c), px(c, x), py(c, y), w, h, st);
  return 1;
}

int DrawEllipseBuiltin(AppContext& c, int cx, int cy, int rx, int ry, int border, int fill, int start, int end,
                       int thickness, int flags, int key, int alpha, int argCount) {
  EllipseStyle st;
  st.border = colour16(border);
  st.fill = colour16(fill);
  st.start = start;
  st.end = end;
  st.thickness = thickness;
  st.alpha = alpha;
  st.key = argCount >= kEllipseKeyArg ? colour16(key) : kNoKey;
  st.pie = (flags & kEllipsePie) != 0;
  st.inside = (flags & kEllipseFill) != 0;
  Ellipse(DrawTarget(c), px(c, cx), py(c, cy), rx, ry, st);
  return 1;
}

int PaintBuiltin(AppContext& c, int, int, int, int) {
  // While paintBlocked is set, nothing is presented and 0 tells the script so.
  if (c.draw.paintBlocked) return 0;
  PresentSurface(c);
  return 1;
}

int UpdateBuiltin(AppContext& c) {
  if (c.draw.paintBlocked) return 0;
  // The form page is redrawn into the surface first, so controls cover any free drawing before the
  // frame is shown.
  forms::PaintPage(c);
  PresentSurface(c);
  return 1;
}

int SetAutoPaintBuiltin(AppContext& c, int on) {
  int previous = c.draw.autoPaint ? 1 : 0;
  c.draw.autoPaint = on != 0;
  return previous;
}

int SetFormResBuiltin(AppContext& c, int width, int height) {
  // A side out of range falls back to the display's current size, not to a clamp.
  if (width < kMinFormRes || width > kMaxFormRes) width = c.display.width;
  if (height < kMinFormRes || height > kMaxFormRes) height = c.display.height;
  // & ~1 clears the low bit, so 321 becomes 320.
  return CreateSurface(c, width & ~1, height & ~1) ? 1 : 0;
}

int SetScrlValBuiltin(AppContext& c, int x, int y) {
  // No range check here; px and py wrap any value.
  c.draw.scrollX = x;
  c.draw.scrollY = y;
  return 1;
}

int GetXResBuiltin(AppContext& c, int which) { return which == 0 ? c.display.width : c.display.screenWidth; }
int GetYResBuiltin(AppContext& c, int which) { return which == 0 ? c.display.height : c.display.screenHeight; }

int ClsBuiltin(AppContext& c) {
  Surface s = DrawTarget(c);
  // The whole target is filled from (0, 0), ignoring the page scroll. White is packed for the
  // surface's bit layout, and alpha 0 writes it opaque.
  Fill(s, 0, 0, s.width, s.height, PackRgb(Packing(s.bits), 255, 255, 255), 0);
  return 1;
}

} // namespace yorv::gfx
