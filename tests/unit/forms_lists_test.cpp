// The data-bound controls: item lists from ITEMS, SQL (with its workspace prefix) and additem,
// the editable grid's columns, rows, cells and SQL load, look-up keys, and how they paint.
#include <gtest/gtest.h>

#include <string>

#include "db/execute.h"
#include "db/record_sets.h"
#include "db/workspace.h"
#include "forms/control_query.h"
#include "forms/events.h"
#include "forms/grid.h"
#include "forms/item_list.h"
#include "forms/lookup.h"
#include "forms/object_value.h"
#include "forms/paint.h"
#include "forms/popups.h"
#include "forms/properties.h"
#include "forms_page_fixture.h"
#include "host/window.h"

namespace yorv::forms {
namespace {

class Lists : public test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    openDatabase();
    exec("create table items(id integer, name text, qty integer)");
    exec("insert into items values(1,'Apples',5),(2,'Pears',0),(3,'Plums',12)");
  }
  int32_t prop(const FormObject& o, std::string_view name) { return *IntProperty(o, name); }
  std::vector<std::string> labels(const FormObject& o) {
    std::vector<std::string> out;
    for (const ListItem& it : std::get<ListState>(o.state).items) out.push_back(it.label);
    return out;
  }
};

using Labels = std::vector<std::string>;

TEST_F(Lists, ItemsFromMarkupPairForListsAndNotForCombos) {
  show("<LIST NAME=\"l\" VALUE=\"2\" ITEMS=\"1,One,2,Two\"/><COMBO NAME=\"c\" ITEMS=\"1,One,2,Two\"/>");
  EXPECT_EQ(labels(obj("l")), (Labels{"One", "Two"}));
  EXPECT_EQ(prop(obj("l"), "SelIDX"), 1);
  EXPECT_EQ(prop(obj("c"), "ItemCount"), 4);
  FormError err;
  ASSERT_EQ(SetPropertyNumber(*c, obj("c"), "SelIDX", 3, err), kPropStoredRepaint);
  Assigned a{false, {}, 3, -1};
  EXPECT_EQ(FollowUp(*c, c->page, obj("c"), FindProperty(kKindCombo, "SelIDX", kPropInt), a, err), kDueRepaint);
  EXPECT_EQ(obj("c").value, "Two"); // a combo's edit text follows its selection
}

TEST_F(Lists, SqlFillsListComboAndFullList) {
  show("<LIST NAME=\"l\" SQL=\"select id, name from items order by id\"/>"
       "<COMBO NAME=\"c\" SQL=\"select name from items order by name desc\"/>"
       "<FULLLIST NAME=\"f\" SQL=\"select id, name from items where qty > 0\"/>");
  EXPECT_EQ(labels(obj("l")), (Labels{"Apples", "Pears", "Plums"}));
  EXPECT_EQ(std::get<ListState>(obj("l").state).items[2].value, "3");
  EXPECT_EQ(labels(obj("c")), (Labels{"Plums", "Pears", "Apples"}));
  EXPECT_EQ(prop(obj("f"), "ItemCount"), 2);
  EXPECT_GT(std::get<ListState>(obj("l").state).widest, 0);
}

TEST_F(Lists, TooFewColumnsAndFailedQueriesLeaveTheListEmpty) {
  show("<LIST NAME=\"l\" ITEMS=\"1,One\" SQL=\"select name from items\"/>");
  EXPECT_EQ(prop(obj("l"), "ItemCount"), 0);
  EXPECT_EQ(c->box.text, kErrListColumns);
  show("<LIST NAME=\"l\" SQL=\"select x from nowhere\"/>");
  EXPECT_EQ(prop(obj("l"), "ItemCount"), 0);
  EXPECT_NE(c->box.text.find("no such table"), std::string::npos) << c->box.text;
  show("<COMBO NAME=\"c\" SQL=\"select name from items where 0\"/>"); // no row: no column check
  EXPECT_EQ(prop(obj("c"), "ItemCount"), 0);
}

