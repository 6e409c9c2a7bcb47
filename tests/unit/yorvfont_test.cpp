// yorvfont: a BDF font into YFNT and YFNS files read back through the runtime's reader, and the
// info command on good, cut and foreign files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "gfx/font_file.h"
#include "platform/file.h"
#include "test_support.h"

namespace yorv {
namespace {

const std::string kTool = YORV_BIN_DIR "/tools/yorvfont";

// Cell of 8 rows (ascent 6); 'A' is a 4 x 4 block with its top at row 2, 'g' a 2-wide bar that
// reaches into the descent, code 70000 is not UCS-2.
const char kBdf[] = R"(STARTFONT 2.1
FONT -test-tiny
FONTBOUNDINGBOX 6 8 0 -2
STARTPROPERTIES 2
FONT_ASCENT 6
FONT_DESCENT 2
ENDPROPERTIES
CHARS 3
STARTCHAR A
ENCODING 65
DWIDTH 6 0
BBX 4 4 1 0
BITMAP
F0
F0
F0
F0
ENDCHAR
STARTCHAR g
ENCODING 103
DWIDTH 4 0
BBX 2 5 0 -2
BITMAP
C0
C0
C0
C0
C0
ENDCHAR
STARTCHAR wide
ENCODING 70000
DWIDTH 6 0
BBX 1 1 0 0
BITMAP
80
ENDCHAR
ENDFONT
)";

class YorvfontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = test::MakeTempDir();
    ASSERT_TRUE(platform::WriteFileAtomic(dir + "/t.bdf", kBdf));
  }
  void TearDown() override { test::RemoveTree(dir); }
  int run(const std::string& args, std::string* out = nullptr) {
    std::string cmd = kTool + " " + args + " 2>/dev/null";
    return test::RunCommand(cmd, out);
  }
  // Runs the tool; its exit status, standard error in err.
  int runWithErrors(const std::string& args, std::string& err) {
    int status = test::RunCommand(kTool + " " + args + " 2>" + dir + "/err");
    platform::ReadFile(dir + "/err", err);
    return status;
  }
  gfx::FontSlot read(const std::string& file, int& ok) {
    std::string data;
    platform::ReadFile(file, data);
    gfx::FontSlot f;
    ok = gfx::ReadFontFile(f, std::span((const uint8_t*)data.data(), data.size()));
    return f;
  }
  std::string dir;
};

TEST_F(YorvfontTest, OneBitFontKeepsBitsBearingsAndAdvances) {
  ASSERT_EQ(run("yfnt " + dir + "/t.bdf " + dir + "/t.fnt --control"), 0);
  int ok = 0;
  gfx::FontSlot f = read(dir + "/t.fnt", ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(f.rows, 8);
  EXPECT_EQ(f.nominalWidth, 6);
  EXPECT_TRUE(f.ownControlGlyphs);
  const gfx::Glyph* a = gfx::FindGlyph(f, 'A').glyph;
  ASSERT_TRUE(a);
  EXPECT_EQ(a->left, 1);
  EXPECT_EQ(a->width, 4);
  EXPECT_EQ(a->right, 1);
  const uint32_t kWantA[8] = {0, 0, 0xF0000000, 0xF0000000, 0xF0000000, 0xF0000000, 0, 0};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(a->bits[(size_t)r], kWantA[r]) << r;
  const gfx::Glyph* g = gfx::FindGlyph(f, 'g').glyph;
  ASSERT_TRUE(g);
  EXPECT_EQ(g->bits[7], 0xC0000000u); // the descent's last row
  EXPECT_EQ(g->bits[2], 0u);

  std::string info;
  EXPECT_EQ(run("info " + dir + "/t.fnt", &info), 0);
  EXPECT_NE(info.find("magic YFNT"), std::string::npos);
  EXPECT_NE(info.find("glyphs 2\n"), std::string::npos);
  EXPECT_NE(info.find("rows 8"), std::string::npos);
  EXPECT_NE(info.find("control glyphs yes"), std::string::npos);
}

TEST_F(YorvfontTest, AntiAliasedFontAveragesTwoByTwo) {
  ASSERT_EQ(run("yfns " + dir + "/t.bdf " + dir + "/s.fnt --scale 2"), 0);
  int ok = 0;
  gfx::FontSlot f = read(dir + "/s.fnt", ok);
  ASSERT_EQ(ok, 1);
  EXPECT_EQ(f.kind, gfx::kFontSmooth);
  EXPECT_EQ(f.rows, 4);
  const gfx::Glyph* a = gfx::FindGlyph(f, 'A').glyph;
  ASSERT_TRUE(a);
  // 'A' covers source columns 1..4 (bearing 1): output columns 0..2 get 1/2, 1, 1/2 ink on rows 1, 2.
  EXPECT_EQ(a->left, 0);
  EXPECT_EQ(a->width, 3);
  EXPECT_EQ(a->right, 0);
  std::vector<int> levels;
  for (size_t i = 0; i + 1 < a->runs.size(); i += 2)
    for (int k = 0; k < (a->runs[i] ? a->runs[i] : 256); ++k) levels.push_back(a->runs[i + 1]);
  const std::vector<int> kWant = {255, 255, 255, 128, 0, 128, 128, 0, 128, 255, 255, 255};
  EXPECT_EQ(levels, kWant);
}

TEST_F(YorvfontTest, InfoRefusesForeignAndCutFiles) {
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "/list.fnt", std::string("YFNL\0\0\0\0\0\0", 10)));
  EXPECT_EQ(run("info " + dir + "/list.fnt"), 1);
  ASSERT_EQ(run("yfnt " + dir + "/t.bdf " + dir + "/t.fnt"), 0);
  std::string data;
  platform::ReadFile(dir + "/t.fnt", data);
  ASSERT_TRUE(platform::WriteFileAtomic(dir + "/cut.fnt", data.substr(0, data.size() - 3)));
  std::string info;
  EXPECT_EQ(run("info " + dir + "/cut.fnt", &info), 1);
  EXPECT_NE(info.find("glyphs stored 1"), std::string::npos);
  EXPECT_EQ(run("yfnt " + dir + "/missing.bdf " + dir + "/x.fnt"), 1);
  EXPECT_EQ(run("frobnicate a b"), 2);
}

