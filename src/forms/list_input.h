// Keys and taps of the controls that show rows themselves: a FULLLIST moves its selection (and
// toggles marks when MultiSelect), an EGRID moves its selected cell and edits it when editable.
// A change of the selection or of a cell runs the control's Change.
#pragma once

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// Object n took the key; HandlerResult bits, 0 when the key is not the control's.
int RowsControlKey(AppContext& c, int n, int code);
// A tap at screen (x, y) on object n, which has the focus; HandlerResult bits.
int RowsControlTap(AppContext& c, int n, int x, int y);

} // namespace yorv::forms
