// Program structure and the run around it, where scripts cannot reach: compiled image headers
// (labels, libraries, events, scrambled text, slot numbers, bad counts and offsets), stored jump
// targets, script files from the bundle, locals on the local stack, the error report and the
// error-handler page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bundle/bundle_file.h"
#include "bundle/container.h"
#include "host/context.h"
#include "script/errors.h"
#include "script/interp.h"
#include "script/program.h"
#include "script/source.h"
#include "script/state.h"
#include "script/variables.h"
#include "test_support.h"

namespace yorv::script {
namespace {

// Header fields are written little-endian, while be32 writes the big-endian operands stored inside
// coded text units.
std::string le32(int32_t v) {
  uint32_t u = (uint32_t)v;
  return {(char)u, (char)(u >> 8), (char)(u >> 16), (char)(u >> 24)};
}
std::string be32(int32_t v) {
  uint32_t u = (uint32_t)v;
  return {(char)(u >> 24), (char)(u >> 16), (char)(u >> 8), (char)u};
}
// kw builds the two-byte coded keyword: 0x80 plus the id's high bits, then its low byte; kwAt uses
// 0xC0 and appends a 4-byte target.
std::string kw(int id) { return {(char)(0x80 | (id >> 8)), (char)(id & 0xFF)}; }
std::string kwAt(int id, int32_t target) { return std::string{(char)(0xC0 | (id >> 8)), (char)(id & 0xFF)} + be32(target); }
// A name unit is a prefix byte, a length byte, a 4-byte operand and the name bytes; text selects
// 0xA5, the prefix the tokeniser returns as a string variable.
std::string name(const std::string& n, int32_t operand, bool text = false) {
  return std::string{(char)(text ? 0xA5 : 0xA1), (char)n.size()} + be32(operand) + n;
}

struct Label {
  std::string name;
  int32_t offset, kind;
};

// A compiled image around text; magic bit 0 set = names by name.
std::string image(uint32_t magic, const std::vector<Label>& labels, const std::string& text,
                  const std::vector<std::string>& libs = {}, int32_t pageSlots = 0, int loadIndex = -1) {
  std::string libArea;
  // Library area: a count, then one 68-byte zero-padded name per library.
  if (!libs.empty()) {
    libArea = le32((int32_t)libs.size());
    for (const std::string& l : libs) {
      std::string entry(68, '\0');
      l.copy(entry.data(), l.size());
      libArea += entry;
    }
  }
  // Layout: magic, label count, library area size, event label indices from byte 12, zeros up to
  // byte 124, page slot count, library area, then 144-byte labels with the offset at 64 and the
  // kind at 68.
  std::string h = le32((int32_t)magic) + le32((int32_t)labels.size()) + le32((int32_t)libArea.size());
  for (int e = 0; e < kEventHandlers; ++e) h += le32(e == kFormLoad ? loadIndex : -1);
  h.resize(124, '\0');
  h += le32(pageSlots);
  h += libArea;
  for (const Label& l : labels) {
    std::string entry(144, '\0');
    l.name.copy(entry.data(), l.name.size());
    std::memcpy(entry.data() + 64, le32(l.offset).data(), 4);
    std::memcpy(entry.data() + 68, le32(l.kind).data(), 4);
    h += entry;
  }
  // A scrambled image stores the text XORed with the key, preceded by its plain length.
  if ((magic & 0xFFFFFF00u) == kMagicScrambled) {
    std::string t = text;
    XorWithKey(t);
    return h + le32((int32_t)text.size()) + t;
  }
  return h + text;
}

class ProgramTest : public test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    ResetInterpreter(*c);
    c->interp.printSink = [](AppContext& ctx, std::string_view s) { output(ctx).append(s); };
    c->interp.reportSink = [](AppContext& ctx, std::string_view s) { report(ctx).append(s); };
    output(*c).clear();
    report(*c).clear();
  }
  // Function-local statics give the captureless sink lambdas somewhere to write; they are shared
  // across tests, so SetUp clears them.
  static std::string& output(AppContext&) {
    static std::string s;
    return s;
  }
  static std::string& report(AppContext&) {
    static std::string s;
    return s;
  }
  int run(std::string bytes, int form = kFormFile) {
    // -1 stands for a refused load, apart from the run results.
    if (!LoadScriptBytes(c->interp, std::move(bytes), form)) return -1;
    return RunLoadedScript(*c);
  }
  std::string out() { return output(*c); }
};

