// Icon files, the per-slot icon tables and the compiled-in default icons.
#include "gfx/icons.h"

#include <array>
#include <cctype>
#include <string>

#include "bundle/search.h"
#include "gfx/fonts.h"
#include "gfx/image.h"
#include "gfx/surface.h"
#include "host/context.h"

namespace yorv::gfx {

namespace {

// Three little-endian u16 values precede the pixels or the encoded image, so encoded data starts
// at byte 6.
constexpr int kIconHeader = 6;       // width, height, flags
constexpr int kDefaultIconSide = 8;

// Default icons as pictures: '.' transparent, '#' black, 'o' grey, '-' light grey, 'w' white,
// 'r' red, 'g' green, 'b' blue, 'y' yellow.
struct IconArt {
  // Index into the icon table. The list below holds one entry for each code IsIconCode accepts,
  // 2..9 and 14..31.
  int code;
  const char* rows[kDefaultIconSide];
};
// Each row must hold at least eight characters, since makeDefaults reads exactly eight from every
// row.
constexpr IconArt kArt[] = {
    {2, {"########", "#wwwwww#", "#wwwwww#", "#wwwwww#", "#wwwwww#", "#wwwwww#", "#wwwwww#", "########"}}, // box
    {3, {"########", "#wwwww##", "#wwww##w", "##ww##w#", "#w###ww#", "#ww#www#", "#wwwwww#", "########"}}, // ticked box
    {4, {"..####..", ".#wwww#.", "#wwwwww#", "#wwwwww#", "#wwwwww#", "#wwwwww#", ".#wwww#.", "..####.."}}, // radio
    {5, {"..####..", ".#wwww#.", "#ww##ww#", "#w####w#", "#w####w#", "#ww##ww#", ".#wwww#.", "..####.."}}, // radio on
    {6, {"........", "....#...", "....##..", "#######.", "########", "#######.", "....##..", "....#..."}}, // right
    {7, {"........", "...#....", "..##....", ".#######", "########", ".#######", "..##....", "...#...."}}, // left
    {8, {"...##...", "..####..", ".######.", "########", "...##...", "...##...", "...##...", "...##..."}}, // up
    {9, {"...##...", "...##...", "...##...", "...##...", "########", ".######.", "..####..", "...##..."}}, // down
    {14, {"........", "...##...", "...##...", ".######.", ".######.", "...##...", "...##...", "........"}}, // plus
    {15, {"........", "........", "........", ".######.", ".######.", "........", "........", "........"}}, // minus
    {16, {"........", ".###....", "#yyy####", "#yyyyyy#", "#yyyyyy#", "#yyyyyy#", "########", "........"}}, // folder
    {17, {"#####...", "#www##..", "#wwww##.", "#w###w#.", "#wwwww#.", "#w###w#.", "#wwwww#.", "#######."}}, // page
    {18, {"...#....", "...#....", "..###...", "#######.", ".#####..", "..###...", ".##.##..", "#.....#."}}, // star
    {19, {"........", ".......g", "......gg", "g....gg.", "gg..gg..", ".gggg...", "..gg....", "........"}}, // tick
    {20, {"........", ".r....r.", "..r..r..", "...rr...", "...rr...", "..r..r..", ".r....r.", "........"}}, // cross
    {21, {"........", "........", "..####..", ".######.", ".######.", "..####..", "........", "........"}}, // bullet
    {22, {".#......", ".##.....", ".###....", ".####...", ".####...", ".###....", ".##.....", ".#......"}}, // play
    {23, {"........", "........", "########", ".######.", "..####..", "...##...", "........", "........"}}, // open
    {24, {"........", "........", "...##...", "..####..", ".######.", "########", "........", "........"}}, // closed
    {25, {"..####..", ".#....#.", ".#....#.", "########", "#oooooo#", "#ooo#oo#", "#oooooo#", "########"}}, // lock
    {26, {"..####..", ".#wwww#.", "#www#ww#", "#www#ww#", "#www###.", "#wwwwww#", ".#wwww#.", "..####.."}}, // clock
    {27, {"........", "########", "##wwww##", "#w#ww#w#", "#ww##ww#", "#wwwwww#", "########", "........"}}, // letter
    {28, {"...##...", "..#yy#..", "..#yy#..", ".#yyyy#.", ".#y##y#.", "#yyyyyy#", "#yyy#yy#", "########"}}, // warning
    {29, {"..####..", ".#bbbb#.", "#bbwwbb#", "#bbbbbb#", "#bbwwbb#", "#bbwwbb#", ".#bwwb#.", "..####.."}}, // info
    {30, {"..####..", ".#wwww#.", "#ww##ww#", "#wwww#w#", "#www#ww#", "#wwwwww#", ".#w#ww#.", "..####.."}}, // question
    {31, {"........", ".######.", ".#----#.", ".#----#.", ".#----#.", ".#----#.", ".######.", "........"}}, // frame
};

// Characters map to fixed RGB values packed for the depth. Any character not listed, such as '.',
// becomes kIconTransparent.
uint16_t artColour(char ch, int bits) {
  const PixelPacking& p = Packing(bits);
  switch (ch) {
    case '#': return PackRgb(p, 0, 0, 0);
    case 'o': return PackRgb(p, 128, 128, 128);
    case '-': return PackRgb(p, 192, 192, 192);
    // Clearing bit 0 changes only the lowest blue bit, so white never equals the transparent value
    // 0xFFFF in either packing.
    case 'w': return PackRgb(p, 255, 255, 255) & 0xFFFE; // white, kept apart from transparent
    case 'r': return PackRgb(p, 224, 0, 0);
    case 'g': return PackRgb(p, 0, 160, 0);
    case 'b': return PackRgb(p, 0, 64, 200);
    case 'y': return PackRgb(p, 255, 216, 0);
    default: return kIconTransparent;
  }
}

using IconSet = std::array<Icon, kIconCodes>;

// Table entries without art keep width 0 and no pixels. Each drawn icon gets 64 pixels appended
// row by row, top to bottom.
IconSet makeDefaults(int bits) {
  IconSet set;
  for (const IconArt& a : kArt) {
    Icon& icon = set[(size_t)a.code];
    icon.width = icon.height = kDefaultIconSide;
    for (const char* row : a.rows)
      for (int x = 0; x < kDefaultIconSide; ++x) icon.pixels.push_back(artColour(row[x], bits));
  }
  return set;
}

bool validSlot(int slot) { return slot >= 0 && slot < kFontSlots; }

// Little-endian. The caller must keep at + 1 inside the span.
uint32_t u16At(std::span<const uint8_t> b, size_t at) { return (uint32_t)b[at] | (uint32_t)b[at + 1] << 8; }

// An encoded icon image (BMP, PNG or JPEG) that must decode to the header's size. Transparent
// pixels (opacity below half) become 0xFFFF; an opaque pixel of that value is moved off it.
bool decodeIcon(std::span<const uint8_t> encoded, Icon& icon) {
  Image img;
  std::string error;
  // The header's width and height must match the decoded image exactly, otherwise the icon is
  // rejected.
  if (!DecodeImage(encoded, img, error) || img.width != icon.width || img.height != icon.height) return false;
  // Pixels are converted for the depth setting current at load time, not for the bits later passed
  // to IconFor.
  const int bits = DepthSetting();
  icon.pixels.resize(img.pixels.size());
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    uint16_t p = FromRgb565(img.pixels[i], bits);
    // An opaque pixel equal to 0xFFFF loses its lowest bit so it is not read as transparent.
    // Opacity below 128 then overrides it with transparent, and images without opacity stay fully
    // opaque.
    if (p == kIconTransparent) p = kIconTransparent & 0xFFFE;
    icon.pixels[i] = !img.alpha.empty() && img.alpha[i] < 128 ? kIconTransparent : p;
  }
  return true;
}

// "CIC" slot digit, two code digits, ".bin" (any case); false for other names.
bool parseIconName(std::string_view name, int& slot, int& code) {
  // Positions 3..5 must be digits, so slot is one digit 0..9 and code is 00..99; for example
  // "cic315.BIN" gives slot 3 and code 15. Range checks on both are left to LoadIconBytes.
  if (name.size() != kIconNameLength) return false;
  auto lower = [](char ch) { return (char)std::tolower((unsigned char)ch); };
  if (lower(name[0]) != 'c' || lower(name[1]) != 'i' || lower(name[2]) != 'c') return false;
  if (name[6] != '.' || lower(name[7]) != 'b' || lower(name[8]) != 'i' || lower(name[9]) != 'n') return false;
  for (size_t i = 3; i < 6; ++i)
    if (!std::isdigit((unsigned char)name[i])) return false;
  slot = name[3] - '0';
  code = (name[4] - '0') * 10 + (name[5] - '0');
  return true;
}

} // namespace

