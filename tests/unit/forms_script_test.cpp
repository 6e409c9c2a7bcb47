// Scripts reaching form objects: #name values, #name.property, #name[index], methods and indexed
// properties, and their failures, on a parsed page.
#include <gtest/gtest.h>

#include <string>

#include "forms/markup.h"
#include "forms/name_index.h"
#include "forms/page.h"
#include "script/interp.h"
#include "script/source.h"
#include "script/state.h"
#include "test_support.h"

namespace yorv::forms {
namespace {

const char* const kPage =
    "<TEXT NAME=\"t\" VALUE=\"abc\"><TEXT NAME=\"t\" VALUE=\"second\">"
    "<CHECK NAME=\"on\" CHECKED=\"1\"><CHECK NAME=\"off\"><CHECK NAME=\"off5\" VALUE=\"5\">"
    "<RADIO NAME=\"r\" VALUE=\"a\"><RADIO NAME=\"r\" VALUE=\"b\" CHECKED=\"1\">"
    "<LIST NAME=\"l\" ITEMS=\"1,one,2,two,3,three\"><COMBO NAME=\"cb\" ITEMS=\"x,y\"><LABEL NAME=\"lb\" VALUE=\"hi\">"
    "<CALC NAME=\"k\" VALUE=\"1.5\">";

class FormScript : public test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    c->display.width = 240;
    ASSERT_EQ(ParsePage(*c, kPage, "!p.frm", false), kParseBuilt) << c->page.excerpt;
  }
  // The page and the interpreter as they were at the start, for the next case of a table.
  void fresh() {
    script::ReleaseInterpreter(*c);
    script::ResetInterpreter(*c);
    ASSERT_EQ(ParsePage(*c, kPage, "!p.frm", false), kParseBuilt);
    output().clear();
  }
  // Runs text; the error number (0 = none).
  int run(const std::string& text) {
    script::ClearError(c->interp);
    if (!script::LoadScriptBytes(c->interp, text, script::kFormInline)) return -1;
    script::RunLoadedScript(*c);
    return c->interp.error.number;
  }
  FormObject& obj(std::string_view name, int index = 0) {
    FormObject* o = FindObject(c->page.names, c->page.objects, name, index);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
};

struct Case {
  const char* script;
  const char* out;
};

TEST_F(FormScript, ValuesPropertiesAndMethods) {
  const Case cases[] = {
      // values as numbers and texts; an unchecked box reads 0 whatever its value
      {"print #on, #on$, #off, #off$, #off5, #off5$", "110000\n"},
      {"print #r$, #r[0]$", "bb\n"},
      {"print #t$, \" \", #t[1]$, \" \", #t[2-1]$", "abc second second\n"},
      {"#t = \"new\" : #t[1] = 7 : print #t$, \"|\", #t[1]$", "new|      7.00\n"},
      {"#off = 3 : #on = 0 : print #off, #on", "10\n"},
      {"#k = #k * 3 : print #k$, \"|\", #k", "      4.50|5\n"}, // a CALC without FORMAT: "%10.2f"
      {"#r = \"a\" : print #r$, #r[0].checked, #r[1].checked", "a10\n"},
      {"#l = \"3\" : print #l$, #l.selidx", "32\n"},
      // properties, the tag and the bare specials of text fields
      {"#t.W = 50 : print #t.w, \" \", #t.maxlength, \" \", #t.cursor", "50 248 0\n"},
      {"#t.maxlength = 2000 : #t.maxlength = 0 : print #t.maxlength", "2000\n"},
      {"#t.tag = 2.5 : print #t.tag$, \"|\", #t.tag", "     2.500|3\n"},
      // list items
      {"#l.additem \"4\", \"four\" : print #l.itemcount, #l.itemlabel$(3)", "4four\n"},
      {"#l.removeitem(0) : print #l.itemcount, #l.itemvalue$(0)", "22\n"},
      {"#l.selected(2) = 1 : print #l.selidx, #l.selected(2), #l.selected(0)", "210\n"},
      {"#l.ItemLabel$(1) = \"zwei\" : print #l.itemlabel$(1)", "zwei\n"},
      {"#cb.additem \"z\" : #cb.removeall : print #cb.itemcount, \" \", #cb.selidx", "0 -1\n"},
      // methods every class has
      {"#t.move 5, 6, 0 : #t.hide : print #t.x, #t.y, #t.hidden : #t.show : print #t.hidden", "561\n0\n"},
  };
  for (const Case& k : cases) {
    fresh();
    EXPECT_EQ(run(k.script), 0) << k.script << ": " << c->interp.error.message;
    EXPECT_EQ(output(), k.out) << k.script;
  }
}

struct Failure {
  const char* script;
  int number;
  const char* message; // the start of the error's message; empty for a table text
};

TEST_F(FormScript, FailuresNameWhatFailed) {
  const Failure cases[] = {
      {"x = #t[5]", 23, "Form Object Not Found  - #t[5]"},
      {"x = #nosuch.w", 23, "Form Object Not Found  - #nosuch.w"},
      {"x = #t.nosuch", 24, "Form Object Property Not Found - nosuch"},
      {"#t.H = 5", 79, "Property Readonly"},
      {"#t.Items = \"a\"", 24, "Form Object Property Not Found - Items"},
      {"#l.selidx = 99", 42, ""},
      {"#l.removeitem 3", 42, ""},
      {"x$ = #l.itemlabel$(-1)", 42, ""},
      {"#t.frobnicate", 41, "Method not Found (Property?) - frobnicate"},
      {"#l.frobnicate", 41, "Method not Found. - frobnicate"},
      {"#l.selected(1 = 1", 19, ""},
      {"#l.selected(1) 1", 45, ""},
      {"x$ = #t$(1, 2)", 41, "Method not Found. - t"},
  };
  for (const Failure& k : cases) {
    fresh();
    EXPECT_EQ(run(k.script), k.number) << k.script;
    EXPECT_EQ(c->interp.error.message.rfind(k.message, 0), 0u) << k.script << ": " << c->interp.error.message;
  }
  // A failed property set leaves the object as it was.
  fresh();
  EXPECT_EQ(run("#l.selidx = 1 : #l.selidx = 99"), 42);
  EXPECT_EQ(run("print #l.selidx"), 0);
  EXPECT_EQ(output(), "1\n");
}

TEST_F(FormScript, HidingTheFocusedObjectPassesTheFocusOn) {
  EXPECT_EQ(run("#t.setfocus : #t.hide"), 0);
  EXPECT_EQ(c->page.focus, 1) << "the second TEXT is the next object that takes the focus";
  EXPECT_EQ(run("#on.setfocus : #cb.hide : #on.hide"), 0);
  EXPECT_EQ(c->page.focus, 3) << "hiding another object leaves the focus; the next one is a CHECK";
  EXPECT_TRUE(c->page.repaint);
}

// The statements run three times: once read and compiled, then from the compiled form.
TEST_F(FormScript, ReferencesInLoopsGiveTheSameResultsEachRun) {
  EXPECT_EQ(run("for i = 0 to 2\n  #t[i % 2] = i\n  print #t[i % 2], \" \", #t.w + i\nnext"), 0);
  EXPECT_EQ(output(), "0 100\n1 101\n2 102\n") << c->interp.error.message;
}

} // namespace
} // namespace yorv::forms
