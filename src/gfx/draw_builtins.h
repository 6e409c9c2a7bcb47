// Bodies of the drawing built-ins over already-read arguments: each takes page coordinates,
// subtracts the page origin, applies its argument rules and draws into the drawing target
// (the off-screen target when set, else the page). The call table binds these; text built-ins
// are in text.h, font and icon built-ins in fonts.h and icons.h.
#pragma once

namespace yorv {
struct AppContext;
}

namespace yorv::gfx {

// Bits of the drawellipse flags argument.
enum EllipseFlag : int {
  kEllipseFill = 1 << 0, // fill the inside with the fill colour
  kEllipsePie = 1 << 1,  // join an arc's ends to the centre
};

// setpixel "iik": x, y, colour.
int SetPixelBuiltin(AppContext& c, int x, int y, int colour);
// drawline "iiiiik": pen outside 0..4 becomes 1; pen 0 draws nothing.
int DrawLineBuiltin(AppContext& c, int x1, int y1, int x2, int y2, int pen, int colour);
// drawrect "iiiiiikk": thickness outside 0..4 becomes 1; fill flag 1 fills first.
int DrawRectBuiltin(AppContext& c, int x, int y, int w, int h, int thickness, int fillFlag, int border, int fill);
// fillrect "iiiik kiiii,0,0,0,0,0": colour, then colour 2, gradient type, alpha, key, dither flag.
// argCount is how many arguments the script gave (5..10): the key counts as passed from 9 on.
// Gradient type != 0: dithered gradient when dither == 1, else a gradient with alpha. Type 0:
// keyed fill when alpha > 0 and a key was passed, else a fill.
int FillRectBuiltin(AppContext& c, int x, int y, int w, int h, int colour, int colour2, int type, int alpha,
                    int key, int dither, int argCount);
// roundrect "iiiikkii kikkik,0,0,0,0,0,0": x, y, w, h, border, fill, radius, corner flags, then
// colour 2 and gradient type of the inside, key (from argCount 11 on), a colour accepted and not
// used, alpha, and a colour accepted and not used. A border or fill equal to the transparent colour
// is not drawn.
int RoundRectBuiltin(AppContext& c, int x, int y, int w, int h, int border, int fill, int radius, int corners,
                     int colour2, int gradType, int key, int alpha, int argCount);
// drawellipse "iiiikk iiiiki,0,360,0,0,0,0": centre, radii, border colour, fill colour, then
// start and end angle, thickness (below 1 counts as 1), EllipseFlag bits, key (from argCount 11
// on) and alpha of the fill.
int DrawEllipseBuiltin(AppContext& c, int cx, int cy, int rx, int ry, int border, int fill, int start, int end,
                       int thickness, int flags, int key, int alpha, int argCount);
// paint " iiii,-1,-1,-1,-1": shows the surface (the window takes whole frames, so an area shows
// the whole surface). update: repaints the page and shows it. Both return 0 and do nothing while
// paintBlocked is set, else 1.
int PaintBuiltin(AppContext& c, int x, int y, int w, int h);
int UpdateBuiltin(AppContext& c);
// setautopaint "i": returns the previous setting (0 or 1).
int SetAutoPaintBuiltin(AppContext& c, int on);
// setformres "ii": a side outside 10..2048 keeps its current value; both are rounded down to
// even. Returns 1 when the surface was remade.
int SetFormResBuiltin(AppContext& c, int width, int height);
// setscrlval "ii": the page origin.
int SetScrlValBuiltin(AppContext& c, int x, int y);
// getxres / getyres " i,0": 0 = the surface's size, other values the screen's.
int GetXResBuiltin(AppContext& c, int which);
int GetYResBuiltin(AppContext& c, int which);
// cls: clears the drawing target to white.
int ClsBuiltin(AppContext& c);

} // namespace yorv::gfx
