// Validation and the building of form data.
#include "forms/form_data.h"

#include <cstdlib>

#include "builtins/urlcode.h"
#include "forms/object_value.h"

namespace yorv::forms {

namespace {

constexpr int32_t kValidateMax = 9;

bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  while (*end == ' ') ++end;
  return end != s.c_str() && *end == 0;
}

bool checked(const FormObject& o) {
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

} // namespace

int ValidatePage(const PageState& pg, std::string& message) {
  for (size_t i = 0; i < pg.objects.size(); ++i) {
    const FormObject& o = *pg.objects[i];
    if (!checked(o)) continue;
    std::string v = ValueText(pg, o);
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
  if (capacity < kFormDataMinRoom) return 0;
  size_t room = capacity - kFormDataSlack;
  bool first = true;
  for (const auto& p : pg.objects) {
    FormObject& o = *p;
    if (!carriesValue(o)) continue;
    std::string value;
    if (o.type == kTypeCheck) {
      if (o.Checked) value = ValueText(pg, o);
    } else if (o.type == kTypeList) {
      value = ValueText(pg, o);
    } else {
      trimRight(o.value);
      value = o.value;
    }
    trimRight(value);
    if (!first) out += '&';
    first = false;
    out += o.Name;
    out += '=';
    out += builtins::UrlEncode(value, builtins::kUrlValueMax);
    if (out.size() > room) return 0;
  }
  return out.size() <= room;
}

} // namespace yorv::forms
