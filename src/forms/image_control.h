// The IMAGE control: loading the picture its SRC names (a bundle file, a device file, a cached
// copy of a URL), scaling on load and the colour adjustments, and painting it. Its tap and Enter
// run its Click handler like a button's (events.cpp); the hit box follows DestW and DestH.
#pragma once
#include <string>

#include "forms/form_object.h"
#include "gfx/image.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

struct Canvas;
struct Place;

constexpr int kImageMaxAdjust = 255; // ROFF, GOFF, BOFF: -255..255 added to the 8-bit channel

// What an IMAGE shows: its picture as loaded and adjusted, or why the load failed.
struct ImagePicture {
  gfx::Image picture; // empty when nothing is loaded
  std::string error;  // empty after a success
};
// The picture of an IMAGE object; null before its first load.
const ImagePicture* PictureOf(const FormObject& o);

// Loads the picture of an IMAGE from its SRC: "!name" from the bundle, "@path" from the device
// (a name ending ".sig" is a stored signature, drawn at the signature pad's size less 8 by 40), a
// URL from its CacheFile when that exists (fetching needs the HTTP client: until then the load
// fails with a message), any other name from the bundle, then the host. W and H become the
// picture's size (divided by ScaleDown when 2 or more). A failure leaves an empty picture, the
// reason in its error and the log. Returns 1 when a picture was loaded.
int LoadImageControl(AppContext& c, FormObject& o);

// The colour adjustments of an IMAGE on RGB565 pixels: per channel v * SCALE / 100 + OFF (SCALE 0
// means 100), then HUE turns the hue by degrees and SAT changes the saturation by percent (-100
// grey, 0 unchanged, 100 twice as strong).
struct ColourAdjust {
  int off[3] = {0, 0, 0};
  int scale[3] = {0, 0, 0};
  int hue = 0, sat = 0;
  bool any() const;
};
void AdjustColours(gfx::Image& img, const ColourAdjust& a);
void PaintImage(const Canvas& cv, const FormObject& o, const Place& p);

} // namespace yorv::forms
