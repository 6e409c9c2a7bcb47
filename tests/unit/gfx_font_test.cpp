// Font files and slots: the reader's acceptance and failure rules, the compiled-in fonts, slot
// selection and metrics, loadfont and the loading done when an application opens (from the
// bundle or the program's folder, never the working folder), icon files.
#include <gtest/gtest.h>
#include <unistd.h>

#include "bundle/bundle_file.h"
#include "bundle/container.h"
#include "gfx/font_builtin.h"
#include "gfx/font_file.h"
#include "gfx/fonts.h"
#include "gfx/icons.h"
#include "gfx_font_builder.h"
#include "host/app.h"
#include "platform/file.h"
#include "test_support.h"

namespace yorv::gfx {
namespace {

using test::FontImage;

// Builds a three-row YFNT image with nominal width 7: 'A' (left 1, width 3, right 1) and U+263A
// (width 2). When the flags include kTrailerFlags, a 0xBEEF word follows the records. The default
// flags 1 make the reader set ownControlGlyphs, and flags 0 leave it clear.
FontImage twoGlyphs(int flags = 1) {
  FontImage f("YFNT", 2, flags, 7, 3);
  f.bits('A', 1, 3, 1, {"#.#", ".#.", "#.#"});
  f.bits(0x263A, 0, 2, 0, {"##", "..", "##"});
  if (flags & kTrailerFlags) f.u16(0xBEEF);
  return f;
}

// Gives null when the slot holds no glyph for the code, so tests can check presence with a plain
// truth test.
const Glyph* glyph(const FontSlot& f, int code) { return FindGlyph(f, code).glyph; }

TEST(GfxFontFile, ReadsHeaderGlyphsAndTrailer) {
  FontSlot f;
  FontFileInfo fi;
  EXPECT_EQ(ReadFontFile(f, twoGlyphs().bytes, &fi), 1);
  EXPECT_EQ(f.kind, kFontBits);
  EXPECT_EQ(f.nominalWidth, 7);
  EXPECT_EQ(f.rows, 3);
  EXPECT_TRUE(f.ownControlGlyphs);
  EXPECT_EQ(fi.glyphsRead, 2);
  const Glyph* a = glyph(f, 'A');
  ASSERT_TRUE(a);
  EXPECT_EQ(a->left, 1);
  EXPECT_EQ(a->right, 1);
  // The middle row ".#." sets only the second bit from the top: 0x80000000 >> 1 = 0x40000000.
  EXPECT_EQ(a->bits[1], 0x40000000u);
  EXPECT_TRUE(glyph(f, 0x263A)); // second page
  EXPECT_FALSE(glyph(f, 'B'));

  FontSlot g;
  EXPECT_EQ(ReadFontFile(g, twoGlyphs(0).bytes), 1);
  EXPECT_FALSE(g.ownControlGlyphs);
}

TEST(GfxFontFile, RefusedMagicsLeaveTheSlotAndShortReadsKeepWhatWasRead) {
  for (const char* magic : {"YFNL", "YFNX", "yfnt"}) {
    FontImage img(magic, 0, 0, 8, 8);
    FontSlot f;
    InstallBuiltinFont(f, 3);
    EXPECT_EQ(ReadFontFile(f, img.bytes), 0);
    EXPECT_EQ(f.kind, kFontBuiltin) << magic;
  }
  FontImage full = twoGlyphs();
  // Each prefix of a valid image must fail. The first glyph becomes readable at 29 bytes: a
  // 10-byte header (4 magic, 2 count, 2 flags, nominal, rows), a 7-byte record (4-byte code, left,
  // width, right) and three 4-byte row words.
  for (size_t len = 0; len < full.bytes.size(); ++len) {
    FontSlot f;
    InstallBuiltinFont(f, 3);
    std::vector<uint8_t> cut(full.bytes.begin(), full.bytes.begin() + (long)len);
    EXPECT_EQ(ReadFontFile(f, cut), 0) << len;
    EXPECT_EQ(f.kind == kFontBuiltin, len < 4) << len;                   // cleared once the magic is in
    EXPECT_EQ(glyph(f, 'A') != nullptr, len >= 10 + 7 + 12) << len;     // the first record stays
  }
  // A count beyond the records, a run length past the end, huge widths: refused, no overrun.
  FontImage more("YFNT", 500, 0, 8, 255);
  // With no art the builder still writes 255 zero row words, so the image ends after one record
  // while its header promises 500.
  more.bits('x', 0, 255, 0, {});
  FontImage runs("YFNS", 1, 0, 8, 4);
  // A YFNS record whose run-byte count claims nearly 4 GiB, with no run bytes after it.
  runs.record('x', 0, 4, 0);
  runs.u32(0xFFFFFFF0);
  for (auto* img : {&more, &runs}) {
    FontSlot f;
    EXPECT_EQ(ReadFontFile(f, img->bytes), 0);
  }
}

// The third record reuses code 'a', so its width 1 and right bearing 3 replace the first record's
// values.
TEST(GfxFontFile, LaterRecordsReplaceAndWideCodesAreSkipped) {
  FontImage img("YFNS", 3, 0, 8, 2);
  img.runs('a', 0, 2, 0, {4, 0});
  img.runs(0x10000, 0, 2, 0, {4, 255}); // not UCS-2: consumed, not stored
  img.runs('a', 0, 1, 3, {2, 128});
  FontSlot f;
  ASSERT_EQ(ReadFontFile(f, img.bytes), 1);
  EXPECT_EQ(glyph(f, 'a')->width, 1);
  EXPECT_EQ(glyph(f, 'a')->right, 3);
  // 0x10000 cut to 16 bits would be code 0, so a null here shows that the wide record was not
  // stored under a truncated code.
  EXPECT_EQ(glyph(f, 0), nullptr);
}

// Each font test gets a 64 x 32 surface. load hands an image straight to LoadFontBytes for one
// slot.
class GfxFonts : public yorv::test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    ASSERT_TRUE(CreateSurface(*c, 64, 32));
  }
  int load(const FontImage& img, int slot) { return LoadFontBytes(*c, img.bytes, slot); }
};

