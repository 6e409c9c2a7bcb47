// The property tables: the common table searched first for every object, and one table per kind.
// A row pairs a name with a field of the object record, or with a slot of the object's ExtProps.
// Searching and storing: properties.h.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "forms/form_object.h"

namespace yorv::forms {

constexpr size_t kPropNameMax = 15; // longest property name
constexpr size_t kPropRowsMax = 100; // rows searched per table

enum PropFlag : uint32_t {
  kPropInt = 0x1,        // integer
  kPropColour = 0x2,     // 16-bit colour in a 32-bit field
  kPropText = 0x4,       // text
  kPropReadOnly = 0x8,   // scripts may not assign it
  kPropExt = 0x10,       // the place is a slot of the object's ExtProps
  kPropSpecial = 0x20,   // the control's own code handles it (the setter returns 3)
  kPropFixed = 0x40,     // fixed text buffer of `size` bytes
  kPropRepaint = 0x80,   // the control is repainted after a change
  kPropMarkupOnly = 0x100, // not reachable as #name.property
  kPropNumber = 0x800,   // double
};
constexpr uint32_t kPropValueKinds = kPropInt | kPropColour | kPropText | kPropNumber;

struct PropRow {
  std::string_view name;
  uint32_t flags;                        // PropFlag bits
  uint16_t size = 0;                     // kPropFixed: buffer size in bytes
  int32_t FormObject::*intField = nullptr;   // object rows of integers and colours
  std::string FormObject::*textField = nullptr; // object rows of text
};

std::span<const PropRow> CommonTable();
// The table of a kind; empty for kinds outside 1..35 and for HIDDEN.
std::span<const PropRow> KindTable(Kind kind);

// Where an ExtProps row keeps its value.
enum class ExtStore { kInts, kNumbers, kTexts };
ExtStore StoreOf(const PropRow& row);
// The slot of an ExtProps row of `table`.
size_t ExtSlot(std::span<const PropRow> table, const PropRow& row);
// ExtProps sized for a kind, fixed texts empty.
ExtProps MakeExtProps(Kind kind);

} // namespace yorv::forms