TEST_F(Lists, WorkspacePrefixPicksTheRecordSet) {
  struct Case {
    std::string_view sql;
    int workspace;
    std::string_view rest;
  } cases[] = {
      {"b:select 1", 1, "select 1"}, {"J:x", 9, "x"}, {"select 1", 9, "select 1"},
      {"k:select 1", 9, "k:select 1"}, {"a:", 0, ""},
  };
  for (const Case& k : cases) {
    WorkspaceSql w = SplitWorkspace(k.sql);
    EXPECT_EQ(w.workspace, k.workspace) << k.sql;
    EXPECT_EQ(w.sql, k.rest) << k.sql;
  }
  // Record set 1 held by a script: the b: list cannot open its query, the plain one can.
  std::string msg;
  ASSERT_EQ(db::OpenRecordSet(c->db.workspace.get(), c->db.handle, 1, "select 1", msg), 1);
  show("<LIST NAME=\"b\" SQL=\"b:select id, name from items\"/><LIST NAME=\"n\" SQL=\"select id, name from items\"/>");
  EXPECT_EQ(prop(obj("b"), "ItemCount"), 0);
  EXPECT_EQ(c->box.text, "RecSet In Use.");
  EXPECT_EQ(prop(obj("n"), "ItemCount"), 3);
  db::CloseRecordSet(c->db.workspace.get(), 1);
  EXPECT_EQ(db::IsRecordSetOpen(c->db.workspace.get(), 9), 0); // the control closed its query
}

TEST_F(Lists, ScriptReloadsAddsAndRemoves) {
  show("<LIST NAME=\"l\" ITEMS=\"1,One\"/>",
       "sub Go\n#l.sql = \"select id, name from items where id > 1\"\nprint #l.itemcount\n"
       "#l.additem \"9\", \"Nine\"\nprint #l.itemlabel$(2)\n#l.removeitem 0\nprint #l.itemvalue$(0)\n"
       "#l.selidx = 1\nprint #l$\nendsub\n"
       "sub Bad\n#l.removeitem 7\nendsub\n");
  EXPECT_EQ(call("Go"), "2\nNine\n3\n9\n");
  EXPECT_EQ(script::RunRoutineCall(*c, "Bad"), 0);
  EXPECT_EQ(c->interp.error.number, 42);
}

TEST_F(Lists, GridColumnsFromNamesAndWidths) {
  show("<EGRID NAME=\"g\" COLNAMES=\"Name,Qty!40,120\"/><EGRID NAME=\"h\" COLDELIM=\"|\" COLNAMES=\"ab|c\"/>"
       "<EGRID NAME=\"e\" COLNAMES=\"\"/><EGRID NAME=\"w\" COLNAMES=\"a,b,\" COLWIDTHS=\"7,9,11,13\"/>");
  const GridState& w = Grid(obj("w"));
  ASSERT_EQ(w.columns.size(), 3u); // a trailing delimiter makes an empty last column
  EXPECT_EQ(w.columns[2].width, 11);
  const GridState& g = Grid(obj("g"));
  ASSERT_EQ(g.columns.size(), 2u);
  EXPECT_EQ(g.columns[0].width, 40);
  EXPECT_EQ(g.columns[1].width, 120);
  EXPECT_EQ(g.columns[1].name, "Qty");
  // Without widths: (characters + 2) unit cells, split at the grid's own delimiter.
  const GridState& h = Grid(obj("h"));
  ASSERT_EQ(h.columns.size(), 2u);
  EXPECT_EQ(h.columns[0].width, 4 * kScrollBarWidth);
  EXPECT_EQ(Grid(obj("e")).columns.size(), 0u);
  std::string many(200, ',');
  SetColumns(obj("e"), many);
  EXPECT_EQ(Grid(obj("e")).columns.size(), kGridColumnsMax);
}

