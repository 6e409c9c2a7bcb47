// What follows a fresh markup pass. The page's script, Form_Load, focus, frames, the caption and
// painting come with event dispatch and the painter; the page is built as parsed until then.
#include "forms/markup.h"

namespace yorv::forms {

int StartParsedPage(AppContext&) { return kParseBuilt; }

} // namespace yorv::forms
