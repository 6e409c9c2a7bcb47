// Item lists from markup, SQL and additem.
#include "forms/item_list.h"

#include <algorithm>
#include <vector>

#include "forms/attr_values.h"
#include "forms/control_query.h"
#include "forms/name_index.h"
#include "forms/page.h"
#include "forms/properties.h"
#include "gfx/fonts.h"
#include "gfx/text.h"

namespace yorv::forms {

namespace {

// Splits at each comma and keeps empty pieces between commas, so "1,,2" gives "1", "", "2". The
// loop stops once the text is used up, so a trailing comma adds nothing and empty text gives no
// pieces.
std::vector<std::string_view> pieces(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    size_t comma = text.find(',');
    out.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out;
}

int32_t labelWidth(const AppContext& c, const FormObject& o, std::string_view label) {
  return gfx::TextWidth(c, gfx::DecodeText(c, label, false), o.Style, o.Font);
}

void countItems(FormObject& o, ListState& list) {
  const int32_t count = (int32_t)list.items.size();
  *IntProperty(o, "ItemCount") = count;
  const int32_t* pop = IntProperty(o, "PopHeight");
  // A positive PopHeight caps the pop-up's rows: 12 items with PopHeight 5 give 5 rows, while a
  // missing or non-positive PopHeight shows all 12.
  list.popRows = pop && *pop > 0 ? std::min(count, *pop) : count;
}

// Room for one more item, the capacity growing in steps of `step`.
void makeRoom(std::vector<ListItem>& items, size_t step) {
  if (items.size() == items.capacity()) items.reserve(items.capacity() + step);
}

} // namespace

void ParseItems(FormObject& o, std::string_view text) {
  ListState* list = std::get_if<ListState>(&o.state);
  if (!list) return;
  list->items.clear();
  int32_t& selected = *IntProperty(o, "SelIDX");
  // The selection is cleared first, so text with no matching item leaves nothing selected.
  selected = -1;
  std::vector<std::string_view> p = pieces(text);
  if (o.type == kTypeCombo) {
    for (std::string_view label : p) list->items.push_back(ListItem{"", std::string(label)});
  } else {
    // Pieces are taken two at a time: "1,One,2" gives the single item with value "1" and label
    // "One".
    for (size_t i = 0; i + 1 < p.size(); i += 2) list->items.push_back(ListItem{std::string(p[i]), std::string(p[i + 1])});
  }
  for (size_t i = 0; i < list->items.size(); ++i) {
    const ListItem& it = list->items[i];
    // The match is exact, case included, unlike SelectItemByValue; only the first equal item is
    // selected.
    if (o.type == kTypeCombo ? it.label == o.value : it.value == o.value) {
      selected = (int32_t)i;
      break;
    }
  }
  *IntProperty(o, "ItemCount") = (int32_t)list->items.size();
}

void ItemsChanged(const AppContext& c, FormObject& o) {
  ListState& list = std::get<ListState>(o.state);
  countItems(o, list);
  // Reset before the scan so that a new set of shorter labels can shrink it; FULLLIST keeps 0.
  list.widest = 0;
  if (o.kind != kKindFullList)
    for (const ListItem& it : list.items) list.widest = std::max(list.widest, labelWidth(c, o, it.label));
  // Keeps the first visible row on an item: with 3 items a top of 9 becomes 2, and an empty list
  // gives 0.
  list.top = std::clamp(list.top, 0, std::max(0, (int32_t)list.items.size() - 1));
}

bool LoadItems(AppContext& c, FormObject& o) {
  ListState& list = std::get<ListState>(o.state);
  const WorkspaceSql q = SplitWorkspace(*TextProperty(o, "SQL"));
  ControlQuery rows(c, q.workspace, q.sql);
  list.items.clear(); // a failed query leaves the list empty too
  *IntProperty(o, "SelIDX") = -1;
  list.top = 0;
  // The emptied list still goes through ItemsChanged, so ItemCount and the pop-up rows become 0
  // before false is returned.
  if (!rows) return ItemsChanged(c, o), false;
  bool ok = true;
  // A query without rows leaves the list empty yet returns true; the column count is checked only
  // once, on the first row.
  if (rows.Next()) {
    const bool combo = o.type == kTypeCombo;
    if (rows.Columns() < (combo ? 1 : 2)) {
      ShowControlError(c, combo ? kErrComboColumns : kErrListColumns);
      ok = false;
    } else {
      // The third column is read as an image number only when the list has images; otherwise it is
      // ignored.
      const bool images = list.images && rows.Columns() > 2;
      do {
        makeRoom(list.items, kItemsGrowSql);
        ListItem& it = list.items.emplace_back();
        if (combo) {
          it.label = rows.Cell(0);
        } else {
          it.value = rows.Cell(0);
          it.label = rows.Cell(1);
        }
        if (images) it.image = ReadInt(rows.Cell(2));
      } while (rows.Next());
    }
  }
  ItemsChanged(c, o);
  return ok;
}

void AddItem(const AppContext& c, FormObject& o, std::string_view value, std::string_view label) {
  ListState& list = std::get<ListState>(o.state);
  makeRoom(list.items, kItemsGrowAdd);
  // A COMBO keeps only the label, and its value stays empty as in ParseItems.
  list.items.push_back(ListItem{o.type == kTypeCombo ? std::string() : std::string(value), std::string(label)});
  // The widest width is only raised here and never measured again from all labels.
  if (o.kind != kKindFullList) list.widest = std::max(list.widest, labelWidth(c, o, label));
  countItems(o, list);
}

int32_t ListRowHeight(const AppContext& c, const FormObject& o) {
  const int32_t* h = IntProperty(o, "PopRowHeight");
  // A positive PopRowHeight wins outright, capped at kPageLimit.
  if (h && *h > 0) return std::min(*h, kPageLimit);
  int32_t rowH = gfx::LineHeight(c, o.Font);
  const ListState& list = std::get<ListState>(o.state);
  gfx::ElementHeader eh;
  if (list.images)
    for (int32_t image = 1; image <= (int32_t)list.sprites.elements.size(); ++image)
      if (gfx::SpriteOf(list.sprites, image, eh)) rowH = std::max(rowH, eh.h);
  return std::clamp(rowH, 1, kPageLimit);
}

bool SelectItemByValue(FormObject& o, std::string_view value) {
  ListState* list = std::get_if<ListState>(&o.state);
  if (!list) return false;
  // SameName decides equality, so case is ignored; COMBO items compare by label because their
  // value is empty.
  for (size_t i = 0; i < list->items.size(); ++i)
    if (SameName(o.type == kTypeCombo ? list->items[i].label : list->items[i].value, value)) {
      *IntProperty(o, "SelIDX") = (int32_t)i;
      return true;
    }
  return false;
}

} // namespace yorv::forms