TEST_F(GfxFonts, CompiledInFontsAndSelection) {
  struct Row {
    int slot, nominal, rows;
  };
  for (Row r : {Row{3, 8, 14}, Row{4, 8, 12}, Row{5, 6, 10}}) {
    const FontSlot& f = c->fonts.slots[(size_t)r.slot];
    EXPECT_EQ(f.kind, kFontBuiltin);
    EXPECT_EQ(f.nominalWidth, r.nominal);
    EXPECT_EQ(f.rows, r.rows);
    EXPECT_EQ(CharAdvance(*c, 'W', 0, r.slot), r.nominal);
    EXPECT_EQ(CharAdvance(*c, 0x4E00, 0, r.slot), r.nominal); // codes >= 256 take the space's entry
  }
  // SelectFont returns the slot that was selected before the call. Selecting slot 5 then copies
  // its rows and its nominal width into the fonts state.
  EXPECT_EQ(SelectFont(*c, 5), 3);
  EXPECT_EQ(c->fonts.rows, 10);
  EXPECT_EQ(c->fonts.advance9, 6);
  EXPECT_EQ(SelectFont(*c, 40), 5); // outside 0..31: ignored
  EXPECT_EQ(c->fonts.selected, 5);
  SelectFont(*c, 7); // empty slot: slot 3
  EXPECT_EQ(c->fonts.selected, 3);
  EXPECT_EQ(c->fonts.rows, 14);

  // Slot 7 has no glyphs, so its line height is taken from the fallback slot, which starts with
  // the 14 rows of slot 3.
  EXPECT_EQ(LineHeight(*c, 7), 14); // empty: the fallback's rows
  SetFallbackFont(*c, 5);
  EXPECT_EQ(LineHeight(*c, 7), 10);
  SetFallbackFont(*c, 32); // ignored
  EXPECT_EQ(c->fonts.fallback, 5);
  SetFallbackFont(*c, 9);
  EXPECT_EQ(LineHeight(*c, 7), kDefaultLineHeight); // neither has glyphs
}

TEST_F(GfxFonts, AdvancesSpacingAndAutoKerning) {
  ASSERT_EQ(load(twoGlyphs(), 8), 1);
  EXPECT_EQ(CharAdvance(*c, 'A', 0, 8), 5);               // 1 + 3 + 1
  EXPECT_EQ(CharAdvance(*c, 'A', kTextBold, 8), 6);
  EXPECT_EQ(CharAdvance(*c, 'Q', 0, 8), kMissingAdvance); // missing glyph
  SetCharSpacing(*c, 8, 2);
  EXPECT_EQ(CharAdvance(*c, 'A', 0, 8), 7);
  EXPECT_EQ(CharAdvance(*c, 'A', 0, 99), CharAdvance(*c, 'A', 0, 0)); // outside 0..31: slot 0
  ClearRightBearings(*c, 8);
  // Clearing the right bearing removes 1 from the 7 above: left 1 + width 3 + right 0 + spacing 2
  // = 6.
  EXPECT_EQ(CharAdvance(*c, 'A', 0, 8), 6);
  ClearRightBearings(*c, 3); // compiled-in: ignored
  // A compiled-in font keeps its nominal width of 8 as the advance.
  EXPECT_EQ(CharAdvance(*c, 'A', 0, 3), 8);
}

