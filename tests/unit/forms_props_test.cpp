// Form objects: the name index, property access from markup and scripts, values as scripts read
// and set them, and the follow-ups of assignments.
#include <gtest/gtest.h>

#include <string>

#include "forms/attr_values.h"
#include "forms/markup.h"
#include "forms/name_index.h"
#include "forms/object_value.h"
#include "forms/page.h"
#include "forms/properties.h"
#include "test_support.h"

namespace yorv::forms {
namespace {

// Fixture that builds pages straight from markup on a 240-wide display, without any script.
class Props : public test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    c->display.width = 240;
  }
  // Markup is parsed as if it came from "!p.frm", and it must build a page.
  void parse(const std::string& text) { ASSERT_EQ(ParsePage(*c, text, "!p.frm", false), kParseBuilt); }
  // Finds an object by name and same-name index, recording a failure when there is none.
  FormObject& obj(std::string_view name, int index = 0) {
    FormObject* o = FindObject(c->page.names, c->page.objects, name, index);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // A script assignment with its follow-up, as the interpreter makes it.
  int assign(FormObject& o, std::string_view prop, double v) {
    PropRef p = FindProperty(o.kind, prop, kPropInt | kPropColour | kPropNumber);
    Assigned a;
    a.number = v;
    if (p && IntPlace(o, p)) a.before = *IntPlace(o, p);
    int rc = SetPropertyNumber(*c, o, prop, v, err);
    // Only results asking for a repaint or a special follow-up go on to FollowUp; others are
    // returned as they are.
    if (rc != kPropStoredRepaint && rc != kPropSpecialDue) return rc;
    return FollowUp(*c, c->page, o, p, a, err);
  }
  FormError err;
};

TEST_F(Props, CollidingNamesFindTheirOwnObjects) {
  // The two names have the same NameHash, yet each lookup finds its own object; case is ignored,
  // and neither name has a second object.
  ASSERT_EQ(NameHash("kv1t5dee"), NameHash("kxrbjvb"));
  parse("<TEXT NAME=\"kv1t5dee\" VALUE=\"first\"><TEXT NAME=\"KXRBJVB\" VALUE=\"second\">");
  EXPECT_EQ(obj("kv1t5dee").value, "first");
  EXPECT_EQ(obj("kxrbjvb").value, "second");
  EXPECT_EQ(FindObject(c->page.names, c->page.objects, "kxrbjvb", 1), nullptr);
}

TEST_F(Props, IndexedNamesInPageOrder) {
  // Lookups ignore case, and the index counts same-named objects in page order: "a" and "A" are
  // indices 0 and 1, -3 gives index 0, and 5 finds nothing.
  parse("<TEXT NAME=\"a\" VALUE=\"0\"><TEXT NAME=\"b\"><TEXT NAME=\"A\" VALUE=\"1\">");
  EXPECT_EQ(obj("a", 1).value, "1");
  EXPECT_EQ(obj("a", -3).value, "0");
  EXPECT_EQ(FindObject(c->page.names, c->page.objects, "a", 5), nullptr);
  // After ClearPage no name is found.
  ClearPage(*c);
  EXPECT_EQ(FindObject(c->page.names, c->page.objects, "a", 0), nullptr);
}

TEST_F(Props, CheckValues) {
  parse("<CHECK NAME=\"c\"><CHECK NAME=\"d\" VALUE=\"7\">");
  FormObject& ch = obj("c");
  // A checkbox reads 1 or 0 by its checked state; "yes" checks it and "0" unchecks it.
  EXPECT_EQ(ValueNumber(ch), 0); // unchecked reads 0 even though its value is "1"
  EXPECT_EQ(ValueText(c->page, ch), "0");
  SetValueText(c->page, ch, "yes");
  EXPECT_EQ(ValueNumber(ch), 1);
  EXPECT_EQ(ValueText(c->page, ch), "1");
  EXPECT_EQ(ch.value, "1"); // checking leaves the value text alone
  ch.value.clear();
  // Once checked, it reads "1" even with its value text cleared, while d, set to 5, reads its own
  // value "7" and the number 1.
  EXPECT_EQ(ValueText(c->page, ch), "1");
  SetValueText(c->page, ch, "0");
  EXPECT_EQ(ValueNumber(ch), 0);
  FormObject& d = obj("d");
  SetValueNumber(*c, c->page, d, 5);
  EXPECT_EQ(ValueText(c->page, d), "7");
  EXPECT_EQ(ValueNumber(d), 1);
}

// A radio group reads as the value of its checked member from any member; setting the value moves
// the check and clears the others.
TEST_F(Props, RadioGroupValue) {
  parse("<RADIO NAME=\"g\" VALUE=\"a\"><RADIO NAME=\"g\" VALUE=\"b\" CHECKED=\"1\"><RADIO NAME=\"g\" VALUE=\"c\">");
  EXPECT_EQ(ValueText(c->page, obj("g", 2)), "b");
  SetValueText(c->page, obj("g", 1), "c");
  EXPECT_EQ(ValueText(c->page, obj("g", 0)), "c");
  EXPECT_EQ(obj("g", 1).Checked, 0);
  // Assigning Checked 1 to the first member moves the group's value to "a" and clears the member
  // checked before.
  ASSERT_EQ(assign(obj("g", 0), "Checked", 1), kDueRepaint);
  EXPECT_EQ(ValueText(c->page, obj("g", 2)), "a");
  EXPECT_EQ(obj("g", 2).Checked, 0);
}

TEST_F(Props, MaxLengthLimits) {
  parse("<TEXT NAME=\"t\" VALUE=\"abcdef\"><COMBO NAME=\"c\">");
  FormObject& t = obj("t");
  struct Case {
    double set;
    int32_t want;
  };
  // 0 and negative lengths give 248; 1048576 leaves 2000 here while 1048575 is taken, and 3 cuts
  // "abcdef".
  const Case kCases[] = {{0, 248}, {-5, 248}, {2000, 2000}, {1048576, 2000}, {1048575, 1048575}, {3, 3}};
  for (const Case& k : kCases) {
    EXPECT_EQ(SetPropertyNumber(*c, t, "maxlength", k.set, err), kPropStored) << k.set;
    EXPECT_EQ(t.MaxLength, k.want) << k.set;
  }
  EXPECT_EQ(t.value, "abc"); // shrinking cuts the value
  // COMBO's MaxLength is not found from a script, and the error names the property.
  EXPECT_EQ(SetPropertyNumber(*c, obj("c"), "MaxLength", 10, err), kPropFailed); // markup only for COMBO
  EXPECT_EQ(err.message, kErrPropertyNotFound);
  EXPECT_EQ(err.detail, "MaxLength");
}

TEST_F(Props, ReadOnlyAndMarkupOnly) {
  parse("<TEXT NAME=\"t\"><BUTTON NAME=\"b\">");
  struct Case {
    const char* object;
    const char* prop;
    int result;
    std::string_view message;
  };
  // H is read-only on TEXT but set on BUTTON; Handler cannot be set from a script; X asks for a
  // repaint and cursor for a special follow-up.
  const Case kCases[] = {
      {"t", "H", kPropFailed, kErrReadonly},           {"b", "H", kPropStored, {}},
      {"t", "Handler", kPropFailed, kErrPropertyNotFound}, {"t", "nosuch", kPropFailed, kErrPropertyNotFound},
      {"t", "W", kPropStored, {}},                     {"t", "X", kPropStoredRepaint, {}},
      {"t", "cursor", kPropSpecialDue, {}},
  };
  for (const Case& k : kCases) {
    FormObject& o = obj(k.object);
    int32_t h = o.H;
    err = {};
    EXPECT_EQ(SetPropertyNumber(*c, o, k.prop, 33, err), k.result) << k.object << "." << k.prop;
    EXPECT_EQ(err.message, k.message) << k.prop;
    // A failed set leaves H as it was.
    if (k.result == kPropFailed) {
      EXPECT_EQ(o.H, h);
    }
  }
  std::string out;
  EXPECT_EQ(SetPropertyText(obj("t"), "Name", "x", err), kPropFailed);
  // A limit of 1 is too small for any tooltip text, so the read fails with kErrBounds.
  EXPECT_EQ(GetPropertyText(obj("t"), "ToolTip$", out, 1, err), kPropFailed);
  EXPECT_EQ(err.message, kErrBounds);
  double v = 0;
  // The button's H reads 33, set in the loop above, even under the name "H$".
  EXPECT_EQ(GetPropertyNumber(obj("b"), "H$", v, err), kPropStored);
  EXPECT_EQ(v, 33);
}

TEST_F(Props, TextPropertiesFixedAndOwned) {
  parse("<LUT NAME=\"l\"><TEXT NAME=\"t\">");
  std::string long300(300, 'z'), out;
  EXPECT_EQ(SetPropertyText(obj("l"), "TableName", long300, err), kPropStored);
  // TableName is held to 55 characters, while a tooltip keeps all 300.
  EXPECT_EQ(TextProperty(obj("l"), "TableName")->size(), 55u);
  EXPECT_EQ(SetPropertyText(obj("t"), "ToolTip", long300, err), kPropStored);
  EXPECT_EQ(GetPropertyText(obj("t"), "tooltip", out, 1000, err), kPropStored);
  EXPECT_EQ(out, long300);
  // A limit of 11 gives back 10 characters.
  EXPECT_EQ(GetPropertyText(obj("t"), "tooltip", out, 11, err), kPropStored);
  EXPECT_EQ(out.size(), 10u);
}

TEST_F(Props, FollowUpsThatLimitOrRefuse) {
  parse("<SCROLLVIEW NAME=\"s\"><LIST NAME=\"l\" ITEMS=\"1,a,2,b,3,c\"><TEXT NAME=\"t\" VALUE=\"abc\">");
  FormObject& s = obj("s");
  double v = 0;
  struct Case {
    double set, want;
  };
  // DecelFactor is held within 10 to 99: 5 becomes 10, 150 becomes 99, and 42 stays.
  for (Case k : {Case{5, 10}, Case{150, 99}, Case{42, 42}}) {
    EXPECT_GE(assign(s, "DecelFactor", k.set), 0);
    ASSERT_EQ(GetPropertyNumber(s, "DecelFactor", v, err), kPropStored);
    EXPECT_EQ(v, k.want) << k.set;
  }
  FormObject& l = obj("l");
  // SelIDX 2 picks the third item, whose value is "3"; 99 is refused as out of range and leaves 2.
  ASSERT_EQ(assign(l, "SelIDX", 2), kDueRepaint);
  EXPECT_EQ(assign(l, "SelIDX", 99), kPropFailed);
  EXPECT_EQ(err.message, kErrOutOfRange);
  EXPECT_EQ(*IntProperty(l, "SelIDX"), 2);
  EXPECT_EQ(ValueText(c->page, l), "3");
  FormObject& t = obj("t");
  // A cursor of 99 is held to the end of "abc", so caret plus scroll is 3.
  EXPECT_EQ(assign(t, "cursor", 99), kDueRepaint);
  EXPECT_EQ(t.caret + t.scroll, 3);
}

TEST_F(Props, ValuesFromScripts) {
  parse("<CALC NAME=\"k\" FORMAT=\"%8.3\" VALUE=\"2.5\"><TEXT NAME=\"t\" MAXLENGTH=\"4\"><LUT NAME=\"u\" VALUE=\"7~Seven\">"
        "<SLIDER NAME=\"s\" MIN=\"10\" MAX=\"20\" VALUE=\"50\">");
  EXPECT_EQ(ValueNumber(obj("k")), 2.5);
  SetValueNumber(*c, c->page, obj("k"), 3);
  // The CALC field's %8.3 format writes 3 as "   3.000".
  EXPECT_EQ(obj("k").value, "   3.000");
  SetValueNumber(*c, c->page, obj("t"), 1);
  // With no format of its own, 1 is written as "%10.2f" would, "      1.00", whose first four
  // characters are spaces.
  EXPECT_EQ(obj("t").value, "    "); // "%10.2f" cut to MaxLength
  EXPECT_EQ(ValueText(c->page, obj("u")), "Seven");
  // The LUT value "7~Seven" reads as Seven, and the slider's 50 lies past Max 20, so it reads Min.
  EXPECT_EQ(ValueNumber(obj("s")), 10); // outside Min..Max at completion: Min
}

TEST(CalcFormat, Normalised) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A missing % or precision is added, lf becomes f, a width of 40 or a precision of 99 gives
  // %10.2f, extra parts are dropped and an empty format becomes %.0f.
  const Case kCases[] = {
      {"10.2", "%10.2f"}, {"%8", "%8.0f"},      {"%5.x", "%5.0f"},   {"%.3", "%.3f"},
      {"%10.2lf", "%10.2f"}, {"%40.2f", "%10.2f"}, {"%5.99f", "%10.2f"}, {"%1.2.3", "%1.2f"},
      {"", "%.0f"},       {"%99999999999999999999d", "%10.2f"},
  };
  for (const Case& k : kCases) EXPECT_EQ(NormaliseCalcFormat(k.in), k.out) << k.in;
}

TEST(AttrValues, CutKeepsCharactersWhole) {
  // The cut keeps UTF-8 sequences whole: 2 bytes cannot hold the two-byte é after "a", and 4
  // cannot hold the three-byte sequence after "ab".
  EXPECT_EQ(CutText("a\xC3\xA9", 2), "a");
  EXPECT_EQ(CutText("a\xC3\xA9", 3), "a\xC3\xA9");
  EXPECT_EQ(CutText("ab\xE2\x82\xAC", 4), "ab");
  // Bytes that form no UTF-8 sequence are cut at the byte count.
  EXPECT_EQ(CutText("\xA9\xA9\xA9", 2), "\xA9\xA9"); // Latin-1 bytes are cut where asked
  // %00 ends the decoded text, and a lone % is kept as it is.
  EXPECT_EQ(DecodePercent("a%00b"), "a");
  EXPECT_EQ(DecodePercent("%"), "%");
}

} // namespace
} // namespace yorv::forms
