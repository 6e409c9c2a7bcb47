// Built-in calls and routine runs in process: the signature readers and their fatal checks, the
// family bindings, routine runs for events, and every built-in row of the keyword table called
// with no arguments, too many, and an argument of the wrong kind.
#include <gtest/gtest.h>

#include <string>

#include "host/context.h"
#include "platform/file.h"
#include "script/callbacks.h"
#include "script/errors.h"
#include "script/expr.h"
#include "script/interp.h"
#include "script/params.h"
#include "script/program.h"
#include "script/state.h"
#include "script/variables.h"
#include "test_support.h"

namespace yorv::script {
namespace {

class CallsTest : public test::ScriptTest {
 protected:
  // Loads text as a page's script and leaves the program pointer at its start.
  void load(const std::string& text) {
    // Clears the error and quit state left by an earlier load or run, so a case sees only what its
    // own script does.
    ClearError(c->interp);
    SetQuit(*c, false);
    ASSERT_EQ(LoadScriptBytes(c->interp, text, kFormInline), 1);
  }
};

TEST_F(CallsTest, SignatureFaultsAreFatal) {
  // The fatal messages go to the log file, which the loop searches through log().
  c->log.flags = kLogFile;
  const struct {
    const char* signature;
    const char* message;
  } cases[] = {
      {"i i", "Yorv Internal:Default Values Missing in Paramlist.\n"},
      {"i ii,1", "Yorv Internal:Count Mismatch.\n"},
      {"i i,1,2", "Yorv Internal:Tommany Default Values\n"},
      {"iiiiiiiiiiiiiiiiiiiii", "Yorv Internal:Tommany Default Value Parameters\n"},
      {"q", "Unknown Parameter type in GetYBasicParams2.\n"},
  };
  // Each signature gets a fresh ExitCatcher and a fresh one-line script, so lastStatus belongs to
  // that case alone.
  for (const auto& k : cases) {
    test::ExitCatcher exit;
    load("1\n");
    ParamBlock p;
    GetYBasicParams2(*c, nullptr, k.signature, p);
    EXPECT_EQ(exit.lastStatus, 1) << k.signature;
    EXPECT_NE(log().find(k.message), std::string::npos) << k.signature;
  }
}

TEST_F(CallsTest, VariadicReaderStoresThroughItsPlaces) {
  load("\"abc\", 5, 2.5, n\n");
  Value s;
  MakeString(s, 10);
  int32_t i = 0;
  double x = 0;
  Variable* v = nullptr;
  // The letters before the blank are required and d takes default 0. The reader returns 4, the
  // count of places it filled, and writes each value through its pointer in order.
  EXPECT_EQ(GetYBasicParams(*c, nullptr, "sin d,0", {&s, &i, &x, &v}), 4);
  EXPECT_STREQ(s.str(), "abc");
  EXPECT_EQ(s.text.cap, kDefaultStringCapacity) << "s starts from a fresh buffer";
  EXPECT_EQ(i, 5);
  EXPECT_EQ(x, 2.5);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Val(v).type, kTypeInt) << "d creates an Int";

  load("7,,3\n");
  int32_t a = 0, b = 0, d = 0;
  // A leading blank makes every letter optional with defaults 1, 2 and 9. For "7,,3" the empty
  // middle argument gives b its default of 2, and the count is still 3.
  EXPECT_EQ(GetYBasicParams(*c, nullptr, " iii,1,2,9", {&a, &b, &d}), 3);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 2) << "an empty argument takes its default";
  EXPECT_EQ(d, 3);

  load("\n");
  // An empty line reads no arguments, so the count is 0 and d falls back to its default of 9.
  EXPECT_EQ(GetYBasicParams(*c, nullptr, " iii,1,2,9", {&a, &b, &d}), 0);
  EXPECT_EQ(d, 9);

  test::ExitCatcher exit;
  load("\"x\"\n");
  Value number;
  // number was never made a string with MakeString, so the reader returns -1 and takes the fatal
  // exit with status 1.
  EXPECT_EQ(GetYBasicParams(*c, nullptr, "s", {&number}), -1);
  EXPECT_EQ(exit.lastStatus, 1) << "s needs a String value";
}

TEST_F(CallsTest, EveryFamilyBindingNamesARowOnce) { EXPECT_EQ(BindingFault(), ""); }

