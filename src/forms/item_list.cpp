// Item lists from markup.
#include "forms/item_list.h"

#include <vector>

#include "forms/name_index.h"
#include "forms/properties.h"

namespace yorv::forms {

namespace {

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

} // namespace

void ParseItems(FormObject& o, std::string_view text) {
  ListState* list = std::get_if<ListState>(&o.state);
  if (!list) return;
  list->items.clear();
  int32_t& selected = *IntProperty(o, "SelIDX");
  selected = -1;
  std::vector<std::string_view> p = pieces(text);
  if (o.type == kTypeCombo) {
    for (std::string_view label : p) list->items.push_back(ListItem{"", std::string(label)});
  } else {
    for (size_t i = 0; i + 1 < p.size(); i += 2) list->items.push_back(ListItem{std::string(p[i]), std::string(p[i + 1])});
  }
  for (size_t i = 0; i < list->items.size(); ++i) {
    const ListItem& it = list->items[i];
    if (o.type == kTypeCombo ? it.label == o.value : it.value == o.value) {
      selected = (int32_t)i;
      break;
    }
  }
  *IntProperty(o, "ItemCount") = (int32_t)list->items.size();
}

bool SelectItemByValue(FormObject& o, std::string_view value) {
  ListState* list = std::get_if<ListState>(&o.state);
  if (!list) return false;
  for (size_t i = 0; i < list->items.size(); ++i)
    if (SameName(o.type == kTypeCombo ? list->items[i].label : list->items[i].value, value)) {
      *IntProperty(o, "SelIDX") = (int32_t)i;
      return true;
    }
  return false;
}

} // namespace yorv::forms
