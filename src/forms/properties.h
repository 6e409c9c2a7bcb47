// Property access by name, for markup attributes and for scripts: find a row, store a text,
// number or colour into its place, read it back. The tables: prop_tables.h. What a script's
// assignment sets off afterwards (follow-ups) and the object's value: object_value.h.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "forms/prop_tables.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// Results of the setters and getters.
enum PropResult : int {
  kPropFailed = -1,      // a script error; the message is in the FormError
  kPropNotFound = 0,     // no such property (markup ignores it)
  kPropStored = 1,
  kPropStoredRepaint = 2, // stored; the control is to be repainted
  kPropSpecialDue = 3,   // special: the caller (the control's own code) acts
};

// Script errors of property access; `message` is one of the texts below, `detail` follows it.
struct FormError {
  std::string_view message;
  std::string detail;
};
constexpr std::string_view kErrPropertyNotFound = "Form Object Property Not Found";
constexpr std::string_view kErrPropertyNotFoundCode = "Form Object Property Not Found ";
constexpr std::string_view kErrObjectNotFound = "Form Object Not Found ";
constexpr std::string_view kErrReadonly = "Property Readonly";
constexpr std::string_view kErrOutOfRange = "Value Out Of Range.";
constexpr std::string_view kErrIllegalFieldType = "Illegal Field Type";
constexpr std::string_view kErrBounds = "Array/String bounds overflow";
constexpr std::string_view kErrMethodNotFound = "Method not Found.";
constexpr std::string_view kErrArrayTooSmall = "Array Not Big Enough";
constexpr std::string_view kErrMethodNotFoundProperty = "Method not Found (Property?)"; // classes without methods

struct PropRef {
  const PropRow* row = nullptr;
  std::span<const PropRow> table; // the table the row is in
  explicit operator bool() const { return row != nullptr; }
};

// The common table, then the kind's; names compare without case, a trailing '$' is ignored. A row
// qualifies only when its flags share a bit with `allowed` (PropFlag value kinds).
PropRef FindProperty(Kind kind, std::string_view name, uint32_t allowed);

// The places of a row in an object (null when the row has none of that storage).
int32_t* IntPlace(FormObject& o, const PropRef& p);
const int32_t* IntPlace(const FormObject& o, const PropRef& p);
double* NumberPlace(FormObject& o, const PropRef& p);
const double* NumberPlace(const FormObject& o, const PropRef& p);
std::string* TextPlace(FormObject& o, const PropRef& p);
const std::string* TextPlace(const FormObject& o, const PropRef& p);

// The place of a named property of the object's kind, for the controls' own code; null when the
// kind has no such row of that storage.
int32_t* IntProperty(FormObject& o, std::string_view name);
const int32_t* IntProperty(const FormObject& o, std::string_view name);
double* NumberProperty(FormObject& o, std::string_view name);
const double* NumberProperty(const FormObject& o, std::string_view name);
std::string* TextProperty(FormObject& o, std::string_view name);
const std::string* TextProperty(const FormObject& o, std::string_view name);

// An attribute: no read-only check, markup-only rows included. Integers are decimal, colours
// decimal or 0x-hex (16 bits), texts lose their %-escapes unless the name holds "format".
// Returns kPropNotFound, kPropStored, kPropStoredRepaint or kPropSpecialDue.
int SetPropertyMarkup(FormObject& o, std::string_view name, std::string_view text);

// Script assignments and reads. Markup-only rows are not found; read-only ones fail with
// "Property Readonly"; MaxLength of TEXT, PASSWORD and MULTILINE is handled here, other specials
// return kPropSpecialDue. A YDO's unknown property reads as kPropNotFound without an error (its
// external control answers it); everywhere else a missing property fails.
int SetPropertyNumber(const AppContext& c, FormObject& o, std::string_view name, double v, FormError& err);
int GetPropertyNumber(const FormObject& o, std::string_view name, double& out, FormError& err);
int SetPropertyText(FormObject& o, std::string_view name, std::string_view text, FormError& err);
// `capacity` is the destination's size in bytes: the text is cut to capacity - 1.
int GetPropertyText(const FormObject& o, std::string_view name, std::string& out, size_t capacity, FormError& err);

// Stores a value text: cut to MaxLength (whole characters), caret and selection kept inside.
void StoreValue(FormObject& o, std::string_view text);
// A text field's capacity; the value is cut when it no longer fits. False outside 1..1048575.
bool SetMaxLength(FormObject& o, int64_t n);

} // namespace yorv::forms
