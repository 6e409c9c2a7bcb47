// The tokeniser on what scripts cannot easily spell: coded keywords and names, position markers,
// truncated units at the end of a buffer, the keyword flag of script files; keyword lookup.
#include <gtest/gtest.h>

#include <string>

#include "host/context.h"
#include "script/errors.h"
#include "script/interp.h"
#include "script/keywords.h"
#include "script/source.h"
#include "script/tokens.h"
#include "test_support.h"

namespace yorv::script {
namespace {

class TokensTest : public test::ContextTest {
 protected:
  // Points the tokeniser at bytes (padded like every script buffer), ScanMode::kExecuting.
  void read(const std::string& bytes, bool keywordsOff = false) {
    // The cursor's length is that of the unpadded bytes, so the padding is never read as tokens.
    buffer = PadText(bytes);
    TokenState& t = c->interp.tok;
    t.at = Cursor{buffer.data(), buffer.data(), (int32_t)bytes.size()};
    // Clearing valid stops a put-back token from an earlier read being returned.
    t.valid = false;
    t.keywordsOff = keywordsOff;
    t.scanMode = ScanMode::kExecuting;
  }
  // The token text is held as a pointer and a length, not as a terminated string.
  std::string text() const { return std::string(c->interp.tok.text, (size_t)c->interp.tok.len); }
  std::string buffer;
};

std::string be32(int32_t v) {
  uint32_t u = (uint32_t)v;
  return {(char)(u >> 24), (char)(u >> 16), (char)(u >> 8), (char)u};
}

TEST_F(TokensTest, CodedKeywordsAndNames) {
  // print (id 1, no operand), for (id 5) with operand 16, a name with operand 7, a string name.
  read(std::string("\x80\x01", 2) + "\xC0\x05" + be32(16) + "\xA7\x03" + be32(7) + "abc" + "\xA5\x02" + be32(-1) +
       "s$");
  TokenState& t = c->interp.tok;
  ASSERT_EQ(GetToken(c->interp), kTokCommand);
  EXPECT_EQ(t.id, kIdPrint);
  EXPECT_EQ(t.operand, -1);
  ASSERT_EQ(GetToken(c->interp), kTokCommand);
  EXPECT_EQ(t.id, kIdFor);
  EXPECT_EQ(t.operand, 16);
  ASSERT_EQ(GetToken(c->interp), kTokVariable);
  EXPECT_EQ(text(), "abc");
  EXPECT_EQ(t.operand, 7);
  ASSERT_EQ(GetToken(c->interp), kTokStrVar);
  EXPECT_EQ(text(), "s$");
  EXPECT_EQ(GetToken(c->interp), kTokFinished);
  // Once at the end, further reads keep returning kTokFinished without raising an error.
  EXPECT_EQ(GetToken(c->interp), kTokFinished);
  EXPECT_EQ(c->interp.error.number, 0);
}

TEST_F(TokensTest, KeywordIdsBeyondTheTableAreInvalid) {
  // KeywordTable holds 306 rows, so this id has no row and is refused.
  read("\x81\x36"); // id 310
  GetToken(c->interp);
  EXPECT_EQ(c->interp.error.number, kErrInvalidCommand);
}

TEST_F(TokensTest, PositionMarkerSetsThePositionTextAndIsSkipped) {
  read(std::string("\x80\x96", 2) + "\"page.bas$$12\" x");
  std::string heard;
  // The hook copies what it receives into pageName, showing that it is handed the position text.
  c->interp.lineHook = [](AppContext& ctx, std::string_view text) { ctx.interp.pageName.assign(text); };
  ASSERT_EQ(GetToken(c->interp), kTokVariable);
  EXPECT_EQ(text(), "x");
  EXPECT_STREQ(PositionText(c->interp), "page.bas$$12");
  EXPECT_EQ(c->interp.pageName, "page.bas$$12");
}

TEST_F(TokensTest, TruncatedUnitsAtTheEndStopThere) {
  for (std::string tail : {std::string("\xC0", 1), std::string("\xC0\x05\x00", 3), std::string("\xE5\xFF", 2),
                           std::string("\"open"), std::string("\"x\\")}) {
    read("x = 1 " + tail);
    int type, n = 0;
    while ((type = GetToken(c->interp)) != kTokFinished && n < 20) ++n;
    EXPECT_EQ(type, kTokFinished) << tail;
    script::ClearError(c->interp);
  }
}

TEST_F(TokensTest, ScriptFilesSeeKeywordsOnlyInCodedForm) {
  // With keywords off, the plain word print comes back as a variable.
  read("print x", true);
  ASSERT_EQ(GetToken(c->interp), kTokVariable);
  EXPECT_EQ(text(), "print");
  read("print x", false);
  EXPECT_EQ(GetToken(c->interp), kTokCommand);
}

TEST_F(TokensTest, SkipLineStepsOverCodedUnits) {
  // The operand of the for holds a line feed byte; skipping must not stop inside it.
  read(std::string("\xC0\x05", 2) + be32(0x0A0A0A0A) + " y\nz");
  SkipLine(c->interp);
  ASSERT_EQ(GetToken(c->interp), kTokVariable);
  EXPECT_EQ(text(), "z");
}

TEST_F(TokensTest, BracketsKeepOperatorsInsideANameAndBlanksFollowIt) {
  // Operators and blanks inside the brackets stay part of the name; the blanks after it are
  // skipped, leaving the cursor on '='.
  read("a[i + 1].x   = 2");
  ASSERT_EQ(GetToken(c->interp), kTokVariable);
  EXPECT_EQ(text(), "a[i + 1].x");
  EXPECT_EQ(*c->interp.tok.at.prog, '=');
}

TEST_F(TokensTest, PutBackReadsTheSameTokenAgain) {
  read("alpha + 1");
  ASSERT_EQ(GetToken(c->interp), kTokVariable);
  // PutBack makes the next read return the same token, after which reading continues with the '+'.
  PutBack(c->interp);
  ASSERT_EQ(GetToken(c->interp), kTokVariable);
  EXPECT_EQ(text(), "alpha");
  EXPECT_EQ(GetToken(c->interp), kTokDelimiter);
}

TEST_F(TokensTest, QuitAndPageChangeStopReading) {
  read("x");
  SetQuit(*c, true);
  EXPECT_EQ(GetToken(c->interp), kTokNone);
  SetQuit(*c, false);
  // A pending page stop, like quitting, makes the tokeniser return kTokNone.
  SetStop(c->interp, script::kStopPage, true);
  EXPECT_EQ(GetToken(c->interp), kTokNone);
}

TEST(KeywordTable, LookupIsCaseInsensitiveAndExact) {
  EXPECT_EQ(LookupKeyword("PRINT"), kIdPrint);
  EXPECT_EQ(LookupKeyword("left$"), 140);
  EXPECT_EQ(LookupKeyword("Left$"), 140);
  EXPECT_EQ(LookupKeyword("atof"), kIdAtof);
  EXPECT_EQ(LookupKeyword("strtofloat"), kIdAtof);
  EXPECT_EQ(LookupKeyword("textoutclip"), 241);
  EXPECT_EQ(LookupKeyword("prin"), 0);
  EXPECT_EQ(LookupKeyword("printx"), 0);
  EXPECT_EQ(LookupKeyword("_print"), 0);
  EXPECT_EQ(LookupKeyword(""), 0);
  EXPECT_EQ(KeywordTable().size(), 306u);
  for (const KeywordRow& r : KeywordTable()) {
    // Each row's name finds that same row, so no two rows share a name regardless of case; every
    // handler in the table is null.
    EXPECT_EQ(LookupKeywordRow(r.name), &r) << r.name;
    EXPECT_EQ(r.handler, nullptr) << r.name;
  }
  // atof and strtofloat both give kIdAtof, and lookup by id returns the later row.
  EXPECT_EQ(KeywordById(kIdAtof)->name, "strtofloat"); // the later synonym row
  EXPECT_EQ(KeywordById(9), nullptr);
}

TEST(ScriptSource, PreTokenisedTextIsToldByItsBytes) {
  // UTF-8 bytes above 0x7F in plain text do not make it pre-tokenised; the coded print unit does.
  EXPECT_FALSE(LooksPreTokenised("print \"caf\xC3\xA9\"\n' \xC3\xA9\n"));
  EXPECT_TRUE(LooksPreTokenised(std::string("\x80\x01 1\n", 5)));
  std::string text = " print 1\n";
  std::string scrambled = ScrambleFile(text);
  // The scrambled form begins with a zero byte, and descrambling restores the original text
  // exactly.
  EXPECT_EQ(scrambled[0], 0);
  EXPECT_TRUE(DescrambleFile(scrambled));
  EXPECT_EQ(scrambled, text);
}

} // namespace
} // namespace yorv::script
