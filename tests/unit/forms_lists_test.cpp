// The data-bound controls: item lists from ITEMS, SQL (with its workspace prefix) and additem,
// the editable grid's columns, rows, cells, cell attributes and SQL load, look-up keys, item and
// cell pictures, the list drop-down, and how they paint.
#include <gtest/gtest.h>

#include <string>

#include "db/execute.h"
#include "db/record_sets.h"
#include "db/workspace.h"
#include "forms/control_query.h"
#include "forms/events.h"
#include "forms/grid.h"
#include "forms/grid_cells.h"
#include "forms/item_list.h"
#include "forms/lookup.h"
#include "forms/object_value.h"
#include "forms/page.h"
#include "forms/paint.h"
#include "forms/popup_state.h"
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
  // Runs a sub that must stop with an error: the error's number.
  int failing(const char* sub) {
    c->interp.error = {};
    c->interp.stop = 0;
    EXPECT_EQ(script::RunRoutineCall(*c, sub), 0) << sub;
    return c->interp.error.number;
  }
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

// --- Cell attributes, pictures and the drop-down -------------------------------------------------

// The page script makes a sprite array a$ of two 4 x 4 pictures: element 1 red, element 2 blue
// (drawn at the page's top-left corner, which the page's paint covers again).
const char* const kPictures =
    "dims a$(3)\nfillrect(0, 0, 4, 4, 0xF800)\nr = getscreen(a$, 0, 0, 1, 4, 4)\n"
    "fillrect(0, 0, 4, 4, 0x001F)\nr = getscreen(a$, 0, 0, 2, 4, 4)\n";
constexpr uint16_t kRed = 0xF800, kBlue = 0x001F, kGreen = 0x07E0;

TEST_F(Lists, GridCellAttributesAreKeptReadPaintedAndEdited) {
  show("<EGRID NAME=\"g\" X=\"0\" Y=\"40\" W=\"200\" H=\"120\" COLNAMES=\"a,b!60,80\"/>",
       "sub Go\n#g.addrow \"1,2\"\n#g.addrow \"3,4\"\n#g.CellBG(1, 1) = 0x07E0\n#g.CellEd(0, 0) = 1\n"
       "print #g.CellBG(1, 1)\nprint #g.CellFG(1, 1)\nprint #g.CellEd(0, 0)\nprint #g.CellEd(0, 1)\n"
       "print #g.CellX(1, 1)\nprint #g.CellY(1, 1)\nendsub\n"
       "sub BadWrite\n#g.CellBG(5, 0) = 1\nendsub\n"
       "sub BadRead\nx = #g.CellFG(0, 2)\nendsub\n");
  FormObject& g = obj("g");
  const int hdr = HeaderHeightOf(*c, g), row = RowHeightOf(*c, g, 0);
  const int cellY = g.Y + kGridInset + hdr + row;
  EXPECT_EQ(call("Go"), "2016\n65536\n1\n0\n" + std::to_string(g.X + kGridInset + 60) + "\n" + std::to_string(cellY) + "\n");
  paint();
  EXPECT_EQ(at(g.X + kGridInset + 60 + 70, cellY + 1), kGreen); // the cell's own background
  EXPECT_NE(at(g.X + kGridInset + 60 + 70, cellY - row + 1), kGreen); // not the one above it
  // Only the cell made editable takes typed keys (the grid's ed is 0).
  c->page.focus = number("g");
  ASSERT_TRUE(SelectCell(g, 0, 0));
  OnKey(*c, 'x');
  ASSERT_TRUE(SelectCell(g, 0, 1));
  OnKey(*c, 'y');
  EXPECT_EQ(Grid(g).rows[0].text, "1x,2");
  // The attributes move with their row.
  ASSERT_TRUE(InsertRow(g, 0, "0,0"));
  int32_t bg = 0;
  ASSERT_TRUE(CellAttrOf(g, 2, 1, kCellBG, bg));
  EXPECT_EQ(bg, kGreen);
  ASSERT_TRUE(CellAttrOf(g, 1, 1, kCellBG, bg));
  EXPECT_EQ(bg, kNoColour);
  // Cells outside the rows or columns.
  for (const char* sub : {"BadWrite", "BadRead"}) EXPECT_EQ(failing(sub), 42) << sub;
}

