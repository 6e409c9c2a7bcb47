// The attributes of one markup tag: the attribute syntax, the property setter in markup mode, and
// the markup-only actions that follow some attributes (X and Y move the flow, MAXLENGTH resizes,
// ITEMS and COORDS are parsed, a CALC format is normalised, ...).
#pragma once
#include <string_view>

#include "forms/form_object.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// Applies the attributes of `body` (the tag's text between '<' and its '>') in the order written.
// An attribute starts at a byte of code 65 or more after a byte of code 32 or less; its name runs
// to the next '=', which must be followed by a quote; the value runs to the same quote. False on
// a syntax error (no '=', no opening or no closing quote).
bool ApplyAttributes(AppContext& c, FormObject& o, std::string_view body);

} // namespace yorv::forms