// Each case is one glyph body in a font of 8 rows; bad input ends with status 1 and a message
// naming the line, never with a crash (a BBX after BITMAP once sized the glyph past its rows)
// or an overflowed sum (absurd numbers reached the writers' arithmetic).
TEST_F(YorvfontTest, BadGlyphsAndAbsurdNumbersAreRefusedWithTheirLine) {
  const struct {
    const char* glyph; // the lines between STARTCHAR (line 4) and ENDCHAR
    const char* message; // "" = accepted
  } kCases[] = {
      {"BBX 1 1 0 0\nBITMAP\n80\nBBX 4 200 0 0", "line 8: BBX after BITMAP"},
      {"BBX 1 1 0 0\nBITMAP\n80\nBITMAP\n80", "line 8: BITMAP after BITMAP"},
      {"BBX 4 4 0 0", "line 6: glyph without BITMAP"},
      {"BITMAP\n80", "line 5: BITMAP before BBX"},
      {"BBX 1 1 0 0\nBBX 1 1 0 0", "line 6: second BBX"},
      {"BBX 4 2 0 0\nBITMAP\nF0", "line 8: bitmap row is not hexadecimal"}, // ENDCHAR read as a row
      {"BBX 9 1 0 0\nBITMAP\nFF", "line 7: bitmap row too short"},
      {"BBX 4 1 0 0\nBITMAP\nF0F0F0F0F0F0", ""}, // digits past the width are padding
      {"BBX 4 1 0 2147483647\nBITMAP\nF0", "line 5: BBX: \"2147483647\" is not a number in -4096..4096"},
      {"BBX 257 1 0 0", "line 5: BBX: \"257\" is not a number in 0..256"},
      {"BBX 1 1 0", "line 5: BBX: a number is missing"},
      {"DWIDTH 99999999999 0\nBBX 1 1 0 0\nBITMAP\n80", "line 5: DWIDTH: \"99999999999\" is not a number in -4096..4096"},
      {"ENCODING 99999999999\nBBX 1 1 0 0\nBITMAP\n80", "line 5: ENCODING: \"99999999999\" is not a number in -2147483648..2147483647"},
      {"STARTCHAR B", "line 5: STARTCHAR before the glyph's ENDCHAR"},
  };
  for (const auto& k : kCases) {
    std::string bdf = std::string("FONT_ASCENT 6\nFONT_DESCENT 2\nFONTBOUNDINGBOX 6 8 0 -2\nSTARTCHAR A\n") + k.glyph +
                      "\nENDCHAR\n";
    ASSERT_TRUE(platform::WriteFileAtomic(dir + "/bad.bdf", bdf));
    std::string err;
    int status = runWithErrors("yfns " + dir + "/bad.bdf " + dir + "/bad.fnt", err);
    if (*k.message) {
      EXPECT_EQ(status, 1) << k.glyph;
      EXPECT_EQ(err, "yorvfont: " + dir + "/bad.bdf: " + k.message + "\n");
    } else {
      EXPECT_EQ(status, 0) << k.glyph << err;
    }
  }
}

TEST_F(YorvfontTest, AbsurdFontMetricsAndArgumentsAreRefused) {
  const struct {
    std::string args;
    const char* header; // replaces the font's first three lines
    int status;
  } kCases[] = {
      {"yfnt", "FONT_ASCENT 2147483647\nFONT_DESCENT 1\nFONTBOUNDINGBOX 6 8 0 -2", 1},
      {"yfnt", "FONT_ASCENT 200\nFONT_DESCENT 100\nFONTBOUNDINGBOX 6 8 0 -2", 1}, // 300 rows
      {"yfns", "FONT_ASCENT 6\nFONT_DESCENT 2\nFONTBOUNDINGBOX 2147483647 8 0 -2", 1},
      {"yfns", "FONT_ASCENT 6\nFONT_DESCENT 2\nFONTBOUNDINGBOX 6 8 0 -2", 0},
  };
  for (const auto& k : kCases) {
    std::string bdf = std::string(k.header) + "\nSTARTCHAR A\nENCODING 65\nBBX 1 1 0 0\nBITMAP\n80\nENDCHAR\n";
    ASSERT_TRUE(platform::WriteFileAtomic(dir + "/m.bdf", bdf));
    std::string err;
    EXPECT_EQ(runWithErrors(k.args + " " + dir + "/m.bdf " + dir + "/m.fnt", err), k.status) << k.header << err;
  }
  const std::string in = dir + "/t.bdf ";
  for (std::string args : {"yfns " + in + dir + "/o.fnt --scale 99999999999", "yfns " + in + dir + "/o.fnt --scale 17",
                           "inc " + in + "99999999999 0", "inc " + in + "14 -99999999999", "inc " + in + "17 0",
                           "inc " + in + "14x 0"})
    EXPECT_EQ(run(args), 2) << args;
  EXPECT_EQ(run("inc " + in + "14 -3"), 0);
}

} // namespace
} // namespace yorv