TEST_F(GfxFonts, LoadFontSlotsAndShapingNumber) {
  std::string dir = platform::DeviceRoot();
  auto img = twoGlyphs();
  ASSERT_TRUE(platform::WriteFileAtomic(platform::DevicePath("\\myfont.fnt"),
                                        std::string_view((const char*)img.bytes.data(), img.bytes.size())));
  // Slots below 5 are refused, so slot 4 keeps its compiled-in font.
  EXPECT_EQ(LoadFontBuiltin(*c, "\\myfont.fnt", 4, "", -1, {}), 0); // below 5: refused
  EXPECT_EQ(c->fonts.slots[4].kind, kFontBuiltin);
  EXPECT_EQ(LoadFontBuiltin(*c, "\\myfont.fnt", 5, "", -1, {}), 1); // replaces the 6 x 10 font
  EXPECT_EQ(c->fonts.slots[5].kind, kFontBits);
  // When the shaping argument is -1, the stored shaping number is the slot minus 20. An explicit
  // value such as 4 is stored unchanged.
  EXPECT_EQ(c->fonts.slots[5].shapingFont, 5 - 20);
  EXPECT_EQ(LoadFontBuiltin(*c, "", 31, "", 4, img.bytes), 1); // from a memory block
  EXPECT_EQ(c->fonts.slots[31].shapingFont, 4);
  EXPECT_EQ(LoadFontBuiltin(*c, "\\missing.fnt", 6, "", -1, {}), 0);
  EXPECT_EQ(LoadFontBuiltin(*c, "", 32, "", -1, img.bytes), 0);

  EXPECT_EQ(UnloadFontBuiltin(*c, 5), 1);
  EXPECT_FALSE(SlotHasGlyphs(c->fonts.slots[5]));
  // Unloading a compiled-in slot still reports success but leaves its font in place. Slot -1
  // reports failure.
  EXPECT_EQ(UnloadFontBuiltin(*c, 3), 1); // compiled-in: stays
  EXPECT_EQ(c->fonts.slots[3].kind, kFontBuiltin);
  EXPECT_EQ(UnloadFontBuiltin(*c, -1), 0);
}

// An icon file is a 6-byte little-endian header (width, height, flags) followed by width x height
// two-byte pixels, then pad zero bytes. Its size is 6 + 2wh + pad, so 7 x 7 gives 104.
std::vector<uint8_t> iconFile(int w, int h, int flags, size_t pad = 0) {
  std::vector<uint8_t> b = {(uint8_t)w, (uint8_t)(w >> 8), (uint8_t)h, (uint8_t)(h >> 8), (uint8_t)flags,
                            (uint8_t)(flags >> 8)};
  for (int i = 0; i < w * h; ++i) {
    b.push_back(0x1F);
    b.push_back(i == 0 ? 0xFF : 0x00); // pixel 0: 0xFF1F
  }
  b.resize(b.size() + pad, 0);
  return b;
}

TEST_F(GfxFonts, IconFilesAndDefaults) {
  struct Case {
    std::vector<uint8_t> bytes;
    int slot, code, want;
  };
  const Case kCases[] = {
      {iconFile(7, 7, 0), 3, 9, 1},          // 104 bytes
      {iconFile(4, 4, 0, 70), 3, 15, 1},     // 108 bytes: padding after the pixels is fine
      {iconFile(4, 4, 0), 3, 15, 0},         // 38 bytes: under 100, ignored
      {iconFile(100, 100, 0, 0), 3, 10, 0},  // code 10 takes no icon
      {iconFile(7, 7, 0), 32, 9, 0},         // slot outside 0..31
      {iconFile(7, 7, 0x100), 3, 9, 0},      // encoded image
      {[] { auto b = iconFile(7, 7, 0); b[0] = 0xFF; b[1] = 0x7F; return b; }(), 3, 9, 0}, // too wide
      {iconFile(0, 60, 0), 3, 9, 0},
  };
  for (const Case& k : kCases) {
    // Clears both entries the cases write to, so each result reflects only its own call.
    c->fonts.icons[3][9].reset();
    c->fonts.icons[3][15].reset();
    EXPECT_EQ(LoadIconBytes(*c, k.bytes, k.slot, k.code), k.want) << k.bytes.size();
  }
  ASSERT_EQ(LoadIconBytes(*c, iconFile(7, 7, 0), 3, 9), 1);
  const Icon* own = IconFor(*c, 3, 9, 16);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->width, 7);
  EXPECT_EQ(own->pixels[0], 0xFF1F);
  // For codes 0..31, a built-in icon exists exactly for the codes IsIconCode accepts.
  for (int code = 0; code < 32; ++code) EXPECT_EQ(DefaultIcon(code, 16) != nullptr, IsIconCode(code)) << code;
  // Slot 4 has no loaded icon for code 9, so IconFor falls back to the built-in one.
  EXPECT_EQ(IconFor(*c, 4, 9, 16), DefaultIcon(9, 16));
}

