// The clipboard of the page: the focused text field's selection copied (Ctrl+C, menu command
// 40015, and before a cut) and the clipboard's text pasted into the page as typed characters
// (Ctrl+V, 40016), each through the key entry point, so Form_KeyPress and Change run as for typing.
#include <algorithm>
#include <string>

#include "builtins/unicode.h"
#include "forms/events.h"
#include "forms/page.h"
#include "host/context.h"
#include "platform/display.h"

namespace yorv::forms {

namespace {

constexpr size_t kPasteMax = 4096; // characters one paste types at most
constexpr uint16_t kLineFeed = 10, kReturn = 13;

} // namespace

void CopySelection(AppContext& c) {
  const PageState& pg = c.page;
  if (pg.focus < 0 || pg.focus >= (int)pg.objects.size()) return;
  const FormObject& o = *pg.objects[(size_t)pg.focus];
  if (o.type != kTypeText || o.kind == kKindPassword || o.StartSel < 0 || o.EndSel < 0) return; // a password stays
  const size_t from = std::min<size_t>((size_t)std::min(o.StartSel, o.EndSel), o.value.size());
  const size_t to = std::min<size_t>((size_t)std::max(o.StartSel, o.EndSel), o.value.size());
  if (from < to) platform::Display().setClipboard(o.value.substr(from, to - from).c_str());
}

void PasteClipboard(AppContext& c) {
  const std::vector<uint16_t> codes = builtins::DecodeText(platform::Display().getClipboard(), true, {}, kPasteMax);
  const uint32_t epoch = c.events.pageEpoch;
  for (uint16_t code : codes) {
    if (code == kReturn) continue; // a line break is one Enter
    if (Ends(c, OnKey(c, code == kLineFeed ? kReturn : code)) || c.events.pageEpoch != epoch) return;
  }
}

} // namespace yorv::forms