TEST_F(ProgramTest, ImageLabelsEventsAndText) {
  std::string text = kw(kIdPrint) + " 1\n" + kw(kIdEnd) + "\n" + kw(kIdSub) + " " + name("Form_Load", -1) + "()\n" +
                     kw(kIdEndSub) + "\n";
  // The label offset points just past the name Form_Load.
  int32_t subAt = (int32_t)text.find("Form_Load") + 9;
  // Sorted without regard to case: '`' sorts before the letters.
  std::string img = image(0xFEFFFE01, {{"`top", 0, kRoutineLabel}, {"Form_Load", subAt, kRoutineSub}}, text, {}, 0, 1);
  // End stops the run before the sub's body, so only the first print runs.
  EXPECT_EQ(run(img), kRunEnded);
  EXPECT_EQ(out(), "1\n");
  EXPECT_EQ(FindRoutine(c->interp, "form_load"), 1);
  EXPECT_EQ(FindRoutine(c->interp, "`TOP"), 0);
  EXPECT_EQ(FindRoutine(c->interp, "nothere"), -1);
  EXPECT_EQ(c->interp.script.events[kFormLoad], 1);
  EXPECT_EQ(c->interp.script.events[kFormPaint], -1);
}

TEST_F(ProgramTest, ScrambledImageTextAndLibraries) {
  std::string text = kw(kIdPrint) + " \"ok\"\n";
  EXPECT_EQ(run(image(0xFEFFFF01, {}, text, {"one.dll", "two.dll"})), kRunEnded);
  EXPECT_EQ(out(), "ok\n");
  // Two libraries make a table of three, index 0 being unused.
  ASSERT_EQ(c->interp.script.libs.size(), 3u);
  EXPECT_STREQ(c->interp.script.libs[2].name, "two.dll");
}

TEST_F(ProgramTest, HeaderValuesOutsideTheBufferAreRefused) {
  // With no library area, the single label entry begins at byte 128, so its offset field sits at
  // 128 + 64.
  std::string good = image(0xFEFFFE01, {{"a", 0, 1}}, "x\n");
  auto patched = [&](size_t at, int32_t v) {
    std::string b = good;
    std::memcpy(b.data() + at, le32(v).data(), 4);
    return b;
  };
  std::vector<std::string> bad = {
      patched(4, 1000000),      // label count
      patched(4, -1),           // negative label count
      patched(8, 1 << 30),      // library area past the end
      patched(8, 2),            // library area too small for its count
      patched(12 + 4 * kFormLoad, 5), // event index beyond the labels
      patched(128 + 64, 99),    // label offset past the text
      good.substr(0, 100),      // shorter than the header
  };
  std::string scrambled = image(0xFEFFFF01, {}, "x\n");
  // With no labels and no libraries, the text length of a scrambled image sits at byte 128.
  std::memcpy(scrambled.data() + 128, le32(1000).data(), 4); // text length past the end
  bad.push_back(scrambled);
  for (size_t i = 0; i < bad.size(); ++i) {
    ClearError(c->interp);
    EXPECT_EQ(LoadScriptBytes(c->interp, bad[i], kFormFile), 0) << i;
    EXPECT_EQ(c->interp.error.number, kErrImageVersion) << i;
    // A refused load leaves nothing to run, so the run stops at once.
    EXPECT_EQ(RunLoadedScript(*c), kRunStopped);
  }
}

TEST_F(ProgramTest, SlotNumbersChooseVariables) {
  // x (page slot 2) = 5; print x; dim of the taken slot 2 again.
  std::string text = name("x", 2) + " = 5\n" + kw(kIdPrint) + " " + name("x", 2) + "\n" + kw(kIdDim) + " " +
                     name("y", 2) + "\n";
  EXPECT_EQ(run(image(0xFEFFFE00, {}, text, {}, 4)), kRunStopped);
  EXPECT_EQ(out(), "5\n");
  EXPECT_EQ(c->interp.error.number, kErrRedeclaration);
  EXPECT_NE(c->interp.error.message.find("Was it created before Dim?"), std::string::npos);
  EXPECT_EQ(c->interp.page.slots.size(), 12u);
}

