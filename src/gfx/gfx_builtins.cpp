// Drawing, text, font and icon built-ins bound to their keyword rows: each adapter hands the
// block's arguments, in signature order, to the body.
#include "builtins/families.h"

#include <algorithm>
#include <span>
#include <string>

#include "gfx/draw_builtins.h"
#include "gfx/fonts.h"
#include "gfx/icons.h"
#include "gfx/text.h"
#include "host/context.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;

// Each adapter passes block arguments by position to its body and returns the body's 32-bit result
// to the script. cls takes no arguments and ignores the block.
int32_t cls(AppContext& c, ParamBlock&) { return gfx::ClsBuiltin(c); }

int32_t drawEllipse(AppContext& c, ParamBlock& p) {
  // The body receives the block's count as well as arguments 0..11, unlike drawLine and drawRect,
  // which pass a fixed set.
  return gfx::DrawEllipseBuiltin(c, p.Int(0), p.Int(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5), p.Int(6), p.Int(7),
                                 p.Int(8), p.Int(9), p.Int(10), p.Int(11), p.count);
}

int32_t drawLine(AppContext& c, ParamBlock& p) {
  return gfx::DrawLineBuiltin(c, p.Int(0), p.Int(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5));
}

// Eight integer arguments, passed through in the same order.
int32_t drawRect(AppContext& c, ParamBlock& p) {
  return gfx::DrawRectBuiltin(c, p.Int(0), p.Int(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5), p.Int(6), p.Int(7));
}

int32_t fillRect(AppContext& c, ParamBlock& p) {
  return gfx::FillRectBuiltin(c, p.Int(0), p.Int(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5), p.Int(6), p.Int(7),
                              p.Int(8), p.Int(9), p.count);
}

// The string comes first, followed by four integers.
int32_t getTextHeight(AppContext& c, ParamBlock& p) {
  return gfx::GetTextHeightBuiltin(c, p.Str(0), p.Int(1), p.Int(2), p.Int(3), p.Int(4));
}

int32_t getTextWidth(AppContext& c, ParamBlock& p) { return gfx::GetTextWidthBuiltin(c, p.Str(0), p.Int(1), p.Int(2)); }
int32_t getXRes(AppContext& c, ParamBlock& p) { return gfx::GetXResBuiltin(c, p.Int(0)); }
int32_t getYRes(AppContext& c, ParamBlock& p) { return gfx::GetYResBuiltin(c, p.Int(0)); }

// loadfont name, slot [, shaping name, shaping number, buffer$, length]: a length above 0 reads
// the font from the first bytes of buffer$ (NULs included) instead of the named file.
int32_t loadFont(AppContext& c, ParamBlock& p) {
  std::span<const uint8_t> bytes;
  // Argument 4 is read as text directly. A null text or buffer, or a length of 0 or less, leaves
  // bytes empty, and LoadFontBuiltin then loads the named file.
  const script::Text* buf = p.arg[4].text;
  // The length is clamped to the buffer's capacity, so a length of 5000 with a cap of 4096 hands
  // 4096 bytes to the reader and the span never runs past the buffer.
  if (buf && buf->buf && p.Int(5) > 0)
    bytes = {reinterpret_cast<const uint8_t*>(buf->buf.get()), (size_t)std::min(p.Int(5), buf->cap)};
  // Argument 0 is the file name, 1 the slot, and 2 and 3 the shaping name and number.
  return gfx::LoadFontBuiltin(c, p.Str(0), p.Int(1), p.Str(2), p.Int(3), bytes);
}

int32_t loadIcon(AppContext& c, ParamBlock& p) { return gfx::LoadIcon(c, p.Str(0), p.Int(1), p.Int(2)); }

int32_t paint(AppContext& c, ParamBlock& p) { return gfx::PaintBuiltin(c, p.Int(0), p.Int(1), p.Int(2), p.Int(3)); }

int32_t roundRect(AppContext& c, ParamBlock& p) {
  return gfx::RoundRectBuiltin(c, p.Int(0), p.Int(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5), p.Int(6), p.Int(7),
                               p.Int(8), p.Int(9), p.Int(10), p.Int(12), p.count);
}

int32_t setAutoPaint(AppContext& c, ParamBlock& p) { return gfx::SetAutoPaintBuiltin(c, p.Int(0)); }
int32_t setFormRes(AppContext& c, ParamBlock& p) { return gfx::SetFormResBuiltin(c, p.Int(0), p.Int(1)); }
int32_t setPixel(AppContext& c, ParamBlock& p) { return gfx::SetPixelBuiltin(c, p.Int(0), p.Int(1), p.Int(2)); }
int32_t setScrlVal(AppContext& c, ParamBlock& p) { return gfx::SetScrlValBuiltin(c, p.Int(0), p.Int(1)); }

// Argument 2 is the string; all the others are integers, passed in order.
int32_t textOut(AppContext& c, ParamBlock& p) {
  return gfx::TextOutBuiltin(c, p.Int(0), p.Int(1), p.Str(2), p.Int(3), p.Int(4), p.Int(5), p.Int(6), p.Int(7),
                             p.Int(8), p.Int(9), p.Int(10));
}

// String-valued: the text from the first character that did not fit ("" when all of it was
// drawn), so a caller can continue it on the next line.
int32_t textOutClip(AppContext& c, ParamBlock& p) {
  std::string rest;
  // The body fills rest, and script::SetResult turns it into the built-in's string result.
  gfx::TextOutClipBuiltin(c, p.Int(0), p.Int(1), p.Str(2), p.Int(3), p.Int(4), p.Int(5), p.Int(6), p.Int(7), rest);
  return script::SetResult(c, p, rest);
}

// unloadfont returns 0 only for a slot outside 0..31. Freeing a compiled-in slot still gives 1 and
// leaves its font in place.
int32_t unloadFont(AppContext& c, ParamBlock& p) { return gfx::UnloadFontBuiltin(c, p.Int(0)); }
int32_t update(AppContext& c, ParamBlock&) { return gfx::UpdateBuiltin(c); }

// Keywords are lower case, and each row ties a keyword to its adapter.
constexpr script::BuiltinBinding kBindings[] = {
    {"cls", cls},
    {"drawellipse", drawEllipse},
    {"drawline", drawLine},
    {"drawrect", drawRect},
    {"fillrect", fillRect},
    {"gettextheight", getTextHeight},
    {"gettextwidth", getTextWidth},
    {"getxres", getXRes},
    {"getyres", getYRes},
    {"loadfont", loadFont},
    {"loadicon", loadIcon},
    {"paint", paint},
    {"roundrect", roundRect},
    {"setautopaint", setAutoPaint},
    {"setformres", setFormRes},
    {"setpixel", setPixel},
    {"setscrlval", setScrlVal},
    {"textout", textOut},
    {"textoutclip", textOutClip},
    {"unloadfont", unloadFont},
    {"update", update},
};

} // namespace

// The constant table has static storage, so bindings that refer to it outlive any call.
Bindings DrawBuiltins() { return kBindings; }

} // namespace yorv::builtins
