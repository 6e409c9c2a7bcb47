// Layout of the tag-error screen.
#include "forms/tag_error.h"

#include <algorithm>

#include "forms/page.h"
#include "gfx/fonts.h"
#include "host/context.h"

namespace yorv::forms {

// The URL sits at the margin, the label two font lines lower, and the excerpt one line below that.
// The excerpt is boxed to the screen width less both margins, but never narrower than one line
// height.
std::vector<ErrorScreenText> TagErrorScreen(const AppContext& c) {
  const PageState& pg = c.page;
  if (!pg.failed) return {};
  const int32_t m = kErrorScreenMargin, line = gfx::LineHeight(c, kErrorScreenFont);
  const int32_t near = m + 2 * line;
  const int32_t box = std::max(c.display.width - 2 * m, line);
  return {
      {m, m, kErrorScreenFont, pg.url, 0},
      {m, near, kErrorScreenFont, kTagErrorNear, 0},
      {m, near + line, kErrorScreenFont, pg.excerpt, box},
  };
}

} // namespace yorv::forms