TEST_F(ProgramTest, StoredTargetsAreFollowedWhenTheyHoldTheRightKeyword) {
  // if 0 then (target: the endif) / print "no" / endif / print "yes"; then the same with a target
  // outside the text and one on a wrong keyword: both scan instead.
  for (int variant = 0; variant < 3; ++variant) {
    std::string head = kw(kIdPrint) + " \"no\"\n";
    // Trace: the kwAt unit takes 6 bytes, " 0 " 3, then 2 and the line feed 1, and head 8, giving
    // 20.
    int32_t endifAt = (int32_t)(6 + std::string(" 0 ").size() + 2 + 1 + head.size());
    // Variant 1 points beyond the text and variant 2 at offset 0, which holds the if itself, not
    // an endif.
    int32_t target = variant == 0 ? endifAt : variant == 1 ? 100000 : 0;
    std::string text = kwAt(kIdIf, target) + " 0 " + kw(kIdThen) + "\n" + head + kw(kIdEndIf) + "\n" +
                       kw(kIdPrint) + " \"yes\"\n";
    ASSERT_EQ(text.substr((size_t)endifAt, 2), kw(kIdEndIf));
    output(*c).clear();
    ClearError(c->interp);
    EXPECT_EQ(run(image(0xFEFFFE01, {}, text)), kRunEnded) << variant;
    EXPECT_EQ(out(), "yes\n") << variant;
  }
}

TEST_F(ProgramTest, ScriptFileFromTheBundleIsDescrambled) {
  std::string path = root + "/app.bdb";
  ASSERT_EQ(bundle::BundleOpen(c->bundle, path, 1, 200, 0), 1);
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "s.bas", ScrambleFile(" print 7\n"), 0), 1);
  // A script file's plain names are not keywords: this file is text, so print is a name.
  EXPECT_EQ(LoadScriptFile(*c, "!!s.bas"), 1);
  EXPECT_TRUE(c->interp.tok.keywordsOff);
  EXPECT_EQ(RunLoadedScript(*c), kRunStopped);
  EXPECT_EQ(c->interp.error.number, kErrUndefinedLabel);
  // A bundle name that is absent and a URL are both refused with 0.
  EXPECT_EQ(LoadScriptFile(*c, "!missing.bas"), 0);
  EXPECT_EQ(LoadScriptFile(*c, "http://host/s.bas"), 0);
  bundle::BundleClose(c->bundle);
}

TEST_F(ProgramTest, ImageMagicEndingInZeroIsNotAScrambledFile) {
  for (uint32_t magic : {kMagicPlain, kMagicScrambled}) {
    std::string bytes = le32((int32_t)magic) + "rest";
    std::string copy = bytes;
    // Both image magics are refused by DescrambleFile, and the bytes are left as they were.
    EXPECT_FALSE(DescrambleFile(copy));
    EXPECT_EQ(copy, bytes);
  }
}

TEST_F(ProgramTest, ErrorReportIsFramedAndTheFirstErrorWins) {
  // The cursor points at empty text, so the report's position comes only from the position text
  // set next.
  c->interp.tok.at = Cursor{EmptyText(), EmptyText(), 0};
  std::strcpy(c->interp.tok.position, "page$$3");
  RaiseErrorDetail(c->interp, "Variable Not Found", "zz", kErrVariableNotFound);
  // This second error is ignored, because the first error raised is kept.
  RaiseError(c->interp, kErrDivideByZero);
  EXPECT_EQ(c->interp.error.number, kErrVariableNotFound);
  EXPECT_EQ(c->interp.error.message, "Variable Not Found - zz");
  std::string r = report(*c);
  EXPECT_EQ(r.rfind("*****************************\nYorv: YBasic Error : page$$3\n", 0), 0u) << r;
  EXPECT_NE(r.find("Variable Not Found - zz\n \n*****************************\n"), std::string::npos) << r;
  // 91 is kErrDivideByZero, the number checked after the second run below.
  EXPECT_EQ(ErrorText(91), "Divide By Zero.");
  EXPECT_EQ(ErrorText(19), "',' Expected ");
  EXPECT_EQ(ErrorText(0), "");
  EXPECT_EQ(ErrorText(119), "");
}

TEST_F(ProgramTest, ErrorHandlerPageTakesOneError) {
  std::string path = root + "/app.bdb";
  ASSERT_EQ(bundle::BundleOpen(c->bundle, path, 1, 200, 0), 1);
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "errpage", "<html>", 0), 1);
  static std::string loaded;
  loaded.clear();
  // The hook records the requested page; returning 1 reports a successful load.
  c->interp.loadPage = [](AppContext&, std::string_view page, bool) {
    loaded.assign(page);
    return 1;
  };
  EXPECT_EQ(run("x = seterrhandler(\"errpage\")\ny = 1 / 0\nprint \"not reached\"\n", kFormInline), kRunPageChange);
  // The handler page name is requested with a "!" in front.
  EXPECT_EQ(loaded, "!errpage");
  EXPECT_EQ(c->interp.error.number, 0); // cleared so that the handler page can run
  EXPECT_EQ(c->interp.error.handled, 91);
  EXPECT_TRUE(c->interp.authenticated);
  EXPECT_EQ(c->interp.error.lastText, ":"); // no position text, no page name
  EXPECT_EQ(out(), "");
  // The handler was used up: the next error stops the run.
  EXPECT_EQ(run("print gberrno\nz = 1 / 0\n", kFormInline), kRunStopped);
  EXPECT_EQ(out(), "91\n");
  EXPECT_EQ(c->interp.error.number, kErrDivideByZero);
  bundle::BundleClose(c->bundle);
}

