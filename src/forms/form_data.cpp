// Validation, and the building and reading of form data.
#include "forms/form_data.h"

#include <algorithm>
#include <cstdlib>

#include "builtins/urlcode.h"
#include "forms/item_list.h"
#include "forms/object_value.h"

namespace yorv::forms {

namespace {

// Validate values outside 1..9 switch validation off for the object entirely.
constexpr int32_t kValidateMax = 9;

bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  while (*end == ' ') ++end;
  // strtod skips leading blanks, and trailing blanks are allowed. "12 " passes, while "12a" and "
  // " fail because nothing parsed or text remains.
  return end != s.c_str() && *end == 0;
}

bool checked(const FormObject& o) {
  // MULTILINE and hidden-kind text fields are never validated.
  bool field = o.type == kTypeText && o.kind != kKindMultiline && o.kind != kKindHidden;
  return !o.Hidden && (field || o.type == kTypeList || o.type == kTypeCombo) && o.Validate >= 1 &&
         o.Validate <= kValidateMax;
}

// Objects whose value leaves the page with a submit.
bool carriesValue(const FormObject& o) {
  switch (o.type) {
  case kTypeLink: case kTypeButton: case kTypeEgrid: case kTypeYdo: case kTypeTree: case kTypeFrame:
  case kTypeImage: case kTypeYbasic: case kTypeLabel: case kTypeHr: case kTypePoly: case kTypeTitle:
  case kTypeFormat: return false;
  case kTypeRadio: return o.Checked != 0;
  default: return true;
  }
}

void trimRight(std::string& s) {
  while (!s.empty() && (unsigned char)s.back() <= ' ') s.pop_back();
}

constexpr size_t kEscapeBytes = 3; // "%" and two digits decode to one byte

// The value of one pair: decoded within kUrlValueMax bytes, ending at a NUL byte as the
// runtime's texts do.
std::string decodeValue(std::string_view raw) {
  // kUrlValueMax escapes of three bytes each are still enough input to decode kUrlValueMax bytes.
  std::string v = builtins::UrlDecode(raw.substr(0, builtins::kUrlValueMax * kEscapeBytes));
  // find returns npos when there is no NUL, which never wins the min.
  v.resize(std::min({v.size(), builtins::kUrlValueMax, v.find('\0')}));
  return v;
}

void applyPair(PageState& pg, FormObject& o, std::string_view value) {
  switch (o.type) {
  // An empty value unchecks. The early return leaves caret and scroll as they were.
  case kTypeCheck: o.Checked = !value.empty(); return;
  case kTypeCombo:
    SetValueText(pg, o, value);
    SelectItemByValue(o, value);
    break;
  default: SetValueText(pg, o, value); break;
  }
  o.scroll = o.caret = 0;
}

} // namespace

int ValidatePage(const PageState& pg, std::string& message) {
  for (size_t i = 0; i < pg.objects.size(); ++i) {
    const FormObject& o = *pg.objects[i];
    if (!checked(o)) continue;
    std::string v = ValueText(pg, o);
    // NotEmpty is tested before Number, so an empty numeric field reports "Error: Field Empty !".
    if ((o.Validate & kValidateNotEmpty) && v.empty()) message = "Error: Field Empty !";
    else if ((o.Validate & kValidateNumber) && !isNumber(v)) message = "Enter Numeric Field.";
    else continue;
    return (int)i;
  }
  return -1;
}

int BuildFormData(PageState& pg, std::string_view url, size_t capacity, std::string& out) {
  out.assign(url);
  out += '?';
  // Even on this early failure, out already holds url and "?".
  if (capacity < kFormDataMinRoom) return 0;
  // For example, capacity 100 allows at most 90 characters.
  size_t room = capacity - kFormDataSlack;
  bool first = true;
  for (const auto& p : pg.objects) {
    FormObject& o = *p;
    if (!carriesValue(o)) continue;
    std::string value;
    if (o.type == kTypeCheck) {
      // An unchecked box keeps an empty value and still writes "name=".
      if (o.Checked) value = ValueText(pg, o);
    } else if (o.type == kTypeList) {
      value = ValueText(pg, o);
    } else {
      // Trims the object's own stored value, which changes the page and not only the sent text.
      trimRight(o.value);
      value = o.value;
    }
    trimRight(value);
    if (!first) out += '&';
    first = false;
    out += o.Name;
    out += '=';
    out += builtins::UrlEncode(value, builtins::kUrlValueMax);
    // Stops at the first overflow, leaving out partial.
    if (out.size() > room) return 0;
  }
  // A page with no carried values succeeds when "url?" alone fits.
  return out.size() <= room;
}

FormPairReader::FormPairReader(std::string_view text) {
  // A text with neither "?" nor "&" yields no pairs.
  size_t start = text.find_first_of("?&");
  rest = start == std::string_view::npos ? std::string_view() : text.substr(start + 1);
}

bool FormPairReader::Next(std::string_view& name, std::string& value) {
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    const size_t eq = pair.find('=');
    // Pairs like "=v" or "flag" are skipped without ending the read.
    if (eq == std::string_view::npos || eq == 0) continue;
    name = pair.substr(0, eq);
    value = decodeValue(pair.substr(eq + 1));
    return true;
  }
  return false;
}

int ApplyFormData(PageState& pg, std::string_view text) {
  int applied = 0;
  FormPairReader reader(text);
  std::string_view name;
  std::string value;
  while (reader.Next(name, value)) {
    // Index 0 picks the first object of that name.
    FormObject* o = FindObject(pg.names, pg.objects, name, 0);
    if (!o) continue;
    applyPair(pg, *o, value);
    ++applied;
  }
  if (applied) pg.repaint = true;
  return applied;
}

} // namespace yorv::forms
