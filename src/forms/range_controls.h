// SLIDER and SPIN: controls that keep a number (RangeState::position) within Min..Max. A slider
// takes the value from where it is tapped or dragged, a spin steps it by Snap (or a tenth of the
// range) from taps and keys; a changed value runs the Change handling (Handler onchange, else
// "<name>_Change").
#pragma once
#include "forms/form_object.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// The slider's thumb along its length: a tenth of it, within these.
constexpr int kThumbMin = 5, kThumbMax = 12;
constexpr int kSpinPageSteps = 5; // Page Up and Page Down step this many times

// The value a slider takes for a pen at `offset` pixels along it (from its left or top edge):
// Min + (offset - thumb / 2) / (length - thumb) x (Max - Min), cut to a multiple of Snap (toward
// zero) when Snap is above 0, then kept within Min..Max.
double SliderValueAt(const FormObject& o, int64_t offset);
// The thumb's length for a slider `length` pixels long.
int ThumbLength(int length);

// A tap at client point (x, y) on slider or spin n (after the focus change): the new value, and
// Change when it changed. A disabled slider ignores it. HandlerResult bits.
int SliderTap(AppContext& c, int n, int x, int y);
int SpinTap(AppContext& c, int n, int x, int y);
// The held pen drags slider n's thumb.
bool SliderDrag(AppContext& c, int n, int x, int y);
// Keys on a focused spin: 21 and 23 one step up, 20 and 24 one down, 16 and 17 five up and down.
int SpinKey(AppContext& c, int n, int code);

} // namespace yorv::forms
