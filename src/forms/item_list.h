// Item lists of LIST, FULLLIST and COMBO: from markup (ITEMS), from SQL, from additem; the
// selection by value; the widest label and the pop-up's rows. The list's drawing: paint_lists.cpp.
#pragma once
#include <string_view>

#include "forms/form_object.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr size_t kItemsGrowSql = 100;  // capacity steps of an SQL load
constexpr size_t kItemsGrowAdd = 50;   // and of additem
constexpr std::string_view kErrComboColumns = "Atleast One cols required in SQL for Combo.";
constexpr std::string_view kErrListColumns = "Atleast two cols required in SQL for List.";

// Replaces the items by the comma-separated text: labels for COMBO, value,label pairs for LIST and
// FULLLIST (an unpaired last piece is dropped); a comma at the end adds no item. The item whose
// value (COMBO: label) equals the object's value becomes the selection. Sets ItemCount.
void ParseItems(FormObject& o, std::string_view text);

// Replaces the items by the rows of the control's SQL (workspace prefix allowed): LIST and
// FULLLIST take column 0 as value and column 1 as label, COMBO column 0 as label, and column 2
// is the image once the list has images. A failed query or too few columns is shown in the
// error box and leaves the list empty. False then.
bool LoadItems(AppContext& c, FormObject& o);

// additem: appends an item with image 1 and widens the list for its label.
void AddItem(const AppContext& c, FormObject& o, std::string_view value, std::string_view label);

// After the items changed wholesale: ItemCount, the widest label (not FULLLIST) and the pop-up's
// rows (the smaller of the count and PopHeight).
void ItemsChanged(const AppContext& c, FormObject& o);

// The height of a list row (FULLLIST, the drop-down): PopRowHeight, else the font's line height or
// the tallest item picture when that is taller; 1 .. kPageLimit.
int32_t ListRowHeight(const AppContext& c, const FormObject& o);

// The first item whose value (COMBO: label) equals `value` (any case) becomes the selection;
// false, selection unchanged, when none does.
bool SelectItemByValue(FormObject& o, std::string_view value);

} // namespace yorv::forms