TEST_F(Lists, GridCellsRowsAndCapacity) {
  show("<EGRID NAME=\"g\" COLNAMES=\"a,b,c,d\" MAXROWS=\"3\"/>",
       "sub Go\n#g.addrow \"x,y\"\n#g$(0, 3) = \"w\"\nprint #g$(0, 3) + #g$(0, 1)\n#g.addrow \"2\"\n"
       "#g.insertrow 0, \"1\"\nprint #g$(0,0) + #g$(2,0)\nendsub\n"
       "sub Full\n#g.addrow \"4\"\nendsub\n");
  EXPECT_EQ(call("Go"), "wy\n12\n");
  EXPECT_EQ(prop(obj("g"), "RowCount"), 3);
  EXPECT_EQ(Grid(obj("g")).rows[1].text, "x,y,,w");
  EXPECT_EQ(script::RunRoutineCall(*c, "Full"), 0);
  EXPECT_EQ(c->interp.error.number, 42);
  std::string cell;
  EXPECT_FALSE(ReadCell(obj("g"), 0, 4, cell)); // past the columns
  EXPECT_FALSE(WriteCell(obj("g"), 3, 0, "x")); // past the rows
}

TEST_F(Lists, GridRowOperationsKeepTheSelection) {
  show("<EGRID NAME=\"g\" COLNAMES=\"a\"/>");
  FormObject& g = obj("g");
  for (const char* r : {"0", "1", "2", "3"}) ASSERT_TRUE(AddRow(g, r));
  ASSERT_TRUE(SelectCell(g, 2, 0));
  ASSERT_TRUE(InsertRow(g, 1, "new"));
  EXPECT_EQ(prop(g, "SelRow"), 3);
  ASSERT_TRUE(DeleteRow(g, 0));
  EXPECT_EQ(prop(g, "SelRow"), 2);
  EXPECT_FALSE(DeleteRow(g, 9));
  DeleteAll(g);
  EXPECT_EQ(prop(g, "RowCount"), 0);
  EXPECT_EQ(prop(g, "SelRow"), -1);
}

TEST_F(Lists, GridLoadsSqlFromStartRowUpToMaxRows) {
  exec("insert into items values(4,'Quince',1),(5,'Figs',2)");
  show("<EGRID NAME=\"g\" MAXROWS=\"2\" STARTROW=\"1\" SQL=\"select id, name from items order by id\"/>");
  const GridState& g = Grid(obj("g"));
  ASSERT_EQ(g.columns.size(), 2u);
  EXPECT_EQ(g.columns[1].name, "name");
  ASSERT_EQ(g.rows.size(), 2u);
  EXPECT_EQ(g.rows[0].text, "2,Pears");
  EXPECT_EQ(g.rows[1].text, "3,Plums");
  show("<EGRID NAME=\"g\" SQL=\"select bad from items\"/>");
  EXPECT_EQ(Grid(obj("g")).rows.size(), 0u);
}

TEST_F(Lists, LookupKeysFindTheirText) {
  show("<LUT NAME=\"k\" IDFIELD=\"id\" SHOWFIELD=\"name\" TABLENAME=\"items\" VALUE=\"3\"/>"
       "<LUT NAME=\"m\" IDFIELD=\"id\" SHOWFIELD=\"name\" TABLENAME=\"items\" VALUE=\"77\"/>"
       "<LUT NAME=\"q\" IDFIELD=\"name\" SHOWFIELD=\"id\" TABLENAME=\"items\" VALUE=\"x' or '1'='1\"/>",
       "sub Go\n#k = \"1\"\nprint #k$\nendsub\n");
  EXPECT_EQ(obj("k").value, "Plums~3");
  EXPECT_EQ(LookupDisplay(obj("k")), "Plums");
  EXPECT_EQ(obj("m").value, "77"); // no row: the key stays
  EXPECT_EQ(obj("q").value, "x' or '1'='1"); // quoted: no row matches
  EXPECT_EQ(call("Go"), "1\n");
  EXPECT_EQ(obj("k").value, "Apples~1");
}

