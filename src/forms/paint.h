// The page painter's shared parts: the canvas a control paints on, its place on the surface, the
// look (normal or focused colours) it paints in, the box and text helpers, and the paint function
// of each control family. The page itself (background, controls in order, free text, scroll bar):
// paint_page.cpp; the families: paint_text_fields.cpp, paint_buttons.cpp, paint_shapes.cpp,
// paint_plain.cpp.
#pragma once
#include <cstdint>
#include <string_view>

#include "forms/form_object.h"
#include "gfx/surface.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// Style bits of a control as the painter reads them.
enum ControlStyle : int32_t {
  kStyleCharMask = 0x0F, // the text's character style (gfx::TextStyle: inverse, underline, dotted, bold)
  kStyleCentre = 0x10,   // text centred in the box
  kStyleBoxRight = 0x20, // CHECK, RADIO: the box at the right end
  kStyleRight = 0x40,    // text against the right edge
};

constexpr int kTextInset = 2;    // pixels between a box's edge and its text
constexpr int kDropButtonWidth = 13; // LIST and COMBO: the drop button right of the box
constexpr int kCaretWidth = 1;

// What every control paints on: the context for fonts and styles (read only), and the page
// surface, clipped to the client area.
struct Canvas {
  const AppContext& c;
  gfx::Surface s;
};

// Where one object is painted and in which state.
struct Place {
  int x = 0, y = 0, w = 0, h = 0; // surface pixels
  bool focused = false;           // the page's focused object: painted in its selected look
  bool pressed = false;           // a button held down by the pen
};

// The colours an object paints in; kNoColour fields are not painted.
struct Look {
  int32_t fg = kNoColour, bg = kNoColour, brdr = kNoColour;
  int32_t grad = kNoColour, gradDir = 0; // gradient from bg to grad (gfx::GradientType)
};

using PaintFn = void (*)(const Canvas& cv, const FormObject& o, const Place& p);

inline bool HasColour(int32_t colour) { return colour >= 0 && colour <= 0xFFFF; }

// An integer property of the object's kind, `fallback` when the kind has none; a colour property
// when it is set, else `fallback`.
int32_t IntOr(const FormObject& o, std::string_view name, int32_t fallback = 0);
int32_t ColourOr(const FormObject& o, std::string_view name, int32_t fallback);

// The normal look, or the Sel* look when focused.
Look LookOf(const FormObject& o, bool focused);
// The box's background (plain or gradient) and one-pixel border, rounded when the object has a
// Radius (Corner picks the corners, 0 all).
void PaintBox(const gfx::Surface& s, const FormObject& o, const Place& p, const Look& l);
// The same for any rectangle (a grid cell, a pop-up row) with its own radius and corners.
void PaintShape(const gfx::Surface& s, const Place& p, const Look& l, int32_t radius, int32_t corners);
// Raised edges `thickness` (1..4) pixels wide just inside the place: light on top and left, dark on
// bottom and right (swap them for a pressed look).
void PaintBevel(const gfx::Surface& s, const Place& p, uint16_t light, uint16_t dark, int thickness);
// Where a line `width` pixels wide starts in [lo, hi) under the style's alignment bits; never left
// of lo.
int AlignedX(int32_t style, int lo, int hi, int width);
// One line of text inside the place, vertically centred, aligned and styled by `style`
// (ControlStyle bits), clipped to the box less its insets.
void PaintBoxText(const Canvas& cv, const FormObject& o, const Place& p, std::string_view text, int32_t colour,
                  int32_t style);

// --- The page painter's steps (paint_page.cpp), in the order PaintPage (paint_order.cpp) runs them ---
void PaintBackground(const Canvas& cv);
// Object number `index` is painted: not hidden, of a class that draws, and inside the client area.
bool ObjectShows(const Canvas& cv, int index);
void PaintObjectAt(const Canvas& cv, int index); // when it shows
void PaintRuns(const Canvas& cv);        // the free text
void PaintScrollBar(const Canvas& cv);   // the bars, when the page is taller or wider than the client area
struct ScrollBar;
void PaintScrollBarOf(const gfx::Surface& s, const ScrollBar& b); // one bar: arrows, track and thumb
void PaintErrorScreen(const Canvas& cv); // a page that failed to parse, instead of all of these

// --- The families (one function per class) ---
void PaintTextField(const Canvas& cv, const FormObject& o, const Place& p); // TEXT PASSWORD DATE CALC READONLY POPUP
void PaintMultiline(const Canvas& cv, const FormObject& o, const Place& p);
void PaintSignature(const Canvas& cv, const FormObject& o, const Place& p);
void PaintLabel(const Canvas& cv, const FormObject& o, const Place& p);
void PaintCheck(const Canvas& cv, const FormObject& o, const Place& p);
void PaintRadio(const Canvas& cv, const FormObject& o, const Place& p);
void PaintLink(const Canvas& cv, const FormObject& o, const Place& p);
void PaintButton(const Canvas& cv, const FormObject& o, const Place& p); // BUTTON SUBMIT CANCEL
void PaintRule(const Canvas& cv, const FormObject& o, const Place& p);   // HR
void PaintPoly(const Canvas& cv, const FormObject& o, const Place& p);
void PaintTitle(const Canvas& cv, const FormObject& o, const Place& p);
void PaintPlain(const Canvas& cv, const FormObject& o, const Place& p);  // classes drawn by later work
void PaintFrame(const Canvas& cv, const FormObject& o, const Place& p);  // FRAME: border, tab strip, close box
void PaintFullList(const Canvas& cv, const FormObject& o, const Place& p); // FULLLIST: its rows
void PaintListBox(const Canvas& cv, const FormObject& o, const Place& p);  // LIST, COMBO: a line and the drop button
// One item of a list (FULLLIST row, pop-up row, the LIST's line) in [x, right) x [y, y + h): its
// picture when the list has pictures, then its label in `ink`.
void PaintListItem(const Canvas& cv, const FormObject& o, const ListItem& it, int x, int right, int y, int h,
                   int32_t ink);
void PaintGrid(const Canvas& cv, const FormObject& o, const Place& p);     // EGRID: header and cells
void PaintTree(const Canvas& cv, const FormObject& o, const Place& p);
void PaintSlider(const Canvas& cv, const FormObject& o, const Place& p);
void PaintSpin(const Canvas& cv, const FormObject& o, const Place& p);

} // namespace yorv::forms