TEST_F(CallsTest, EventRunsByIndexByNameAndWithArguments) {
  load("sub Form_Load(a, b$)\n  print b$ + a\nendsub\nfunction f(x)\n  f = x\nendfunction\nprint \"top\"\n");
  output().clear();
  // Call text evaluates its arguments first, so a = 4 and b$ = "xy", and print shows "xy4".
  EXPECT_EQ(RunScript(c->interp, "Form_Load(4, \"x\" + \"y\")", RunMode::kCallText, -1, true), kRunEnded);
  EXPECT_EQ(output(), "xy4\n");
  // Runs by event index and then by name in lower case. Both print "0" because their parameters
  // start empty.
  EXPECT_EQ(RunScript(c->interp, nullptr, RunMode::kRoutine, c->interp.script.events[kFormLoad], true), kRunEnded);
  EXPECT_EQ(RunScript(c->interp, "form_load", RunMode::kRoutine, -1, true), kRunEnded);
  EXPECT_EQ(output(), "xy4\n0\n0\n") << "without arguments the parameters start empty";
  EXPECT_EQ(c->interp.frame, 0);
  EXPECT_EQ(RunRoutineCall(*c, "Form_Load(2, \"posted\")"), 1) << "a routine call posted to the window";
  EXPECT_EQ(output(), "xy4\n0\n0\nposted2\n");
  // f is a function, so running it as an event stops with kErrEventNotSub rather than running its
  // body.
  EXPECT_EQ(RunScript(c->interp, "f(1)", RunMode::kCallText, -1, true), kRunStopped);
  EXPECT_EQ(c->interp.error.number, kErrEventNotSub);
  ClearError(c->interp);
  EXPECT_EQ(RunScript(c->interp, "nothing", RunMode::kRoutine, -1, true), kRunStopped);
  EXPECT_EQ(c->interp.error.number, kErrUndefinedLabel);
}

// An error inside a routine leaves its frames in use until the run ends; the next run of the
// routine starts with fresh locals.
TEST_F(CallsTest, RoutineRunsAgainAfterAnErrorInsideIt) {
  // Form_Load(1) fails on a(5) after dim a(2). Form_Load(2) prints g(2,"ab") + g(3,"") = 4 + 3 =
  // 7, and Form_Load(5) prints 7 + 6 = 13.
  load("function g(n, s$)\n  m = n\n  if n = 1 then\n    dim a(2)\n    a(5) = 1\n  endif\n"
       "  g = m + len(s$)\nendfunction\nsub Form_Load(n)\n  print g(n, \"ab\") + g(n + 1, \"\")\nendsub\n");
  output().clear();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(RunScript(c->interp, "Form_Load(1)", RunMode::kCallText, -1, true), kRunStopped);
    EXPECT_EQ(c->interp.error.number, kErrBounds);
    // After the failed run the frame depth is back at 0, so the next round starts from the top
    // level.
    EXPECT_EQ(c->interp.frame, 0);
    ClearError(c->interp);
    EXPECT_EQ(RunScript(c->interp, round ? "Form_Load(5)" : "Form_Load(2)", RunMode::kCallText, -1, true), kRunEnded);
  }
  EXPECT_EQ(output(), "7\n13\n");
}

// A right argument for each letter, and one of the wrong kind.
const char* goodArgument(char letter) {
  // Each argument names something the prelude in callRow declares: n, ia, fa, sa$ and s$.
  switch (letter) {
    case 'i': case 'k': case 'n': case 'm': return "1";
    case 's': case 'l': return "\"a\"";
    case 'b': case 'g': return "sa$";
    case 'c': return "ia";
    case 'f': return "fa";
    case 'd': case 'e': case 'j': case 'o': return "n";
    case 'w': return "a";
    default: return "s$"; // a h v x
  }
}
const char* wrongArgument(char letter) {
  switch (letter) {
    case 'i': case 'k': case 'n': case 'm': return "s$";
    case 's': case 'l': return "ia";
    case 'w': return "1";
    default: return "\"x\"";
  }
}

// A row counts as a built-in when it yields a string, value or real, is not intrinsic, and is not
// a block keyword.
bool isBuiltin(const KeywordRow& r) {
  return (r.kind & (kKindString | kKindValue | kKindReal)) && !IsIntrinsic(r.id) && !(r.kind & kKindBlock);
}

