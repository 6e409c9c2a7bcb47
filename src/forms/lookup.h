// The look-up field LUT: its value "display~key", finding the display text for a key in the
// field's table, and the search text made safe for SQL.
#pragma once
#include <string>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

struct FormObject;

constexpr char kLookupSeparator = '~'; // between the display text and the key

// A quoted SQL literal's body: every ' doubled.
std::string EscapeSql(std::string_view text);

// Sets the field from a key: "select IDField,ShowField from TableName where IDField = 'key'";
// a row makes the value "column 1~column 0", no row (or a failed query) keeps the key.
void LookUpKey(AppContext& c, FormObject& o, std::string_view key);

// Completion: a markup value without '~' is a key and is looked up.
void CompleteLookup(AppContext& c, FormObject& o);

// The text a LUT shows: its value before the first '~' (all of it when there is none).
std::string_view LookupDisplay(const FormObject& o);

} // namespace yorv::forms
