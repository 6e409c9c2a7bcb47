// Making a form object for a markup tag and completing it after its attributes: defaults, the
// class's style, the per-type state, the per-type completion and the name index. The tag table
// that picks type and kind: markup_tags.h.
#pragma once
#include <cstdint>
#include <string_view>

#include "forms/form_object.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr int32_t kDefaultMaxLines = 255;   // MULTILINE line limit
constexpr int32_t kMaxLinesLimit = 65535;   // MaxLines is kept within 1..this
constexpr int kLineTableSpare = 10;         // line table entries beyond the limit
constexpr const char* kEmbeddedScript = "Embedded";
constexpr const char* kDatePattern = "00/00/0000"; // a DATE field is this wide plus kDateMargin
constexpr int kDateMargin = 10;
constexpr int32_t kSignatureValueMax = 16384; // a SIGNATURE holds this many bytes of strokes unless MaxLength says less

// Appends a new object at the running position of c.page: W 100, H the current font's line height,
// MaxLength 248 (a SIGNATURE kSignatureValueMax), handler cache unknown, no selection, then the class style named by className (a
// tag name; the text-format tag takes none and starts unset at -1) and the per-type state.
FormObject& CreateObject(AppContext& c, ObjType type, Kind kind, int32_t subtype, std::string_view className);
// The per-type completion after the attributes; then the object enters the name index.
void CompleteObject(AppContext& c, FormObject& o);
// MULTILINE: the line limit (kept within 1..kMaxLinesLimit) and a line table of limit + 10.
void SetMaxLines(FormObject& o, int32_t limit);

} // namespace yorv::forms