// Runs `target = name(args)` in a fresh page with variables of every kind declared.
int callRow(AppContext& c, const KeywordRow& r, const std::string& args) {
  static const std::string prelude =
      "dimi n, ia(3)\ndimf fa(3)\ndims sa$(3)\ns$ = \"text\"\nx = 0\nx$ = \"\"\n";
  // String rows assign to x$, so the assignment's own type check does not mask the call's result.
  std::string target = r.kind & kKindString ? "x$" : "x";
  ClearError(c.interp);
  SetQuit(c, false);
  // A failed load returns -1, which the nonzero checks also accept.
  if (!LoadScriptBytes(c.interp, prelude + target + " = " + std::string(r.name) + "(" + args + ")\n", kFormInline)) return -1;
  RunLoadedScript(c);
  return c.interp.error.number;
}

TEST_F(CallsTest, EveryBuiltinRowSurvivesMisuse) {
  test::ExitCatcher exit;
  // A known-good call must return 0 first, or every check below would pass for the wrong reason.
  ASSERT_EQ(callRow(*c, *LookupKeywordRow("len"), "s$"), 0) << "the fixture itself runs";
  int rows = 0;
  for (const KeywordRow& r : KeywordTable()) {
    if (!isBuiltin(r)) continue;
    ++rows;
    std::string letters;
    int required = 0;
    // Only the letters before the first comma are read, since defaults follow it. A blank marks
    // where the required letters end: "sin d,0" gives letters "sind" with 3 required.
    for (char ch : r.signature.substr(0, r.signature.find(','))) {
      if (ch == ' ') required = (int)letters.size();
      else letters += ch;
    }
    // With no blank anywhere in the signature, every letter is required.
    if (r.signature.find(' ') == std::string_view::npos) required = (int)letters.size();
    bool special = r.signature.empty() && r.kind == (kKindStatement | kKindValue);

    int none = callRow(*c, r, "");
    if (required > 0 || special) {
      EXPECT_NE(none, 0) << r.name << "()";
    }

    std::string many;
    for (int k = 0; k < 21; ++k) many += k ? ", 1" : "1";
    EXPECT_NE(callRow(*c, r, many), 0) << r.name << " with 21 arguments";

    std::string good;
    for (size_t k = 0; k < letters.size(); ++k) good += (k ? ", " : "") + std::string(goodArgument(letters[k]));
    int right = callRow(*c, r, good);
    // A row with no handler, unless special, must report kErrUnsupportedFunction even when its
    // arguments are right.
    if (!RowHandler(r) && !special) {
      EXPECT_EQ(right, kErrUnsupportedFunction) << r.name << "(" << good << ")";
    }

    // Only position w gets a wrong argument, so each failure points at a single letter.
    for (size_t w = 0; w < letters.size(); ++w) {
      std::string args;
      for (size_t k = 0; k < letters.size(); ++k)
        args += (k ? ", " : "") + std::string(k == w ? wrongArgument(letters[k]) : goodArgument(letters[k]));
      EXPECT_NE(callRow(*c, r, args), 0) << r.name << "(" << args << ")";
    }
  }
  // The lower bound catches a filter that skips most of the table and so checks almost nothing.
  EXPECT_GT(rows, 230);
  EXPECT_EQ(exit.calls, 0) << "misuse is a script error, never fatal";
}

TEST_F(CallsTest, SandboxRefusesWhatReachesOutside) {
  // With sandboxed set, each of these calls must stop with kErrUnsupportedFunction, while the len
  // script afterwards still runs with no error.
  c->interp.sandboxed = true;
  for (const char* line : {"x = os_exec(\"true\")", "x = loadlib(\"libc.so.6\")", "x = sleep(100000)",
                           "x = setosvar(\"*KILLPROC=1\", \"\")"}) {
    load(std::string(line) + "\n");
    RunLoadedScript(*c);
    EXPECT_EQ(c->interp.error.number, kErrUnsupportedFunction) << line;
  }
  load("x = len(\"abc\")\nprint x\n");
  RunLoadedScript(*c);
  EXPECT_EQ(c->interp.error.number, 0);
}

} // namespace
} // namespace yorv::script
