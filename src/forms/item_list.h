// Item lists of LIST, FULLLIST and COMBO from markup (ITEMS) and the selection by value. Loading
// items from SQL and the pop-up belong to the list controls.
#pragma once
#include <string_view>

#include "forms/form_object.h"

namespace yorv::forms {

// Replaces the items by the comma-separated text: labels for COMBO, value,label pairs for LIST and
// FULLLIST (an unpaired last piece is dropped); a comma at the end adds no item. The item whose
// value (COMBO: label) equals the object's value becomes the selection. Sets ItemCount.
void ParseItems(FormObject& o, std::string_view text);

// The first item whose value (COMBO: label) equals `value` (any case) becomes the selection;
// false, selection unchanged, when none does.
bool SelectItemByValue(FormObject& o, std::string_view value);

} // namespace yorv::forms
