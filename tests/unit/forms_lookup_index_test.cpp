// The look-up's index search: a LUT with IDXName and db_showlut with an "IDX:" description read
// row ids through the named index (SQLite, or the driver loaded for the workspace) and fetch the
// chosen row by its id.
#include <gtest/gtest.h>

#include <string>

#include "db/index_search.h"
#include "db/set_option.h"
#include "db/workspace.h"
#include "forms/events.h"
#include "forms/paint.h"
#include "forms/popups.h"
#include "forms_page_fixture.h"
#include "host/window.h"

namespace yorv::forms {
namespace {

class IndexLookups : public test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    openDatabase();
    exec("create table items(code text, name text)");
    exec("create index byname on items(name)");
    exec("create index bycode on items(code)");
    exec("insert into items values('P1','Plums'),('A1','Apples'),('O1','O''Brien''s'),('P2','Pears'),"
         "('Z','Zz\xff')");
  }
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const auto& row : c->popup.pick.rows) out.push_back(row[1]);
    return out;
  }
};

TEST_F(IndexLookups, FieldSearchesByPrefixThroughItsIndex) {
  show("<LUT NAME=\"k\" IDFIELD=\"code\" SHOWFIELD=\"name\" TABLENAME=\"items\" IDXNAME=\"byname\"/>",
       "sub k_Change\nprint \"changed \" + #k$\nendsub\n");
  OnKey(*c, kKeyEnter);
  ASSERT_EQ(c->popup.kind, PopupKind::kLookup);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Apples", "O'Brien's", "Pears", "Plums", "Zz\xff"}));
  EXPECT_EQ(c->popup.pick.rows[0][0], "2"); // the lists hold row ids
  const struct {
    std::string typed;
    std::vector<std::string> shown;
  } cases[] = {
      {"P", {"Pears", "Plums"}},
      {"O'", {"O'Brien's"}},          // a quote is searched as text
      {"x' or '1'='1", {}},           // and cannot change the query
      {"Zz\xff", {"Zz\xff"}},         // the last byte at its highest: no upper bound
      {"p", {}},                      // byte for byte, like the index
  };
  for (const auto& k : cases) {
    c->popup.pick.search = k.typed;
    FillPicker(*c, c->popup.pick);
    EXPECT_EQ(texts(), k.shown) << k.typed;
  }
  c->popup.pick.search.clear();
  OnKey(*c, 'O'); // typing searches again
  EXPECT_EQ(texts(), (std::vector<std::string>{"O'Brien's"}));
  PaintPage(*c);
  OnKey(*c, kKeyEnter);
  EXPECT_EQ(c->popup.kind, PopupKind::kNone);
  EXPECT_EQ(obj("k").value, "O'Brien's~O1"); // the row fetched by its id: text and key
  EXPECT_EQ(output(), "changed O1\n");
}

TEST_F(IndexLookups, BadIndexesAreReportedNotRun) {
  const struct {
    std::string index, field;
    std::string message; // part of the error box's text
  } cases[] = {
      {"nosuch", "name", "no such index: nosuch"},
      {"bycode", "name", "Index bycode is not over name."},
      {"byname", "nm", "Index byname is not over nm."},
  };
  for (const auto& k : cases) {
    show("<LUT NAME=\"k\" IDFIELD=\"code\" SHOWFIELD=\"" + k.field +
         "\" TABLENAME=\"items\" IDXNAME=\"" + k.index + "\"/>");
    c->box.text.clear();
    OnKey(*c, kKeyEnter);
    EXPECT_EQ(c->popup.kind, PopupKind::kNone) << k.index;
    EXPECT_NE(c->box.text.find(k.message), std::string::npos) << k.index << ": " << c->box.text;
    c->box.shown = false;
    DropPopups(*c);
  }
  // Names are quoted as names: one holding a quote is not read as SQL.
  std::vector<db::IndexRow> rows;
  std::string msg;
  EXPECT_EQ(db::SearchIndex(c->db.workspace.get(), 0, 9, {"code", "items", "byname\" or \"1", "name"}, "", 10, rows, msg), 0);
  EXPECT_EQ(msg, "no such index: byname\" or \"1");
}

TEST_F(IndexLookups, ScriptLookupWithAnIndexDescription) {
  show("<TEXT NAME=\"t\"/>",
       "sub Lut(s$)\nprint db_showlut(s$, \"P\")\nprint lutselected$ + \" \" + lutselname$\nendsub\n");
  c->popup.loop = [](AppContext& ctx) {
    OnKey(ctx, kKeyDown);
    OnKey(ctx, kKeyEnter);
  };
  EXPECT_EQ(call("Lut(\"IDX: code , items, byname, name\")"), "1\nP1 Plums\n");
  EXPECT_EQ(call("Lut(\"IDX:code,items\")"), "0\nP1 Plums\n"); // the last choice stays
  EXPECT_EQ(c->box.text, "IDX: needs id field, table, index, show field.");
}

TEST_F(IndexLookups, ADriverSearchesAndCleansUp) {
  std::string msg;
  db::Workspace* ws = c->db.workspace.get();
  ASSERT_EQ(db::SetOption(ws, 0, 9, "LOADDRIVER=" YORV_SQLDRIVER_DIR "/libyorvsqldrv.so", msg), 1) << msg;
  auto calls = reinterpret_cast<const char* (*)()>(ws->drivers.slot[9].library.Symbol("TestDriverCalls"));
  ASSERT_NE(calls, nullptr);
  calls();
  show("<TEXT NAME=\"t\"/>", "sub Lut\nprint db_showlut(\"IDX:id,t,ix,name\", \"t\", 0, 0, 0, 0, 1, 7)\n"
                             "print lutselected$ + \" \" + lutselname$\nendsub\n");
  c->popup.loop = [](AppContext& ctx) { OnKey(ctx, kKeyEnter); };
  EXPECT_EQ(call("Lut"), "1\n2 two\n");
  // conn, number, table, index, search text, max rows; then the arrays it filled and their count
  EXPECT_EQ(std::string(calls()), "search 0 9 t ix [t] 7\n"
                                  "cleanup 0 9 1 1\n"
                                  "open select id,name from t where rowid=2\n");
}

} // namespace
} // namespace yorv::forms
