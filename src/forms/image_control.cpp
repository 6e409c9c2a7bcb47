// The IMAGE control's picture: where SRC points, loading and adjusting it, and painting it.
#include "forms/image_control.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "forms/name_index.h"
#include "forms/paint.h"
#include "forms/properties.h"
#include "forms/signature.h"
#include "host/context.h"
#include "host/log.h"
#include "platform/file.h"

namespace yorv::forms {

namespace {

constexpr int kSigInsetW = 8, kSigInsetH = 40; // a stored signature's picture: the pad less these

// The pictures live beside the page's objects, not in their records: the form object header is
// shared by the whole runtime and a decoded picture concerns this file alone. Every IMAGE
// replaces its entry when it loads (objects load when they are made), so an entry found for a
// live object is its own; entries of objects that left the page are dropped at the next load.
std::vector<std::pair<const FormObject*, ImagePicture>>& pictures() {
  static std::vector<std::pair<const FormObject*, ImagePicture>> table;
  return table;
}

ImagePicture& entryFor(const AppContext& c, const FormObject& o) {
  auto& table = pictures();
  std::erase_if(table, [&](const auto& e) {
    if (e.first == &o) return false;
    for (const auto& live : c.page.objects)
      if (live.get() == e.first) return false;
    return true;
  });
  for (auto& e : table)
    if (e.first == &o) return e.second = {}, e.second;
  return table.emplace_back(&o, ImagePicture{}).second;
}

int intProp(const FormObject& o, const char* name) {
  const int32_t* v = IntProperty(o, name);
  return v ? *v : 0;
}

std::string textProp(const FormObject& o, const char* name) {
  const std::string* v = TextProperty(o, name);
  return v ? *v : std::string();
}

// The SRC resolved against the page's own URL when it is relative and the page came from one.
std::string absoluteUrl(const AppContext& c, const std::string& src) {
  const std::string& page = c.page.url;
  if (src.find("://") != std::string::npos || page.find("://") == std::string::npos) return src;
  return page.substr(0, page.rfind('/') + 1) + src;
}

// "!" and "@" name files wherever the page came from.
bool isUrl(const AppContext& c, const std::string& src) {
  if (src.starts_with('!') || src.starts_with('@')) return false;
  return absoluteUrl(c, src).find("://") != std::string::npos;
}

bool endsWithSig(std::string_view name) {
  return name.size() >= 4 && SameName(name.substr(name.size() - 4), ".sig");
}

// A stored signature (a SIGNATURE field's value kept in a file) drawn in black on white into a
// picture of the signature pad's size less 8 by less 40.
bool loadSignature(AppContext& c, std::string_view name, gfx::Image& img, std::string& error) {
  std::string text;
  Signature sig;
  if (!gfx::ReadImageFile(c, name, text, error)) return false;
  if (!DecodeSignature(text, sig)) {
    error = "not a stored signature: " + std::string(name);
    return false;
  }
  const BoxRect pad = SignaturePadSize(c);
  img.width = std::max(pad.w - kSigInsetW, 1);
  img.height = std::max(pad.h - kSigInsetH, 1);
  img.alpha.clear();
  img.pixels.assign((size_t)img.width * img.height, 0xFFFF);
  const gfx::Surface s{img.pixels.data(), img.width, img.height, img.width, img.height, 16};
  PaintStrokes(s, sig, {0, 0, img.width, img.height}, 0x0000);
  return true;
}

// Reads the picture: the cache file of a URL, else the named file.
bool loadPicture(AppContext& c, const FormObject& o, const std::string& src, gfx::Image& img, std::string& error) {
  if (!isUrl(c, src) && endsWithSig(src)) return loadSignature(c, src, img, error);
  if (!isUrl(c, src)) return gfx::LoadImageFile(c, src, img, error);
  const std::string cache = textProp(o, "CacheFile");
  if (!cache.empty() && platform::FileExists(platform::DevicePath(cache)))
    return gfx::LoadImageFile(c, "@" + cache, img, error);
  error = "cannot fetch " + absoluteUrl(c, src) + ": no HTTP client in this build";
  return false;
}

uint8_t clamp8(double v) { return (uint8_t)std::clamp((int)std::lround(v), 0, 255); }

} // namespace

bool ColourAdjust::any() const {
  for (int i = 0; i < 3; ++i)
    if (off[i] || (scale[i] && scale[i] != 100)) return true;
  return hue % 360 != 0 || sat != 0;
}

void AdjustColours(gfx::Image& img, const ColourAdjust& a) {
  if (!a.any()) return;
  // Hue turns about the grey axis (the rotation matrix of RGB space); saturation moves each
  // channel away from or toward the pixel's luma.
  const double t = a.hue * std::numbers::pi / 180, cs = std::cos(t), sn = std::sin(t), k = (1 - cs) / 3, r3 = std::sqrt(1.0 / 3);
  const double m[3][3] = {{cs + k, k - r3 * sn, k + r3 * sn}, {k + r3 * sn, cs + k, k - r3 * sn}, {k - r3 * sn, k + r3 * sn, cs + k}};
  const double s = std::max(0.0, 1 + a.sat / 100.0);
  for (uint16_t& p : img.pixels) {
    double ch[3] = {(p >> 11) * 255.0 / 31, (p >> 5 & 63) * 255.0 / 63, (p & 31) * 255.0 / 31};
    for (int i = 0; i < 3; ++i) ch[i] = ch[i] * (a.scale[i] ? a.scale[i] : 100) / 100 + std::clamp(a.off[i], -kImageMaxAdjust, kImageMaxAdjust);
    double turned[3];
    for (int i = 0; i < 3; ++i) turned[i] = m[i][0] * ch[0] + m[i][1] * ch[1] + m[i][2] * ch[2];
    const double luma = 0.299 * turned[0] + 0.587 * turned[1] + 0.114 * turned[2];
    uint8_t out[3];
    for (int i = 0; i < 3; ++i) out[i] = clamp8(luma + (turned[i] - luma) * s);
    p = (uint16_t)((out[0] >> 3) << 11 | (out[1] >> 2) << 5 | out[2] >> 3);
  }
}

const ImagePicture* PictureOf(const FormObject& o) {
  for (const auto& e : pictures())
    if (e.first == &o) return &e.second;
  return nullptr;
}

int LoadImageControl(AppContext& c, FormObject& o) {
  if (o.kind != kKindImage) return 0;
  ImagePicture* st = &entryFor(c, o);
  const std::string src = textProp(o, "SRC");
  if (src.empty()) return 0;
  gfx::Image img;
  if (!loadPicture(c, o, src, img, st->error)) {
    LogPrintf("IMAGE %s: %s\n", o.Name.c_str(), st->error.c_str());
    return 0;
  }
  const int down = intProp(o, "ScaleDown");
  if (down >= 2) img = gfx::ScaleImage(img, std::max(1, img.width / down), std::max(1, img.height / down));
  o.W = img.width;
  o.H = img.height;
  const int dw = intProp(o, "DestW"), dh = intProp(o, "DestH");
  if (intProp(o, "ScaleOnLoad") && dw > 0 && dh > 0 && (size_t)dw * (size_t)dh <= gfx::kMaxImagePixels)
    img = gfx::ScaleImage(img, dw, dh);
  ColourAdjust adjust;
  const char* offs[3] = {"ROFF", "GOFF", "BOFF"};
  const char* scales[3] = {"RSCALE", "GSCALE", "BSCALE"};
  for (int i = 0; i < 3; ++i) adjust.off[i] = intProp(o, offs[i]), adjust.scale[i] = intProp(o, scales[i]);
  adjust.hue = intProp(o, "HUE");
  adjust.sat = intProp(o, "SAT");
  AdjustColours(img, adjust);
  st->picture = std::move(img);
  return 1;
}

void PaintImage(const Canvas& cv, const FormObject& o, const Place& p) {
  const ImagePicture* st = PictureOf(o);
  if (!st || st->picture.pixels.empty()) return PaintPlain(cv, o, p); // its box, so the page shows where it is
  const gfx::Image& pic = st->picture;
  const int dw = intProp(o, "DestW"), dh = intProp(o, "DestH");
  const int key = std::get<ImageState>(o.state).transparent ? intProp(o, "TransCol") & 0xFFFF : gfx::kNoKey;
  const int alpha = gfx::NormAlpha(intProp(o, "ALPHA"));
  const bool scaled = dw > 0 && dh > 0 && (dw != pic.width || dh != pic.height);
  if (!scaled && alpha == 0) return gfx::DrawImage(cv.s, pic, p.x, p.y, key);
  gfx::DrawImageScaled(cv.s, pic, p.x, p.y, scaled ? dw : pic.width, scaled ? dh : pic.height, key, alpha);
}

} // namespace yorv::forms