TEST_F(GfxFonts, OpeningAnApplicationLoadsBundleFontsAndIcons) {
  std::string path = root + "/app.bdb";
  ASSERT_EQ(bundle::BundleOpen(c->bundle, path, 1, 20, 0), 1);
  auto img = twoGlyphs();
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "f2.fnt", std::string((const char*)img.bytes.data(), img.bytes.size()), 0), 1);
  // This entry's magic is refused, so slot 6 is expected to stay empty after the application
  // opens.
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "f6.fnt", "YFNL junk", 0), 1);
  auto icon = iconFile(7, 7, 0);
  std::string iconText((const char*)icon.data(), icon.size());
  // Names are CIC, a slot digit and a two-digit code: 314 goes to slot 3, code 14. The lowercase
  // name still loads into slot 2, code 21, and code 10 is never given an icon.
  for (const char* name : {"CIC314.bin", "cic221.BIN", "CIC3140.bin", "CIC310.bin", "CICx14.bin"})
    ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, name, iconText, 0), 1);
  bundle::BundleClose(c->bundle);

  ASSERT_EQ(OpenApplication(*c, path, 0), 1);
  EXPECT_EQ(c->fonts.slots[2].kind, kFontBits);
  EXPECT_EQ(c->fonts.slots[6].kind, kFontEmpty);
  EXPECT_EQ(c->fonts.defaultSlot, 2);
  EXPECT_TRUE(c->fonts.icons[3][14]);
  EXPECT_TRUE(c->fonts.icons[2][21]);
  EXPECT_FALSE(c->fonts.icons[3][10]); // code 10 takes no icon
  Shutdown(*c);
}

// A relative font or icon name that the bundle lacks is taken from the program's folder: the
// folder the user started in is never read, whatever it holds.
TEST_F(GfxFonts, FilesOutsideTheBundleComeFromTheProgramFolderNotTheWorkingFolder) {
  std::string path = root + "/app.bdb";
  ASSERT_EQ(bundle::BundleOpen(c->bundle, path, 1, 20, 0), 1); // an application without fonts or icons
  bundle::BundleClose(c->bundle);
  auto img = twoGlyphs();
  std::string font((const char*)img.bytes.data(), img.bytes.size());
  auto icon = iconFile(7, 7, 0);
  // The working folder holds a valid font and icon under the names the application would look for.
  // Neither may be picked up.
  std::string work = yorv::test::MakeTempDir();
  ASSERT_TRUE(platform::WriteFileAtomic(work + "/f1.fnt", font));
  ASSERT_TRUE(platform::WriteFileAtomic(work + "/CIC309.bin", std::string((const char*)icon.data(), icon.size())));
  // The process id keeps the name distinct from other runs that share the program folder.
  const std::string own = "yorv-test-" + std::to_string(::getpid()) + ".fnt";
  ASSERT_TRUE(platform::WriteFileAtomic(platform::ProgramDir() + own, font));
  // The current folder is saved so it can be restored at the end, before later tests run.
  char was[4096];
  ASSERT_TRUE(::getcwd(was, sizeof was));
  ASSERT_EQ(::chdir(work.c_str()), 0);

  EXPECT_EQ(OpenApplication(*c, path, 0), 1);
  // f1.fnt exists only in the working folder, so opening the application must leave slot 1 empty.
  EXPECT_EQ(c->fonts.slots[1].kind, kFontEmpty);
  EXPECT_EQ(LoadFont(*c, "f1.fnt", 8), 0);
  EXPECT_EQ(LoadIcon(*c, "CIC309.bin", 3, 9), 0);
  // The same relative form succeeds for a name that exists in the program folder.
  EXPECT_EQ(LoadFont(*c, own, 8), 1);

  EXPECT_EQ(::chdir(was), 0);
  // The program-folder file would outlive the temporary tree, so it is deleted explicitly.
  platform::FileDelete(platform::ProgramDir() + own);
  yorv::test::RemoveTree(work);
  Shutdown(*c);
}

} // namespace
} // namespace yorv::gfx