TEST_F(ProgramTest, LoadurlRequestsAPageWhenAuthenticated) {
  static std::string loaded;
  loaded.clear();
  c->interp.loadPage = [](AppContext&, std::string_view page, bool) {
    loaded.assign(page);
    return 1;
  };
  ASSERT_EQ(LoadScriptBytes(c->interp, "loadurl \"!next\", \"arg\"\nprint \"not reached\"\n", kFormInline), 1);
  // Authentication is set after loading and before the run, since loadurl requests the page only
  // when authenticated.
  c->interp.authenticated = true;
  EXPECT_EQ(RunLoadedScript(*c), kRunPageChange);
  EXPECT_EQ(loaded, "!next");
  EXPECT_EQ(out(), "");
}

TEST_F(ProgramTest, LocalsLiveOnTheLocalStackAndHidePageVariables) {
  ASSERT_EQ(run("x = 1\n", kFormInline), kRunEnded);
  InterpState& st = c->interp;
  size_t top = st.localStack.top;
  PopLocals(c->interp, PushLocalTable(c->interp, kDefaultLocalSlots, 0, 2), top); // leaves its pointers behind
  SetFrame(st, 1);
  // This table reuses the memory left by the popped table, so slot[0] being null shows that a push
  // clears its slots.
  st.frames[1].locals = PushLocalTable(c->interp, kDefaultLocalSlots, 0, 0);
  ASSERT_NE(st.frames[1].locals, nullptr);
  EXPECT_EQ(st.frames[1].locals->slot[0], nullptr);
  // The final true makes x a local of frame 1, hiding the page's x; lookup is case-insensitive.
  Variable* local = CreateVariable(c->interp, "x", -1, kTypeInt, true);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->value.scope, 1);
  EXPECT_EQ(FindVariable(c->interp, "X", -1), local);
  // The string storage also comes from the local stack and is released when PopLocals returns the
  // stack to top.
  MakeString(local->value, 50);
  ASSERT_TRUE(AssignText(c->interp, local->value.text, "on the local stack"));
  PopLocals(c->interp, st.frames[1].locals, top);
  st.frames[1] = CallFrame{};
  SetFrame(st, 0);
  Variable* page = FindVariable(c->interp, "x", -1);
  ASSERT_NE(page, nullptr);
  // The page's x is untouched: still the double 1.0 set by the script.
  EXPECT_EQ(page->value.type, kTypeDouble);
  EXPECT_EQ(page->value.real, 1.0);
  EXPECT_TRUE(LocalStackIntact(st.localStack));
}

TEST_F(ProgramTest, TheLocalStackRefusesWhatDoesNotFit) {
  // A request one byte over the whole stack returns null and leaves the stack usable for the
  // following 100-byte request.
  EXPECT_EQ(LocalAlloc(c->interp, kLocalStackBytes + 1), nullptr);
  EXPECT_NE(LocalAlloc(c->interp, 100), nullptr);
  EXPECT_TRUE(LocalStackIntact(c->interp.localStack));
}

TEST_F(ProgramTest, GlobalsAreRefusedInThreads) {
  ASSERT_EQ(run("~shared = 1\n", kFormInline), kRunEnded);
  c->interp.isThread = true;
  // In a thread the existing global can be assigned and printed, but creating ~fresh raises
  // kErrGlobalInThread.
  EXPECT_EQ(run("~shared = 2\nprint ~shared\n~fresh = 1\n", kFormInline), kRunStopped);
  EXPECT_EQ(out(), "2\n");
  EXPECT_EQ(c->interp.error.number, kErrGlobalInThread);
  c->interp.isThread = false;
}

TEST_F(ProgramTest, StatementLimitStopsEndlessLoops) {
  // With a limit of 1000 statements the goto loop is stopped with kErrInfiniteLoop instead of
  // running forever.
  c->interp.statementLimit = 1000;
  EXPECT_EQ(run("`top\ngoto `top\n", kFormInline), kRunStopped);
  EXPECT_EQ(c->interp.error.number, kErrInfiniteLoop);
}

} // namespace
} // namespace yorv::script