// The header is a box of its own: a gradient, rounded corners (outlined when HdrBrdr is set) or,
// square, raised edges around each column's name.
TEST_F(Lists, GridHeaderPaintsGradientCornersAndEdges) {
  constexpr uint16_t kGrey = 0x8410, kWhite = 0xFFFF;
  struct Probe {
    int x, y; // from the header's top-left corner; negative counts from its right or bottom
    uint16_t colour;
    bool same; // the pixel is, or is not, that colour
  };
  struct Case {
    const char* attrs;
    std::vector<Probe> probes;
  } cases[] = {
      {"HDRGRAD=\"31\" HDRGRADDIR=\"1\"", {{-3, 0, kRed, true}, {-3, -2, kRed, false}}},
      {"HDRRADIUS=\"6\" HDRCORNER=\"1\"", {{0, 0, kGrey, true}, {-1, 0, kRed, true}, {3, 3, kRed, true}, {-3, -2, kRed, true}}},
      {"HDRRADIUS=\"6\" HDRBRDR=\"1\"", {{0, 0, kGrey, true}, {100, 0, kGreen, true}, {100, 3, kRed, true}}},
      {"HDRBRDR=\"1\"", {{10, 0, kWhite, true}, {10, -1, kGreen, true}, {59, 6, kGreen, true}, {60, 6, kWhite, true}}},
  };
  for (const Case& k : cases) {
    show(std::string("<EGRID NAME=\"g\" X=\"0\" Y=\"40\" W=\"200\" H=\"80\" COLNAMES=\"a,b!60,80\" BG=\"0x8410\" "
                     "HDRHEIGHT=\"16\" HDRBG=\"0xF800\" HDRBRDRLTCOL=\"0xFFFF\" HDRBRDRCOL=\"0x07E0\" ") +
         k.attrs + "/>");
    paint();
    const FormObject& g = obj("g");
    const int left = g.X + kGridInset, top = g.Y + kGridInset, w = g.W - 2 * kGridInset, h = HeaderHeightOf(*c, g);
    for (const Probe& p : k.probes) {
      const uint16_t px = at(p.x < 0 ? left + w + p.x : left + p.x, p.y < 0 ? top + h + p.y : top + p.y);
      EXPECT_EQ(px == p.colour, p.same) << k.attrs << " at " << p.x << "," << p.y << ": " << std::hex << px;
    }
  }
}

// A format set on a column (row -1) or a row (column -1): a cell takes its own attribute, else its
// row's, else its column's, else the grid's.
TEST_F(Lists, GridColumnAndRowFormatsUnderTheCellsOwn) {
  show("<EGRID NAME=\"g\" X=\"0\" Y=\"40\" W=\"200\" H=\"150\" COLNAMES=\"a,b!60,80\"/>",
       "sub Go\n#g.addrow \"1,2\"\n#g.addrow \"3,4\"\n#g.addrow \"5,6\"\n"
       "#g.CellBG(-1, 1) = 0x07E0\n#g.CellBG(1, -1) = 0xF800\n#g.CellBG(2, 1) = 0x001F\n"
       "#g.CellEd(-1, 0) = 1\n#g.CellEd(1, -1) = 0\n#g.addrow \"7,8\"\n"
       "print #g.CellBG(0, 1), \" \", #g.CellBG(1, 1), \" \", #g.CellBG(2, 1), \" \", #g.CellBG(3, 1), \" \", "
       "#g.CellBG(0, 0), \" \", #g.CellBG(-1, 1), \" \", #g.CellBG(-1, 0), \" \", #g.CellEd(0, 0), \" \", "
       "#g.CellEd(1, 0)\nendsub\n"
       "sub BadColumn\n#g.CellBG(-1, 2) = 1\nendsub\n"
       "sub BadRow\n#g.CellBG(4, -1) = 1\nendsub\n"
       "sub BadRead\nx = #g.CellEd(-1, 5)\nendsub\n"
       "sub Neither\n#g.CellBG(-1, -1) = 1\nendsub\n");
  EXPECT_EQ(call("Go"), "2016 63488 31 2016 65536 2016 65536 1 0\n");
  paint();
  FormObject& g = obj("g");
  const int row = RowHeightOf(*c, g, 0), top = g.Y + kGridInset + HeaderHeightOf(*c, g) + 1;
  const uint16_t inColumn1[] = {kGreen, kRed, kBlue, kGreen};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(at(g.X + kGridInset + 60 + 70, top + r * row), inColumn1[r]) << r;
    EXPECT_EQ(at(g.X + kGridInset + 50, top + r * row) == kRed, r == 1) << r; // column 0: only the row's
  }
  // Typed keys edit column 0, except in row 1.
  c->page.focus = number("g");
  for (int r : {0, 1}) {
    ASSERT_TRUE(SelectCell(g, r, 0));
    OnKey(*c, 'x');
  }
  EXPECT_EQ(Grid(g).rows[0].text, "1x,2");
  EXPECT_EQ(Grid(g).rows[1].text, "3,4");
  for (const char* sub : {"BadColumn", "BadRow", "BadRead", "Neither"}) EXPECT_EQ(failing(sub), 42) << sub;
}

