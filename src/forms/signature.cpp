// The signature pad pop-up and the strokes drawn.
#include "forms/signature.h"

#include <algorithm>

#include "forms/popup_look.h"
#include "gfx/primitives.h"
#include "host/window.h"

namespace yorv::forms {

namespace {

// Upper bounds of the pad's size; SignaturePadSize shrinks it to the screen less a margin on each
// side, and never below 1 pixel.
constexpr int kPadWidth = 232, kPadHeight = 150; // at most, screen permitting
constexpr int kButtons = 3;
constexpr const char* kCaptions[kButtons] = {"Clear", "Ok", "Cancel"};
constexpr const char* kTitle = "Signature";

struct PadLayout {
  BoxRect title, area, buttons[kButtons];
};

// The title spans the whole width at one and a half title-font heights and the buttons sit on the
// bottom margin. The drawing area takes what lies between, at least 1 pixel high, so the clamps in
// addPoint always have a valid range.
PadLayout layoutOf(AppContext& c, const BoxRect& box) {
  const PopupFonts f = PopupFontsOf(c);
  PadLayout l;
  const int titleH = f.titleH * 3 / 2, buttonH = f.buttonH + 6;
  l.title = {box.x, box.y, box.w, titleH};
  const int buttonY = box.y + box.h - kPopupMargin - buttonH;
  l.area = {box.x + kPopupMargin, box.y + titleH + kPopupMargin, box.w - 2 * kPopupMargin,
            std::max(1, buttonY - kPopupMargin - (box.y + titleH + kPopupMargin))};
  // Three equal buttons share the width with four margins. With a 232-wide box and a margin of 4,
  // each button is (232 - 16) / 3 = 72 wide.
  const int buttonW = (box.w - (kButtons + 1) * kPopupMargin) / kButtons;
  for (int i = 0; i < kButtons; ++i)
    l.buttons[i] = {box.x + kPopupMargin + i * (buttonW + kPopupMargin), buttonY, buttonW, buttonH};
  return l;
}

// Recounted on every point, so the cost grows with the signature; it enforces kSignPointsMax over
// all strokes together.
size_t pointCount(const SignatureState& st) {
  size_t n = 0;
  for (const SignStroke& s : st.strokes) n += s.size();
  return n;
}

// Needs an open stroke, which only a pen down in the area makes. Points are clamped into the area,
// so 0 <= x < area.w, which DecodeSignature later requires. A point equal to the previous one is
// dropped. For example, with area.x 10, a pen at x 5 is stored as 0.
void addPoint(SignatureState& st, const BoxRect& area, int x, int y) {
  if (st.strokes.empty() || pointCount(st) >= kSignPointsMax) return;
  const SignPoint p{(int16_t)std::clamp(x - area.x, 0, area.w - 1), (int16_t)std::clamp(y - area.y, 0, area.h - 1)};
  if (st.strokes.back().empty() || !(st.strokes.back().back() == p)) st.strokes.back().push_back(p);
}

} // namespace

// The box is at the origin with the pad's size; where it goes on the screen is left to the caller.
BoxRect SignaturePadSize(AppContext& c) {
  int sw = 0, sh = 0;
  ScreenSize(c, sw, sh);
  return {0, 0, std::clamp(sw - 2 * kPopupMargin, 1, kPadWidth), std::clamp(sh - 2 * kPopupMargin, 1, kPadHeight)};
}

BoxRect SignatureArea(AppContext& c, const BoxRect& box) { return layoutOf(c, box).area; }

PopupAnswer SignatureKey(SignatureState& st, int code) {
  switch (code) {
    case kKeyEnter: return PopupAnswer::kAccept;
    case kKeyEscape: return PopupAnswer::kCancel;
    // Clears every stroke, including one being drawn; later moves then add nothing because
    // addPoint finds no stroke.
    case kKeyBackspace: case 'c': case 'C': st.strokes.clear(); break;
    default: break; // the pad takes every key while it is open
  }
  return PopupAnswer::kOpen;
}

PopupAnswer SignaturePenDown(AppContext& c, SignatureState& st, const BoxRect& box, int x, int y) {
  // A tap anywhere outside the pad closes it without a signature. Taps on the title or between
  // buttons keep it open.
  if (!box.Contains(x, y)) return PopupAnswer::kCancel;
  const PadLayout l = layoutOf(c, box);
  if (l.area.Contains(x, y)) {
    st.drawing = true;
    st.strokes.emplace_back();
    addPoint(st, l.area, x, y);
    return PopupAnswer::kOpen;
  }
  // Clear goes through the key path so both clear the same way.
  if (l.buttons[0].Contains(x, y)) return SignatureKey(st, 'c');
  if (l.buttons[1].Contains(x, y)) return PopupAnswer::kAccept;
  if (l.buttons[2].Contains(x, y)) return PopupAnswer::kCancel;
  return PopupAnswer::kOpen;
}

void SignaturePenMove(AppContext& c, SignatureState& st, const BoxRect& box, int x, int y) {
  // The layout is recomputed each move so the area matches the one painted.
  if (st.drawing) addPoint(st, layoutOf(c, box).area, x, y);
}

void SignaturePenUp(SignatureState& st) {
  st.drawing = false;
  // A stroke started when the point limit was already reached got no point and is removed here.
  if (!st.strokes.empty() && st.strokes.back().empty()) st.strokes.pop_back();
}

void PaintStrokes(const gfx::Surface& s, const Signature& sig, const BoxRect& r, uint16_t colour) {
  // These guards keep the scaling below from dividing by zero.
  if (sig.w <= 0 || sig.h <= 0 || r.w <= 0 || r.h <= 0) return;
  // Integer scaling with a 64-bit product. A point at x 100 of a 200-wide signature lands at r.x +
  // 25 in a 50-wide r.
  auto px = [&](const SignPoint& p) { return r.x + (int)((int64_t)p.x * r.w / sig.w); };
  auto py = [&](const SignPoint& p) { return r.y + (int)((int64_t)p.y * r.h / sig.h); };
  for (const SignStroke& stroke : sig.strokes) {
    // A one-point stroke has no segment, so it is drawn as a single pixel.
    if (stroke.size() == 1) gfx::SetPixel(s, px(stroke[0]), py(stroke[0]), colour);
    for (size_t i = 1; i < stroke.size(); ++i)
      gfx::Line(s, px(stroke[i - 1]), py(stroke[i - 1]), px(stroke[i]), py(stroke[i]), 1, colour);
  }
}

void PaintSignaturePad(AppContext& c, const gfx::Surface& s, const SignatureState& st, const BoxRect& box) {
  const PopupFonts f = PopupFontsOf(c);
  const PadLayout l = layoutOf(c, box);
  const uint16_t ink = BoxColour(c, kStyleBoxText);
  PaintPopupFrame(c, s, box);
  PaintBoxTitle(c, s, l.title, kTitle, f.title);
  gfx::Rect(s, l.area.x, l.area.y, l.area.w - 1, l.area.h - 1, 1, 0, BoxColour(c, kStyleBoxBorder), 0);
  // The strokes are already in area pixels, so giving the signature the area's own size makes the
  // scaling one to one.
  PaintStrokes(s, Signature{l.area.w, l.area.h, st.strokes}, l.area, ink);
  for (int i = 0; i < kButtons; ++i) PaintBoxButton(c, s, l.buttons[i], kCaptions[i], f.button, false);
}

} // namespace yorv::forms