bool IsIconCode(int code) { return (code >= 2 && code <= 9) || (code >= 14 && code <= 31); }

const Icon* DefaultIcon(int code, int bits) {
  if (!IsIconCode(code)) return nullptr;
  // Both sets are built once, on the first call, as function-local statics. Any depth other than
  // 15 gets the 16-bit set.
  static const IconSet k16 = makeDefaults(16);
  static const IconSet k15 = makeDefaults(15);
  const Icon& icon = (bits == 15 ? k15 : k16)[(size_t)code];
  // Width 0 marks a table entry with no art.
  return icon.width > 0 ? &icon : nullptr;
}

const Icon* IconFor(const AppContext& c, int slot, int code, int bits) {
  if (!IsIconCode(code)) return nullptr;
  // A slot's loaded icon takes precedence. A slot out of range, or one without an icon for this
  // code, falls back to the default. Checking the code first keeps the index below kIconCodes.
  if (validSlot(slot))
    if (const auto& own = c.fonts.icons[(size_t)slot][(size_t)code]) return own.get();
  return DefaultIcon(code, bits);
}

int LoadIconBytes(AppContext& c, std::span<const uint8_t> bytes, int slot, int code) {
  // The 100-byte minimum also guarantees that the six header bytes exist before u16At reads them.
  if (bytes.size() < kMinIconFile || !validSlot(slot) || !IsIconCode(code)) return 0;
  uint32_t w = u16At(bytes, 0), h = u16At(bytes, 2), flags = u16At(bytes, 4);
  auto icon = std::make_unique<Icon>();
  icon->width = (int)w;
  icon->height = (int)h;
  icon->flags = (int)flags;
  if (flags & kIconEncoded) {
    // A decoding failure, like every other early return here, leaves any icon already stored for
    // this slot and code in place.
    if (!decodeIcon(bytes.subspan(kIconHeader), *icon)) return 0;
  } else {
    // Raw pixels need 2 bytes each after the header. An 8 x 8 icon needs 6 + 128 = 134 bytes, and
    // trailing bytes are ignored.
    if (w == 0 || h == 0 || (bytes.size() - kIconHeader) / 2 < (size_t)w * h) return 0;
    icon->pixels.resize((size_t)w * h);
    for (size_t i = 0; i < icon->pixels.size(); ++i) icon->pixels[i] = (uint16_t)u16At(bytes, kIconHeader + 2 * i);
  }
  // Replaces any earlier icon for this slot and code only once the new one is complete.
  c.fonts.icons[(size_t)slot][(size_t)code] = std::move(icon);
  return 1;
}

int LoadIcon(AppContext& c, std::string_view name, int slot, int code) {
  std::string data;
  // Returns 0 without touching the icon tables when the file cannot be read.
  if (!ReadFontResource(c, name, data)) return 0;
  return LoadIconBytes(c, std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()), slot, code);
}

int LoadBundleIcons(AppContext& c) {
  // Without an open bundle there is nothing to search, and 0 is returned.
  if (!c.bundle.open) return 0;
  std::vector<std::string> names; // collected first: loading must not disturb the search
  std::string name;
  for (int more = bundle::BundleFindFirst(c.bundle, "CIC*.bin", name); more; more = bundle::BundleFindNext(c.bundle, name))
    names.push_back(name);
  int loaded = 0;
  for (const std::string& n : names) {
    int slot, code;
    // Names the pattern matches but that lack the exact ten-character form are skipped. Slot and
    // code ranges are still checked by LoadIconBytes, so the count covers only icons actually
    // stored.
    if (parseIconName(n, slot, code)) loaded += LoadIcon(c, n, slot, code);
  }
  return loaded;
}

} // namespace yorv::gfx
