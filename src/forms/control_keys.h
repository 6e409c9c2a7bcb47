// The controls' own key handling, as far as event dispatch needs it before the control families
// take their keys themselves: text editing of the editable text fields, check boxes and radio
// buttons toggled, a list's selection stepped, Enter as activation. A changed value raises Change.
#pragma once

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// Key `code` for the focused object n (enabled). Returns HandlerResult bits (kHandled when the key
// did something), 0 when the control does not use the key.
int ControlKey(AppContext& c, int n, int code);

// Inserts text at the caret of an editable text field (typed characters, the clipboard).
// True when the value changed.
bool InsertText(AppContext& c, int n, const char* text, int len);

} // namespace yorv::forms