TEST_F(Lists, LookupPopupSearchesAndChooses) {
  show("<LUT NAME=\"k\" IDFIELD=\"id\" SHOWFIELD=\"name\" TABLENAME=\"items\" VALUE=\"1\"/>",
       "sub k_Change\nprint \"changed \" + #k$\nendsub\n");
  OnKey(*c, kKeyEnter);
  ASSERT_EQ(c->popup.kind, PopupKind::kLookup);
  EXPECT_EQ(c->popup.pick.rows.size(), 3u);
  OnKey(*c, 'p');
  ASSERT_EQ(c->popup.pick.rows.size(), 2u); // Pears, Plums
  OnKey(*c, kKeyDown);
  PaintPage(*c);
  OnKey(*c, kKeyEnter);
  EXPECT_EQ(c->popup.kind, PopupKind::kNone);
  EXPECT_EQ(obj("k").value, "Plums~3");
  EXPECT_EQ(output(), "changed 3\n");
  // A search text with a quote is matched as text, not run as SQL.
  OnKey(*c, kKeyEnter);
  for (char ch : std::string_view("x' or 1=1 --")) OnKey(*c, ch);
  EXPECT_EQ(c->popup.pick.rows.size(), 0u);
  OnKey(*c, kKeyEscape);
  EXPECT_EQ(obj("k").value, "Plums~3");
}

TEST_F(Lists, ScriptLookupAndGridWaitForTheChoice) {
  show("<TEXT NAME=\"t\"/>",
       "sub Lut\nprint db_showlut(\"select id, name from items where name like '?%'\", \"P\")\n"
       "print lutselected$ + \" \" + lutselname$\nendsub\n"
       "sub Grid\nprint db_showgrid(\"select name, qty from items order by id\", \"Stock\", \"80\")\nendsub\n"
       "sub Empty\nprint db_showgrid(\"select name from items where 0\", \"None\")\nendsub\n");
  c->popup.loop = [](AppContext& ctx) {
    OnKey(ctx, kKeyDown);
    OnKey(ctx, kKeyEnter);
  };
  EXPECT_EQ(call("Lut"), "1\n3 Plums\n");
  EXPECT_EQ(call("Grid"), "2\n");
  EXPECT_EQ(c->popup.pick.widths[0], 80);
  EXPECT_EQ(c->popup.pick.names[1], "qty");
  c->popup.loop = [](AppContext& ctx) {
    PaintPage(ctx); // "No Data"
    OnKey(ctx, kKeyEnter); // nothing to choose: it stays open
    OnKey(ctx, kKeyEscape);
  };
  EXPECT_EQ(call("Empty"), "0\n");
}

TEST_F(Lists, FullListAndGridTakeKeysAndPaint) {
  show("<FULLLIST NAME=\"f\" MULTISELECT=\"1\" H=\"60\" SQL=\"select id, name from items\"/>"
       "<EGRID NAME=\"g\" ED=\"1\" H=\"80\" SQL=\"select id, name from items\"/>",
       "sub f_Change\nprint \"f \" + #f.itemlabel$(#f.selidx)\nendsub\n"
       "sub g_Change\nprint \"g \" + #g$(0, 1)\nendsub\n");
  c->page.focus = 0;
  OnKey(*c, kKeyDown);
  OnKey(*c, ' ');
  EXPECT_TRUE(std::get<ListState>(obj("f").state).items[0].marked);
  c->page.focus = 1;
  OnKey(*c, kKeyRight);
  OnKey(*c, kKeyDown);
  OnKey(*c, kKeyUp);
  OnKey(*c, 's');
  EXPECT_EQ(Grid(obj("g")).rows[0].text, "1,Appless");
  EXPECT_EQ(output(), "f Apples\nf Apples\ng Appless\n");
  PaintPage(*c); // the rows and the header stay inside their boxes (checked under the sanitizers)
}

} // namespace
} // namespace yorv::forms
