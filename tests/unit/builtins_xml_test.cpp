// The flattening XML reader over documents, as a table of records ("path=value", "path" when the
// record has no value); xmlstrip; xmlparsefile over bundle and host files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/xml_reader.h"
#include "bundle/bundle_file.h"
#include "bundle/container.h"
#include "platform/file.h"
#include "script/interp.h"
#include "script/program.h"
#include "test_support.h"

namespace yorv::builtins {
namespace {

// Each parsed record is rendered as its path. '=' and the value are added only when the record
// carries one, so an empty value still shows '='.
std::vector<std::string> records(std::string_view text) {
  XmlReader r = XmlParse(text);
  std::vector<std::string> out;
  for (const XmlRecord& rec : r.records) out.push_back(XmlPath(r, rec) + (rec.value ? "=" + std::string(*rec.value) : ""));
  return out;
}

using Records = std::vector<std::string>;

// An element with attributes, or with space after its name, first gives a record whose path ends
// in a backslash, then one record per attribute. An element with children gives a record without a
// value, and a leaf gives one with its text. Text between children is dropped. An element left
// without an end or a child gives no record.
TEST(XmlReaderTest, DocumentsBecomeRecords) {
  struct Case {
    const char* text;
    Records want;
  } cases[] = {
      {"<root id=\"1\"><child>text</child></root>", {"\\root\\", "\\root\\id=1", "\\root", "\\root\\child=text"}},
      {"<a/>", {"\\a\\"}},
      {"<a >x</a>", {"\\a\\", "\\a=x"}},
      {"<a></a>", {"\\a="}},
      {"<a>\r\n <b>1</b>\r\n tail <c x=\"\"/></a>", {"\\a", "\\a\\b=1", "\\a\\c\\", "\\a\\c\\x="}},
      {"<a>1</b><c>2</c>", {"\\a=1", "\\c=2"}},                       // closing names are not checked
      {"<a><b>1</b></a><a><b>2</b></a>", {"\\a", "\\a\\b=1", "\\a", "\\a\\b=2"}},
      {"<a>x &amp; &#65;</a>", {"\\a=x &amp; &#65;"}},              // entities pass through
      {"<a>\xC3\xA9</a>", {"\\a=\xC3\xA9"}},
      {"<?xml version=\"1.0\"?>\n<!-- c -> d --><a>1</a>", {"\\a=1"}},
      {"<!DOCTYPE a SYSTEM \"a.dtd\"><a>1</a>", {"\\a=1"}},
      {"<![CDATA[top]]><a><![CDATA[]]></a>", {"\\![CDATA[=top", "\\a", "\\a\\![CDATA[="}},
      {"<a><![CDATA[x]]>y<b>2</b></a>", {"\\a", "\\a\\![CDATA[=x", "\\a\\b=2"}},
      // Faults end the parse and keep what was read.
      {"", {}},
      {"plain text", {}},
      {"<a", {}},
      {"<a b", {"\\a\\"}},
      {"<a b=\"1", {"\\a\\"}},
      {"<a b=1>", {"\\a\\"}},
      {"<a>text", {}},
      {"<a><b>1</b>", {"\\a", "\\a\\b=1"}},
      {"<a>1</a", {"\\a=1"}},
      {"<a><![CDATA[x]]", {"\\a"}},
      {"<a><?pi", {"\\a"}},
      {"<a>< b>1</b></a>", {"\\a"}},
      {"</x><a>1</a>", {}},
  };
  // The whole record list is compared, so both the order and any missing records count.
  for (const Case& k : cases) EXPECT_EQ(records(k.text), k.want) << k.text;
}

TEST(XmlReaderTest, HugeValuesAndDeepDocumentsStayWithinTheirLimits) {
  // A value of one mebibyte, used as an attribute and as text, comes back whole.
  std::string value(1 << 20, 'v');
  EXPECT_EQ(records("<a k=\"" + value + "\">" + value + "</a>"),
            (Records{"\\a\\", "\\a\\k=" + value, "\\a=" + value}));

  std::string deep;
  // With 3000 nested openings, records stop at kXmlMaxDepth. The deepest path is that many
  // two-character '\e' pieces.
  for (int i = 0; i < 3000; ++i) deep += "<e>";
  deep += "x";
  XmlReader r = XmlParse(deep);
  ASSERT_EQ(r.records.size(), (size_t)kXmlMaxDepth);
  EXPECT_EQ(XmlPath(r, r.records.back()).size(), 2u * kXmlMaxDepth);
}

TEST(XmlReaderTest, FetchWalksFromTheCursor) {
  // The records are 0 '\r', 1 '\r\x', 2 '\r\X' and 3 '\r\xy'. After the parse the cursor sits on
  // the last one.
  XmlReader r = XmlParse("<r><x>1</x><X>2</X><xy>3</xy></r>");
  ASSERT_EQ(r.next, 3u);
  // With the flag set, the whole path must match, case-blind. Record 3 does not match, and the
  // cursor stays on it.
  EXPECT_FALSE(XmlFetch(r, "\\r\\x", true));
  EXPECT_EQ(r.next, 3u); // on the last record, still
  r.next = 0;
  std::vector<size_t> found;
  while (XmlFetch(r, "\\R\\X", false)) found.push_back(*r.current);
  EXPECT_EQ(found, (std::vector<size_t>{1, 2, 3}));
  EXPECT_EQ(r.next, 4u); // past the last one found: nothing left to look at
  r.next = 0;
  found.clear();
  while (XmlFetch(r, "\\r\\x", true)) found.push_back(*r.current);
  EXPECT_EQ(found, (std::vector<size_t>{1, 2}));
  EXPECT_EQ(r.next, 3u); // "\r\xy" was looked at last
  EXPECT_TRUE(XmlFetch(r, "", true)); // the record at the cursor, left on the last one
  EXPECT_EQ(*r.current, 3u);
  // With the flag clear, the empty path returns false and moves the cursor past the end.
  EXPECT_FALSE(XmlFetch(r, "", false));
  EXPECT_EQ(r.next, 4u);
}

// XmlStrip returns whether every '<' found its '>'. A '>' inside single or double quotes within a
// tag does not end the tag. An unclosed tag is copied to the output, and quotes or '>' outside
// tags count as plain text.
TEST(XmlReaderTest, StripRemovesTagsOutsideQuotes) {
  struct Case {
    const char* text;
    bool closed;
    const char* want;
  } cases[] = {
      {"", true, ""},
      {"no tags", true, "no tags"},
      {"<p title=\"a>b\">Hello</p>", true, "Hello"},
      {"<i x='\"'>it's</i> <b>", true, "it's "},
      {"a<b>c<d e=\">\"", false, "ac<d e=\">\""},
      {"x>y", true, "x>y"},
  };
  for (const Case& k : cases) {
    std::string out;
    EXPECT_EQ(XmlStrip(k.text, out), k.closed) << k.text;
    EXPECT_EQ(out, k.want) << k.text;
  }
}

using XmlFileTest = test::BundleScriptTest;

// The second argument picks the bundle (0) or a host path (1). The handles come back as 0 and 1,
// and a name looked for in the wrong place, or not present at all, gives -1.
TEST_F(XmlFileTest, ParsesBundleAndHostFilesWhole) {
  std::string doc = "<cfg><host>a.example</host><port>80</port></cfg>";
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "cfg.xml", doc, 0), 1);
  std::string error;
  // The host copy holds the document, then a NUL, then a second element.
  ASSERT_TRUE(platform::WriteOutputFile(platform::DevicePath("\\temp\\cfg.xml"), doc + std::string(1, '\0') + "<x/>", error));
  EXPECT_EQ(run("b = xmlparsefile(\"cfg.xml\", 0)\n"
                "h = xmlparsefile(\"\\\\temp\\\\cfg.xml\", 1)\n"
                "print b; h; xmlparsefile(\"cfg.xml\", 1); xmlparsefile(\"missing.xml\", 0)\n"
                "print xmlgotofirst(b); xmlfetch(b, \"\\\\cfg\\\\port\"); xvalue$(b)\n"
                "print xmlgotofirst(h); xmlfetch(h, \"\\\\cfg\\\\host\"); xvalue$(h); xmlfetch(h, \"\\\\x\")\n"),
            "0       1       -1      -1\n"
            "1       1       80\n"
            "1       1       a.example       1\n"); // the bytes after a NUL are read too
}

// Ten xmlparse calls take slots 0 to 9. With no slot free, xmlparsefile stops with error 77 even
// though a.xml exists.
TEST_F(XmlFileTest, NoFreeSlotIsErrorSeventySevenBeforeTheFileIsRead) {
  ASSERT_EQ(bundle::BundleWriteWhole(c->bundle, "a.xml", "<a/>", 0), 1);
  EXPECT_EQ(run("for i = 0 to 9\nn = xmlparse(\"<b/>\")\nnext\nprint n\nprint xmlparsefile(\"a.xml\", 0)\n"),
            "9\nerror 77");
}

} // namespace
} // namespace yorv::builtins
