// The compiled form's life: it goes with the script it was compiled from, lives on while a run
// still uses it, and is never made when compilation is off.
#include <gtest/gtest.h>

#include <string>

#include "host/context.h"
#include "script/encode.h"
#include "script/interp.h"
#include "script/program.h"
#include "script/state.h"
#include "script/tokens.h"
#include "test_support.h"

namespace yorv::script {
namespace {

class CodeTest : public test::ScriptTest {
 protected:
  int run(const std::string& text) {
    if (!LoadScriptBytes(c->interp, text, kFormInline)) return -1;
    return RunLoadedScript(*c);
  }
};

// The page a function asks for mid-expression replaces the script; its text may lie where the old
// one lay, so what was compiled for the old one must not run for it.
std::string gNextPage;
int loadNext(AppContext& c, std::string_view, bool) {
  std::string text = std::move(gNextPage);
  gNextPage.clear();
  if (!LoadScriptBytes(c.interp, text, kFormInline)) return 0;
  c.interp.authenticated = true;
  return RunLoadedScript(c);
}

TEST_F(CodeTest, APageChangeInsideAnExpressionDropsWhatWasCompiled) {
  c->interp.loadPage = loadNext;
  c->interp.authenticated = true;
  gNextPage = "y = 2 * 3 : print y\nfor i = 1 to 2 : print i : next\n";
  run("function f()\n  loadurl \"next\"\n  f = 1\nendfunction\nx = 1 + 2 : print x\n"
      "for i = 1 to 3 : x = x + f() : print \"after\" : next\n");
  EXPECT_EQ(output(), "3\n6\n1\n2\n");
  EXPECT_EQ(c->interp.error.number, 0);
}

// Dropping the compiled form while a run is inside it (a nested run of a function, a loop whose
// condition was compiled) keeps it until the outermost run ends: the run goes on with a new one.
TEST_F(CodeTest, CompiledCodeDroppedMidRunLivesUntilTheRunEnds) {
  const std::string text =
      "function g(n)\n  g = n * 2\nendfunction\n"
      "i = 0\nwhile i < 3\n  i = i + 1 : s = g(i) + i\n  print s\nwend\nprint \"done\"\n";
  run(text);
  std::string expected = output();
  ASSERT_EQ(expected, "3\n6\n9\ndone\n");
  output().clear();
  c->interp.printSink = [](AppContext& ctx, std::string_view s) {
    ForgetTokens(ctx.interp); // as when the script's text goes, but this text stays: the run reads on
    output().append(s);
    EXPECT_TRUE(ctx.interp.runDepth > 0);
  };
  run(text);
  EXPECT_EQ(output(), expected);
  EXPECT_TRUE(c->interp.retiredCode.empty()); // released when the run ended
}

// Coded text whose lines run together (a line end spoilt into a blank): the loop body after a for
// starts past the next line's marker, which the for statement read while looking for `step`. A
// compiled statement there passes no marker, as reading the text again from there passes none,
// so an error on a later pass names the line the text reader names.
TEST_F(CodeTest, AStatementAfterAPutBackTokenNotesNoMarkerOfItsOwn) {
  EncodeOptions o;
  o.file = "f";
  std::string coded;
  EncodeFailure why;
  ASSERT_EQ(EncodeScript(c->interp, "for i = 1 to 3\n  x = 1 / (2 - i)\nnext i\n", o, coded, why), 1);
  size_t at = coded.find("3\n");
  ASSERT_NE(at, std::string::npos);
  coded[at + 1] = ' ';
  std::string reports[2];
  for (bool compile : {true, false}) {
    ResetInterpreter(*c);
    c->interp.compile = compile;
    c->interp.reportSink = [](AppContext&, std::string_view text) { output().append(text); };
    output().clear();
    if (LoadScriptBytes(c->interp, coded, kFormFile)) RunLoadedScript(*c);
    reports[compile] = output();
    EXPECT_EQ(c->interp.error.number, 91) << compile;
  }
  EXPECT_NE(reports[0].find("f$$3"), std::string::npos) << reports[0];
  EXPECT_EQ(reports[1], reports[0]);
}

TEST_F(CodeTest, NothingIsCompiledWhenCompilationIsOff) {
  c->interp.compile = false;
  run("for i = 1 to 3\n  x = x + i * 2\nnext\nprint x\n");
  EXPECT_EQ(output(), "12\n");
  EXPECT_EQ(c->interp.code, nullptr);
}

} // namespace
} // namespace yorv::script
