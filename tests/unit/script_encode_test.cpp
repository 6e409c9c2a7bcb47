// The encoder behind yorvtok and yorvpack --compile: what it writes must be what the interpreter
// reads. Stored targets are checked with the interpreter's own FollowStored, image tables with
// its loader; scripts running alike in every form are the golden cases' part.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/context.h"
#include "script/encode.h"
#include "script/errors.h"
#include "script/interp.h"
#include "script/keywords.h"
#include "script/program.h"
#include "script/scan.h"
#include "script/source.h"
#include "script/state.h"
#include "script/tokens.h"
#include "test_support.h"

namespace yorv::script {
namespace {

class EncodeTest : public test::ScriptTest {
 protected:
  std::string encode(const std::string& source, bool image = false, bool slots = false, bool scramble = false) {
    EncodeOptions o;
    o.image = image;
    o.slots = slots;
    o.scramble = scramble;
    o.file = "t.bas";
    std::string out;
    EncodeFailure why;
    EXPECT_EQ(EncodeScript(c->interp, source, o, out, why), 1) << "error " << why.number << " at line " << why.line;
    return out;
  }
  // Loads coded bytes as a script file and reads every token of the text (ScanMode::kSkipping).
  struct Seen {
    int type, id;
    int32_t operand;
    std::string text;
    const char* end;
  };
  std::vector<Seen> tokens(const std::string& bytes) {
    DescrambleFile(*const_cast<std::string*>(&bytes));
    EXPECT_EQ(LoadScriptBytes(c->interp, bytes, kFormFile), 1);
    TokenState& t = c->interp.tok;
    t.scanMode = ScanMode::kSkipping;
    std::vector<Seen> seen;
    for (int type; (type = GetToken(c->interp)) != kTokFinished && type != kTokNone;)
      seen.push_back({type, t.id, t.operand, std::string(t.text, (size_t)t.len), t.at.prog});
    return seen;
  }
};

ScanKind scanOf(int id) {
  switch (id) {
    case kIdIf: case kIdElseIf: case kIdElse: return kScanIfBranch;
    case kIdFor: return kScanNext;
    case kIdWhile: return kScanWend;
    default: return kScanDefinition;
  }
}

TEST_F(EncodeTest, EveryBlockKeywordCarriesATargetTheInterpreterFollows) {
  const std::string source =
      "for i = 1 to 2\n  if i = 1 then\n    print 1\n  elseif i = 2 then\n    print 2\n  else\n    print 3\n"
      "  end if\n  while 0\n  wend\nnext\nsub s()\n  return\nendsub\nfunction f(a)\n  f = a\nend function\n"
      "class k\nendclass\n";
  for (bool image : {false, true}) {
    std::vector<Seen> seen = tokens(encode(source, image));
    int followed = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
      const Seen& k = seen[i];
      if (k.type != kTokCommand || (i > 0 && seen[i - 1].id == kIdEnd)) continue; // "end if" is one keyword
      bool stored = k.id == kIdIf || k.id == kIdElseIf || k.id == kIdElse || k.id == kIdFor || k.id == kIdWhile ||
                    k.id == kIdSub || k.id == kIdFunction || k.id == kIdClass || k.id == kIdReturn;
      if (!stored) continue;
      c->interp.tok.at.prog = k.end;
      EXPECT_NE(FollowStored(c->interp, k.operand, scanOf(k.id)), 0) << "keyword " << k.id << " image " << image;
      ++followed;
    }
    EXPECT_EQ(followed, 9);
  }
}

TEST_F(EncodeTest, KeywordsAreCodedAndLinesMarked) {
  std::string out = encode("print \"a\" ' note\n\nx = len(\"\xC3\xA9\")\n");
  EXPECT_TRUE(LooksPreTokenised(out));
  EXPECT_EQ(out.find("print"), std::string::npos);
  EXPECT_EQ(out.find("note"), std::string::npos); // comments are dropped
  EXPECT_NE(out.find("\"t.bas$$1\""), std::string::npos);
  EXPECT_EQ(out.find("\"t.bas$$2\""), std::string::npos); // an empty line has no marker
  EXPECT_NE(out.find("\"t.bas$$3\""), std::string::npos);
  EXPECT_NE(out.find("\"\\xc3\\xa9\""), std::string::npos); // no high byte outside a unit
  ASSERT_EQ(LoadScriptBytes(c->interp, out, kFormFile), 1);
  RunLoadedScript(*c);
  EXPECT_EQ(c->interp.error.number, 0);
  EXPECT_EQ(output(), "a\n");
}

TEST_F(EncodeTest, ImageTablesAreSortedWithEventsLibrariesAndLocals) {
  std::string out = encode("sub Form_Load()\nendsub\n"
                           "functioni zed(dimi a, b$)\n  dim t\n  t = a\n  zed = t\nendfunction\n"
                           "`alpha\nsub extern \"one.so\" ext(a)\nendsub\nq = 1\n",
                           true, true);
  ASSERT_EQ(LoadScriptBytes(c->interp, out, kFormFile), 1);
  const Script& s = c->interp.script;
  EXPECT_TRUE(s.slotNumbers);
  ASSERT_EQ(s.labels.size(), 4u);
  EXPECT_STREQ(s.labels[0].name, "`alpha");
  EXPECT_STREQ(s.labels[1].name, "ext");
  EXPECT_STREQ(s.labels[2].name, "Form_Load");
  EXPECT_STREQ(s.labels[3].name, "zed");
  EXPECT_EQ(s.events[kFormLoad], 2);
  EXPECT_EQ(s.events[kFormPaint], -1);
  ASSERT_EQ(s.libs.size(), 2u);
  EXPECT_STREQ(s.libs[1].name, "one.so");
  EXPECT_EQ(s.labels[1].binding, kBindExtern | 1);
  EXPECT_EQ(s.labels[3].kind, kRoutineFunctionInt);
  EXPECT_EQ(s.labels[3].params, 2);
  EXPECT_EQ(s.labels[3].descriptors[0], kParamMark | kTypeInt);
  EXPECT_EQ(s.labels[3].descriptors[1], kParamMark | kTypeString);
  EXPECT_EQ(s.labels[3].locals, 4); // value, a, b$, t
  EXPECT_EQ(s.pageSlots, 1);        // q
}

TEST_F(EncodeTest, SlotOperandsFollowHowNamesResolve) {
  std::vector<Seen> seen =
      tokens(encode("function f(a)\n  f = a + g(1) + p\n  y = f(a)\nendfunction\nfunction g(b)\nendfunction\n"
                    "p = 1\nprint f(2), ~glob\n",
                    true, true));
  std::vector<std::pair<std::string, int32_t>> names;
  for (const Seen& k : seen)
    if (k.type == kTokVariable) names.emplace_back(k.text, k.operand);
  const int32_t local = INT32_MIN, notVariable = 1 << 30;
  std::vector<std::pair<std::string, int32_t>> want = {
      {"f", notVariable | 0}, {"a", local | 1}, {"f", local},           {"a", local | 1},
      {"g", notVariable | 1}, {"p", 0},         {"y", local | 2},       {"f", notVariable | 0},
      {"a", local | 1},       {"g", notVariable | 1}, {"b", local | 1}, {"p", 0},
      {"f", notVariable | 0}, {"~glob", -1}};
  EXPECT_EQ(names, want);
}

TEST_F(EncodeTest, ScrambledFormsReadBackAsTheSameText) {
  std::string source = "x = 1\nprint x\n";
  std::string plain = encode(source, true), scrambled = encode(source, true, false, true);
  EXPECT_NE(plain.find("x= 1"), std::string::npos);
  EXPECT_EQ(scrambled.find("x= 1"), std::string::npos);
  EXPECT_EQ(scrambled.size(), plain.size() + 4); // the text's length before it
  for (const std::string& bytes : {scrambled, encode(source, false, false, true)}) {
    std::string b = bytes;
    DescrambleFile(b);
    ASSERT_EQ(LoadScriptBytes(c->interp, b, kFormFile), 1);
    output().clear();
    RunLoadedScript(*c);
    EXPECT_EQ(output(), "1\n");
  }
}

TEST_F(EncodeTest, AnImageAskingForTooFewLocalsStillBindsItsParameters) {
  std::string out = encode("function f(a, b, c)\n  f = a + b + c\nendfunction\nprint f(1, 2, 3)\n", true, true);
  ASSERT_EQ(out.substr(kImageHeaderSize, 2), std::string("f\0", 2)); // the only label
  int16_t one = 1;
  std::memcpy(out.data() + kImageHeaderSize + 74, &one, 2); // locals: the value only
  ASSERT_EQ(LoadScriptBytes(c->interp, out, kFormFile), 1);
  RunLoadedScript(*c);
  EXPECT_EQ(c->interp.error.number, 0);
  EXPECT_EQ(output(), "6\n");
}

TEST_F(EncodeTest, AJumpTakenAgainStillNotesTheLineItLandsOn) {
  // The second pass skips the if block through the remembered jump: the error after the endif
  // must still name line 4, in coded text and in images.
  const std::string source = "for i = 1 to 2\n  if i > 5 then\n    print 0\n  endif : print 10 / (2 - i)\nnext\n";
  for (bool image : {false, true}) {
    ASSERT_EQ(LoadScriptBytes(c->interp, encode(source, image, image), kFormFile), 1);
    RunLoadedScript(*c);
    EXPECT_EQ(c->interp.error.number, kErrDivideByZero);
    EXPECT_STREQ(PositionText(c->interp), "t.bas$$4") << image;
    ClearError(c->interp);
  }
}

// A coded unit cut off by the end of the source reaches into the padding; the scan that stops
// at it must not look its end up beyond the text.
TEST_F(EncodeTest, ACodedUnitCutOffByTheEndStaysInTheText) {
  std::string out;
  EncodeFailure why;
  EncodeScript(c->interp, std::string_view("\x81\x00i\xc0" "F", 5), EncodeOptions{}, out, why);
  ClearError(c->interp);
}

TEST_F(EncodeTest, ScanErrorsNameTheirLine) {
  struct Case {
    std::string_view source;
    int number, line;
  } cases[] = {
      {"sub a()\nx = 1\nsub b()\nendsub\n", 66, 3},
      {"\nsub print()\nendsub\n", 114, 2},
      {"`a\n`a\n", 6, 2},
      {"endsub\n", 113, 1},
      // Bytes the coded form would read as units or as the end, outside literals and comments.
      {"a$ = \"caf\xc3\xa9\"\nb\xc3\xa9 = 1\n", 28, 2},
      {"x = 1\ngoto \xff\x99" "abc\n", 28, 2},
      {std::string_view("x = 1 \0 + 2\n", 13), 28, 1},
  };
  for (const Case& k : cases) {
    std::string out = "untouched";
    EncodeFailure why;
    EXPECT_EQ(EncodeScript(c->interp, k.source, EncodeOptions{}, out, why), 0) << k.source;
    EXPECT_EQ(why.number, k.number) << k.source;
    EXPECT_EQ(why.line, k.line) << k.source;
    EXPECT_EQ(out, "untouched");
    EXPECT_EQ(c->interp.error.number, 0);
  }
}

} // namespace
} // namespace yorv::script
