// The markup parser: one left-to-right pass over a page's text that creates the form objects of
// its tags and lays out its free text, for a fresh page or appended to the current one. Tags:
// markup_tags.h; attributes: markup_attrs.h; text flow: text_flow.h; the error screen:
// tag_error.h.
#pragma once
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

enum ParseResult : int {
  kParseFailed = 0,     // tag error (the page shows the error screen), or the page had failed
  kParseBuilt = 1,
  kParseMovedPage = 4,  // the page's script asked for another page while starting
};

constexpr size_t kExcerptMax = 255; // bytes of the tag-error excerpt

// Parses `text` (up to its first NUL) into c.page. A fresh pass (append false) starts from an
// empty page and, when the text is done, hands over to StartParsedPage; an append pass adds
// objects and runs and continues the flow, and its unfinished last line waits for the next pass.
// Does nothing while the page is marked failed.
int ParsePage(AppContext& c, std::string_view text, std::string_view url, bool append);

// After a fresh pass (page_start.cpp): the initial focus, the page script and Form_Load, the
// window caption, the page extent, the hit-test order and the painting. kParseMovedPage when the
// script asked for another page, kParseFailed when it stopped with an error (the host's pending
// error) or the runtime is stopping.
int StartParsedPage(AppContext& c);

} // namespace yorv::forms
