// Look-up fields: keys to display texts.
#include "forms/lookup.h"

#include "forms/control_query.h"
#include "forms/properties.h"

namespace yorv::forms {

// Doubles each single quote and copies every other byte, so it's becomes it''s.
std::string EscapeSql(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch == '\'') out += '\'';
    out += ch;
  }
  return out;
}

void LookUpKey(AppContext& c, FormObject& o, std::string_view key) {
  const std::string k(key); // key may view the value that is replaced below
  const std::string& id = *TextProperty(o, "IDField");
  const std::string& show = *TextProperty(o, "ShowField");
  const std::string& table = *TextProperty(o, "TableName");
  std::string value = k;
  // Without all three of IDField, ShowField and TableName, no query runs and the value is the bare
  // key.
  if (!id.empty() && !show.empty() && !table.empty()) {
    const std::string sql =
        "select " + id + "," + show + " from " + table + " where " + id + " = '" + EscapeSql(k) + "' ";
    ControlQuery row(c, kControlWorkspace, sql);
    // Column 1 is the ShowField and column 0 the IDField, so the value becomes "display~key".
    if (row.Next() && row.Columns() >= 2)
      value = std::string(row.Cell(1)) + kLookupSeparator + std::string(row.Cell(0));
  }
  StoreValue(o, value);
}

void CompleteLookup(AppContext& c, FormObject& o) {
  // An empty value, or one already holding the separator, is left as it is.
  if (!o.value.empty() && o.value.find(kLookupSeparator) == std::string::npos) LookUpKey(c, o, o.value);
}

std::string_view LookupDisplay(const FormObject& o) {
  std::string_view v = o.value;
  // When there is no separator, find returns npos and substr keeps the whole value.
  return v.substr(0, v.find(kLookupSeparator));
}

} // namespace yorv::forms
