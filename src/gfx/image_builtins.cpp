// The image array built-ins bound to their keyword rows: each adapter hands the block's arguments,
// in signature order, to its body in sprites.h.
#include "builtins/families.h"

#include <string>

#include "gfx/primitives.h"
#include "gfx/sprites.h"
#include "host/context.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;

// A transparent-colour argument: the colour when the script passed it, else none.
int keyArg(const ParamBlock& p, int k) { return p.Given(k) ? p.Int(k) & 0xFFFF : gfx::kNoKey; }

int32_t animImage(AppContext& c, ParamBlock& p) {
  return gfx::AnimImage(c, p.Val(0), p.Int(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5), p.Int(6), p.Int(7), p.Int(8),
                        keyArg(p, 9), p.Int(10), p.Int(11));
}

int32_t copyImage(AppContext& c, ParamBlock& p) { return gfx::CopyImage(c, p.Val(0), p.Val(1), p.Int(2), p.Int(3)); }
int32_t crashing(AppContext& c, ParamBlock& p) { return gfx::Crashing(c, p.Val(0), p.Val(1), p.Int(2), p.Int(3)); }

int32_t getImage(AppContext& c, ParamBlock& p) {
  return gfx::GetImage(c, p.Val(0), p.Int(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5), p.Int(6), p.Str(7), keyArg(p, 8),
                       p.Int(9));
}

int32_t getImage2(AppContext& c, ParamBlock& p) {
  return gfx::GetImage2(c, p.Val(0), p.Str(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5), p.Int(6), p.Int(7), p.Int(8),
                        p.Int(9), p.Int(10), keyArg(p, 11));
}

// getimagefile a$, file$ [, width, height, brightness, contrast, key, error$, element].
int32_t getImageFile(AppContext& c, ParamBlock& p) {
  std::string error;
  int ok = gfx::GetImageFile(c, p.Val(0), p.Str(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5), keyArg(p, 6), &error,
                             p.Int(8));
  if (p.Given(7) && p.Val(7).type == script::kTypeString && !script::AssignText(c.interp, p.Val(7).text, error)) return 0;
  return ok;
}

int32_t getImageSize(AppContext& c, ParamBlock& p) {
  int w = 0, h = 0;
  int ok = gfx::GetImageSize(c, p.Str(0), w, h);
  script::PutInt(p.Val(1), w);
  script::PutInt(p.Val(2), h);
  return ok;
}

int32_t getPixImage(AppContext&, ParamBlock& p) { return gfx::GetPixImage(p.Val(0), p.Int(1), p.Int(2), p.Int(3)); }

int32_t getScreen(AppContext& c, ParamBlock& p) {
  return gfx::GetScreen(c, p.Val(0), p.Int(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5));
}

int32_t putImage(AppContext& c, ParamBlock& p) {
  gfx::SpriteLook look;
  look.key = keyArg(p, 6);
  return gfx::PutImage(c, p.Val(0), p.Int(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5), look);
}

// putimage2 a$, x, y [, mode (0: draw), paint, element, alpha, key, flips, quarter turns,
// source x, source y, width, height].
int32_t putImage2(AppContext& c, ParamBlock& p) {
  gfx::SpriteLook look;
  look.alpha = gfx::NormAlpha(p.Int(6));
  look.key = keyArg(p, 7);
  look.flip = p.Int(8);
  look.quarterTurns = p.Int(9);
  look.srcX = p.Int(10);
  look.srcY = p.Int(11);
  look.destW = p.Int(12);
  look.destH = p.Int(13);
  return gfx::PutImage(c, p.Val(0), p.Int(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5), look);
}

int32_t putTiles(AppContext& c, ParamBlock& p) {
  return gfx::PutTiles(c, p.Val(0), p.Val(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5), keyArg(p, 6), p.Int(7), p.Int(8));
}

int32_t saveImage(AppContext& c, ParamBlock& p) {
  return gfx::SaveImage(c, p.Val(0), p.Str(1), p.Int(2), p.Int(3), p.Int(4), p.Int(5));
}

int32_t setPixImage(AppContext&, ParamBlock& p) {
  return gfx::SetPixImage(p.Val(0), p.Int(1), p.Int(2), p.Int(3), p.Int(4));
}

// transimage a$, op [, element, dest$, amount, width, height, dest element (0: the same),
// colour pairs, (accepted, not used)].
int32_t transImage(AppContext& c, ParamBlock& p) {
  script::Value& dst = p.Given(3) && p.arg[3].value ? p.Val(3) : p.Val(0);
  const script::Value* pairs = p.Given(8) ? p.arg[8].value : nullptr;
  int de = p.Int(7) > 0 ? p.Int(7) : -1;
  return gfx::TransImage(c, p.Val(0), p.Int(2), dst, de, p.Int(1), p.Int(4), p.Int(5), p.Int(6), pairs);
}

constexpr script::BuiltinBinding kBindings[] = {
    {"animimage", animImage},     {"copyimage", copyImage},   {"crashing", crashing},
    {"getimage", getImage},       {"getimage2", getImage2},   {"getimagefile", getImageFile},
    {"getimagesize", getImageSize}, {"getpiximage", getPixImage}, {"getscreen", getScreen},
    {"putimage", putImage},       {"putimage2", putImage2},   {"puttiles", putTiles},
    {"saveimage", saveImage},     {"setpiximage", setPixImage}, {"transimage", transImage},
};

} // namespace

Bindings ImageBuiltins() { return kBindings; }

} // namespace yorv::builtins
