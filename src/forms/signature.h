// The signature pad pop-up of a SIGNATURE field, which captures pen strokes, and the strokes drawn
// back into the field. The text they are kept in: signature_text.h.
#pragma once
#include <cstddef>

#include "forms/popup_state.h"
#include "forms/signature_text.h"
#include "gfx/surface.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr size_t kSignPointsMax = 4000; // points the pad takes, all strokes together

// The pad: its size, and the part of it that takes the strokes.
BoxRect SignaturePadSize(AppContext& c);
BoxRect SignatureArea(AppContext& c, const BoxRect& box);

// Keys: Enter chooses, Cancel leaves, Backspace or c clears. The pen draws in the area; a tap on
// a button clears, chooses or leaves; outside the pad it leaves.
PopupAnswer SignatureKey(SignatureState& st, int code);
PopupAnswer SignaturePenDown(AppContext& c, SignatureState& st, const BoxRect& box, int x, int y);
void SignaturePenMove(AppContext& c, SignatureState& st, const BoxRect& box, int x, int y);
void SignaturePenUp(SignatureState& st);

void PaintSignaturePad(AppContext& c, const gfx::Surface& s, const SignatureState& st, const BoxRect& box);
// The strokes of sig scaled into r.
void PaintStrokes(const gfx::Surface& s, const Signature& sig, const BoxRect& r, uint16_t colour);

} // namespace yorv::forms