TEST_F(Lists, SetImageGivesGridCellsAndListItemsPictures) {
  show("<EGRID NAME=\"g\" X=\"0\" Y=\"40\" W=\"200\" H=\"60\" COLNAMES=\"a,b!60,80\"/>"
       "<FULLLIST NAME=\"f\" X=\"0\" Y=\"110\" W=\"100\" H=\"60\" ITEMS=\"1,One,2,Two\"/>",
       std::string(kPictures) +
           "sub Go\n#g.addrow \"1,2\"\n#g.setimage a$\n#g.CellImage(0, 1) = 2\n"
           "#f.setimage a$\n#f.ItemImage(1) = 2\nprint #f.itemimage(0)\nprint #f.itemimage(1)\nendsub\n"
           "sub Small\n#f.setimage a$, 4\nendsub\n");
  EXPECT_EQ(call("Go"), "1\n2\n");
  paint();
  FormObject& g = obj("g");
  const int cellY = g.Y + kGridInset + HeaderHeightOf(*c, g);
  EXPECT_EQ(count(g.X + kGridInset + 60, cellY, 80, RowHeightOf(*c, g, 0), kBlue), 16); // cell (0, 1)
  EXPECT_EQ(count(g.X, cellY, 60, RowHeightOf(*c, g, 0), kBlue), 0);
  FormObject& f = obj("f");
  const int rowH = ListRowHeight(*c, f);
  EXPECT_EQ(count(f.X, f.Y + kGridInset, 20, rowH, kRed), 16);            // item 0: image 1
  EXPECT_EQ(count(f.X, f.Y + kGridInset + rowH, 20, rowH, kBlue), 16);    // item 1: image 2
  // Image 1 must be in the array: a first element past its end is refused.
  EXPECT_EQ(script::RunRoutineCall(*c, "Small"), 0);
  EXPECT_NE(c->interp.error.message.find("Array Not Big Enough"), std::string::npos) << c->interp.error.message;
  EXPECT_NE(c->interp.error.message.find("Need 5 Sprites"), std::string::npos) << c->interp.error.message;
}

TEST_F(Lists, ListDropDownChoosesCancelsAndScrolls) {
  show("<LIST NAME=\"l\" X=\"10\" Y=\"20\" W=\"80\" VALUE=\"1\" ITEMS=\"1,One,2,Two,3,Three\" POPHEIGHT=\"2\" "
       "POPSELBG=\"2016\" ROLLOVER=\"1\"/><TEXT NAME=\"t\" X=\"10\" Y=\"200\"/>",
       "sub l_Change\nprint \"changed \" + #l$\nendsub\n");
  FormObject& l = obj("l");
  const int sel = 0;
  c->page.focus = number("l");
  // Enter opens it on the selection; the keys move and scroll; Cancel leaves the list as it was.
  OnKey(*c, kKeyEnter);
  ASSERT_EQ(c->popup.kind, PopupKind::kList);
  EXPECT_EQ(c->events.mode, kModeList);
  EXPECT_EQ(c->popup.list.rows, 2);
  EXPECT_TRUE(c->popup.list.bar);
  OnKey(*c, kKeyDown);
  OnKey(*c, kKeyDown);
  EXPECT_EQ(c->popup.list.current, 2);
  EXPECT_EQ(c->popup.list.top, 1);
  OnKey(*c, kKeyEscape);
  EXPECT_EQ(c->popup.kind, PopupKind::kNone);
  EXPECT_EQ(prop(l, "SelIDX"), sel);
  // A tap on the box opens it below the box; the highlight follows the pen; a tap on a row chooses.
  tap(l.X + 5, l.Y + 2);
  ASSERT_EQ(c->popup.kind, PopupKind::kList);
  const BoxRect box = c->popup.box;
  EXPECT_EQ(box.y, l.Y + l.H);
  const int rowH = c->popup.list.rowH;
  OnPenMove(*c, box.x + 5, box.y + 1 + rowH + 1);
  EXPECT_EQ(c->popup.list.current, 1);
  paint();
  EXPECT_EQ(at(box.x + box.w - kScrollBarWidth - 3, box.y + 1 + rowH + 1), 2016); // PopSelBG on the highlight
  tap(box.x + 5, box.y + 1 + rowH + 1);
  EXPECT_EQ(c->popup.kind, PopupKind::kNone);
  EXPECT_EQ(prop(l, "SelIDX"), 1);
  EXPECT_EQ(take(), "changed 2\n");
  // Choosing the selected item again runs no Change; a tap outside cancels.
  OnKey(*c, kKeyEnter);
  OnKey(*c, kKeyEnter);
  tap(l.X + 5, l.Y + 2);
  tap(200, 250);
  EXPECT_EQ(c->popup.kind, PopupKind::kNone);
  EXPECT_EQ(prop(l, "SelIDX"), 1);
  EXPECT_EQ(take(), "");
}

TEST_F(Lists, ComboDropButtonSetsTheEditText) {
  show("<COMBO NAME=\"c\" X=\"10\" Y=\"20\" W=\"80\" ITEMS=\"red,green,blue\"/>",
       "sub c_Change\nprint \"now \" + #c$\nendsub\n");
  FormObject& cb = obj("c");
  tap(cb.X + 5, cb.Y + 2); // the text part: no drop-down
  EXPECT_EQ(c->popup.kind, PopupKind::kNone);
  tap(cb.X + cb.W + 5, cb.Y + 2);
  ASSERT_EQ(c->popup.kind, PopupKind::kList);
  OnKey(*c, kKeyEnd);
  OnKey(*c, kKeyEnter);
  EXPECT_EQ(cb.value, "blue");
  EXPECT_EQ(take(), "now blue\n");
}

} // namespace
} // namespace yorv::forms
