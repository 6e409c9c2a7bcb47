// Form data on a parsed page: getformdata and setformdata round trip, the encoding of what leaves
// the page, setformdata given bad or hostile text, the field built-ins, and the validation that
// stops a submit with its message.
#include <gtest/gtest.h>

#include <string>

#include "bundle/bundle_file.h"
#include "forms/form_data.h"
#include "forms/markup.h"
#include "forms/name_index.h"
#include "forms/page_load.h"
#include "forms/page_submit.h"
#include "platform/message.h"
#include "test_support.h"

namespace yorv::forms {
namespace {

// Twelve controls, one of each kind. The radio group r holds two buttons with b checked, and the
// list holds value/text pairs with 2 selected.
const char* const kPage =
    "<TEXT NAME=\"t\" VALUE=\"abc\"><TEXT NAME=\"n\" VALUE=\"12\">"
    "<CHECK NAME=\"on\" CHECKED=\"1\"><CHECK NAME=\"off\" VALUE=\"v\">"
    "<RADIO NAME=\"r\" VALUE=\"a\"><RADIO NAME=\"r\" VALUE=\"b\" CHECKED=\"1\">"
    "<LIST NAME=\"l\" VALUE=\"2\" ITEMS=\"1,one,2,two,3,three\"><COMBO NAME=\"cb\" VALUE=\"x\" ITEMS=\"x,y\">"
    "<LABEL NAME=\"lb\" VALUE=\"label\"><BUTTON NAME=\"b\" VALUE=\"Press\"><HIDDEN NAME=\"h\" VALUE=\"hid\">"
    "<SUBMIT NAME=\"go\" VALUE=\"Go\" URL=\"!next.frm\">";

class FormData : public test::BundleScriptTest {
 protected:
  void SetUp() override {
    BundleScriptTest::SetUp();
    platform::ClearMessages();
    parse(kPage);
  }
  void TearDown() override {
    ReleasePage(*c);
    BundleScriptTest::TearDown();
  }
  // Clears the page first, so each parse starts from an empty page and name index.
  void parse(const std::string& markup) {
    ClearPage(*c);
    ASSERT_EQ(ParsePage(*c, markup, "!p.frm", false), kParseBuilt) << markup;
  }
  // The index picks among controls sharing a name, such as the two r buttons.
  FormObject& obj(std::string_view name, int index = 0) {
    FormObject* o = FindObject(c->page.names, c->page.objects, name, index);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // Position in page.objects, matched with SameName, used to set the focus; -1 when absent.
  int indexOf(std::string_view name) {
    for (size_t i = 0; i < c->page.objects.size(); ++i)
      if (SameName(c->page.objects[i]->Name, name)) return (int)i;
    return -1;
  }
};

TEST_F(FormData, WhatLeavesThePage) {
  // With nothing focused the URL part is empty, so the data starts with "?".
  EXPECT_EQ(run("x = getformdata(d$) : print x, \" \", d$"),
            "1 ?t=abc&n=12&on=1&off=&r=b&l=2&cb=x&h=hid&go=Go\n")
      << "no label or button; an unchecked box gives its name; one radio of the group";
  obj("t").value = "a b&c+d=?%  \r\n";
  c->page.focus = indexOf("go");
  // Space becomes "+", and "&", "+", "=", "?" and "%" are percent-escaped. The trailing blanks and
  // CR LF are trimmed first.
  EXPECT_EQ(run("x = getformdata(d$) : print d$"),
            "!next.frm?t=a+b%26c%2Bd%3D%3F%25&n=12&on=1&off=&r=b&l=2&cb=x&h=hid&go=Go\n")
      << "the focused submit's URL first";
  EXPECT_EQ(obj("t").value, "a b&c+d=?%") << "the trailing blanks and controls are gone from the field too";
  obj("t").value = std::string(300, 'x');
  c->page.focus = -1;
  // 293 = "?t=" (3) + 250 x's + "&n=12&on=1&off=&r=b&l=2&cb=x&h=hid&go=Go" (40).
  EXPECT_EQ(run("x = getformdata(d$) : print len(d$)"), "293\n") << "a value leaves with at most 250 bytes";
}

TEST_F(FormData, TooMuchForTheDestinationGivesNothing) {
  // Four 250-byte values make the data too long for the destination, so getformdata returns 0 and
  // empties d$ instead of cutting it.
  for (const char* name : {"t", "n", "h", "go"}) obj(name).value = std::string(250, 'x');
  EXPECT_EQ(run("d$ = \"old\" : x = getformdata(d$) : print x, \"[\", d$, \"]\""), "0[]\n");
}

TEST_F(FormData, SetFormDataRoundTrip) {
  // Twenty fields of every kind that carries a value.
  std::string page;
  for (int i = 0; i < 13; ++i) page += "<TEXT NAME=\"f" + std::to_string(i) + "\" VALUE=\"v " + std::to_string(i) + "&\">";
  page += "<CHECK NAME=\"c1\" CHECKED=\"1\"><CHECK NAME=\"c2\"><RADIO NAME=\"r\" VALUE=\"a\" CHECKED=\"1\"><RADIO NAME=\"r\" VALUE=\"b\">"
          "<LIST NAME=\"l\" VALUE=\"2\" ITEMS=\"1,one,2,two\"><COMBO NAME=\"cb\" VALUE=\"y\" ITEMS=\"x,y\">"
          "<PASSWORD NAME=\"pw\" VALUE=\"s=e+c\"><DATE NAME=\"d\" VALUE=\"20240131\">";
  parse(page);
  EXPECT_EQ(run("x = getformdata(d$)\n"
                "x = setformdata(\"?f0=&f1=&f2=&f3=&f4=&f5=&f6=&f7=&f8=&f9=&f10=&f11=&f12=\")\n"
                "#c1 = 0 : #c2 = 1 : #r = \"b\" : #l = \"1\" : #cb = \"x\" : #pw = \"\" : #d = \"20000101\"\n"
                "print setformdata(d$)\n"
                "x = getformdata(e$) : print d$ = e$\n"
                "print #f0$, \"|\", #f12$, \"|\", #c1, #c2, #r$, #l$, #cb$, #cb.selidx, \"|\", #pw$, \"|\", #d$"),
            "20\n1\nv 0&|v 12&|10a2y1|s=e+c|20240131\n");
}

TEST_F(FormData, SetFormDataTakesAnyText) {
  struct Case {
    const char* data;
    const char* show; // a script that prints what changed
    const char* out;  // "count|what it printed"
  };
  // The count is the number of name=value pairs applied. A repeated name counts twice and its last
  // value wins.
  const Case cases[] = {
      {"?t=x+y%26z%3D", "#t$", "1|x y&z="},
      {"!page.frm?T=Upper", "#t$", "1|Upper"},                 // any case, after a URL
      {"?nosuch=1&t", "#t$", "0|abc"},                          // no such name, no "="
      {"t=before&n=5", "#t$ + #n$", "1|abc5"},                  // the text before "?"/"&" is the URL
      {"?=5&&&t=", "#t$", "1|"},
      {"?t=%zz%4%", "#t$", "1|%zz%4%"},                         // broken escapes stay as written
      {"?t=a%00b", "#t$", "1|a"},                               // a NUL ends the value
      {"?t=1&t=2", "#t$", "2|2"},
      {"?on=&off=0", "#on, #off", "2|01"},                      // any non-empty value checks
      {"?r=a", "#r[0].checked, #r[1].checked", "1|10"},
      {"?r=A", "#r[0].checked, #r[1].checked", "1|00"},         // radio values compare exactly
      {"?l=3&cb=Y", "#l.selidx, #cb.selidx, #cb$", "2|21Y"},
      {"?l=9", "#l.selidx", "1|1"},                             // no such item: the selection stays
      {"?lb=new&b=Push", "#lb$ + #b$", "2|newPush"},
  };
  for (const Case& k : cases) {
    // Re-parses for each case, so one case's changes never reach the next.
    parse(kPage);
    EXPECT_EQ(run(std::string("x = setformdata(\"") + k.data + "\") : print x, \"|\", " + k.show),
              std::string(k.out) + "\n")
        << k.data;
  }
  parse(kPage);
  // The caret is moved off 0, so the check at 720 shows that setting a value resets it.
  obj("t").caret = 2;
  std::string long_value = "?t=" + std::string(1000, 'q') + "&n=" + std::string(400, '%');
  // Both pairs apply. 1000 q's decode to 250 bytes, cut to 248 by the field's MaxLength. The 400
  // broken "%" escapes stay literal and are cut the same way.
  EXPECT_EQ(ApplyFormData(c->page, long_value), 2);
  EXPECT_EQ(obj("t").value, std::string(248, 'q')) << "250 bytes decoded, cut to the field's MaxLength";
  EXPECT_EQ(obj("t").caret, 0);
  EXPECT_EQ(obj("n").value.size(), 248u);
  std::string many;
  // 100000 unknown pairs change nothing and return 0.
  for (int i = 0; i < 100000; ++i) many += "&x" + std::to_string(i) + "=1";
  EXPECT_EQ(ApplyFormData(c->page, many), 0) << "many unknown names: nothing";
}

TEST_F(FormData, FieldBuiltins) {
  c->page.focus = indexOf("n");
  const struct {
    const char* script;
    const char* out;
  } cases[] = {
      {"print getfldcount", "12"},
      {"print getfldname$(0), getfldname$(1, 2), getfldname$(1, 4), getfldname$(0, -1, 14)", "tnrcb"},
      {"print \"[\", getfldname$(99), getfldname$(-1), getfldname$(0, 33), \"]\"", "[]"},
      {"a$ = getfldname$(1, 4, -1, p) : print a$, p : a$ = getfldname$(5, 2, -1, p) : print p", "r5\n-1"},
      {"print getfldtype(0), getfldtype(2), getfldtype(6), getfldtype(12), getfldtype(-1)", "21300"},
      {"print getfldval$(3), \"|\", getfldval$(5), \"|\", getfldval$(6), \"|\", getfldval$(99)", "v|b|2|"},
      {"print getfldval2$(\"off\"), getfldval2$(\"R\"), getfldval2$(\"l\"), \"[\", getfldval2$(\"x\"), \"]\"", "0b2[]"},
      {"print setfldval(\"T\", \"new\"), #t$, setfldval(\"r\", \"a\"), #r$, setfldval(\"x\", \"1\")", "1new1a0"},
      {"print curfld$", "n"},
  };
  for (const auto& k : cases) {
    parse(kPage);
    // The parse clears the focus, so it is set again for curfld$.
    c->page.focus = indexOf("n");
    EXPECT_EQ(run(k.script), std::string(k.out) + "\n") << k.script;
  }
  c->page.focus = -1;
  EXPECT_EQ(run("print \"[\" + curfld$ + \"]\""), "[]\n");
}

// A submit validates the page first: the first failing field takes the focus, its message is
// shown and nothing is sent.
TEST_F(FormData, ValidationStopsTheSubmit) {
  c->interp.authenticated = true;
  // Gives a passing submit an existing page to go to.
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "next.frm", "<LABEL NAME=\"done\">", 0), 1);
  struct Case {
    const char* fields;
    const char* message; // "" = sent
  };
  // VALIDATE 1 and 3 refuse empty fields, and 2 refuses non-numbers; " -1.5e3 " passes with its
  // blanks and exponent. Hidden fields, HIDDEN, MULTILINE, CHECK and VALIDATE 10 are not checked.
  // In the last case f fails before g, and only f's message is shown.
  const Case cases[] = {
      {"<TEXT NAME=\"f\" VALIDATE=\"1\">", "Error: Field Empty !"},
      {"<TEXT NAME=\"f\" VALIDATE=\"2\" VALUE=\"12a\">", "Enter Numeric Field."},
      {"<TEXT NAME=\"f\" VALIDATE=\"3\">", "Error: Field Empty !"},
      {"<TEXT NAME=\"f\" VALIDATE=\"2\" VALUE=\" -1.5e3 \">", ""},
      {"<PASSWORD NAME=\"f\" VALIDATE=\"1\">", "Error: Field Empty !"},
      {"<LIST NAME=\"f\" VALIDATE=\"2\" VALUE=\"x\" ITEMS=\"x,one\">", "Enter Numeric Field."},
      {"<COMBO NAME=\"f\" VALIDATE=\"1\" ITEMS=\"a,b\">", "Error: Field Empty !"},
      {"<TEXT NAME=\"f\" VALIDATE=\"1\" HIDDEN=\"1\">", ""},
      {"<HIDDEN NAME=\"f\" VALIDATE=\"1\">", ""},
      {"<MULTILINE NAME=\"f\" VALIDATE=\"1\">", ""},
      {"<TEXT NAME=\"f\" VALIDATE=\"10\">", ""},
      {"<CHECK NAME=\"f\" VALIDATE=\"1\">", ""},
      {"<TEXT NAME=\"ok\" VALUE=\"1\" VALIDATE=\"3\"><TEXT NAME=\"f\" VALIDATE=\"2\" VALUE=\"x\"><TEXT NAME=\"g\" VALIDATE=\"1\">",
       "Enter Numeric Field."},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "v.frm", std::string(k.fields) + "<SUBMIT NAME=\"go\" URL=\"!next.frm\">", 0), 1);
    ASSERT_EQ(LoadPage(*c, "!v.frm"), 1);
    c->page.focus = indexOf("go");
    // The validation message is written to stderr as "Message: " followed by the text.
    testing::internal::CaptureStderr();
    int rc = ActivateFocused(*c);
    std::string said = testing::internal::GetCapturedStderr();
    if (*k.message) {
      EXPECT_EQ(rc, 0) << k.fields;
      EXPECT_EQ(said, std::string("Message: ") + k.message + "\n") << k.fields;
      EXPECT_EQ(c->page.focus, indexOf("f")) << k.fields;
      // A refused submit leaves the history on v.frm. A sent one moves it to next.frm with the
      // form data after "?".
      EXPECT_EQ(c->nav.history.current, "!v.frm") << k.fields;
    } else {
      EXPECT_EQ(rc, 1) << k.fields;
      EXPECT_EQ(said, "") << k.fields;
      EXPECT_EQ(c->nav.history.current.substr(0, 10), "!next.frm?") << k.fields;
    }
  }
}

} // namespace
} // namespace yorv::forms
