// The markup pass: tags, free text bytes and line breaks; tag errors.
#include "forms/markup.h"

#include <algorithm>
#include <string>

#include "forms/markup_attrs.h"
#include "forms/markup_tags.h"
#include "forms/object_create.h"
#include "forms/page.h"
#include "forms/text_flow.h"
#include "host/context.h"
#include "host/log.h"

namespace yorv::forms {

namespace {

constexpr unsigned char kBlankMax = 32; // shown as a blank in the excerpt

struct ParsingFlag {
  explicit ParsingFlag(PageState& p) : pg(p) { pg.parsing = true; }
  ~ParsingFlag() { pg.parsing = false; }
  PageState& pg;
};

int tagError(AppContext& c, std::string_view text) {
  PageState& pg = c.page;
  pg.failed = true;
  DropObjects(pg);
  std::string_view from = text.substr(std::min(pg.tagPos, text.size()), kExcerptMax);
  pg.excerpt.assign(from);
  for (char& ch : pg.excerpt)
    if ((unsigned char)ch <= kBlankMax) ch = ' ';
  LogPrintf("Tag Error in %s\n", pg.url.c_str());
  return kParseFailed;
}

// The flow after an object: x past it (not for the text-format tag), a taller line, the extent.
void advance(AppContext& c, const FormObject& o) {
  PageState& pg = c.page;
  if (o.kind != kKindFormat) pg.x = ClampCoord((int64_t)pg.x + o.W);
  if (o.H > pg.lineHeight) pg.lineHeight = ClampCoord((int64_t)o.H + pg.lineGap);
  GrowExtent(c, pg.x, pg.y, pg.lineHeight);
}

// The text-format tag's attributes become the format of the text that follows.
void takeFormat(PageState& pg, const FormObject& o) {
  TextFormat& f = pg.format;
  if (o.Style != -1) f.style = o.Style;
  if (o.Font != -1) f.font = o.Font;
  if (o.FG != kNoColour) f.fg = o.FG;
  if (o.BG != kNoColour) f.bg = o.BG;
  if (o.Brdr != kNoColour) f.brdr = o.Brdr;
  if (o.X != -1) f.leftMargin = o.X;
  f.wrapWidth = o.W > 0 ? o.W : 0;
}

// The tag at text[i] == '<'. Moves i past it; false on a tag error.
bool tag(AppContext& c, std::string_view text, size_t& i) {
  PageState& pg = c.page;
  pg.tagPos = i;
  const TagRow* row = MatchTag(text.substr(i + 1));
  size_t end = FindTagEnd(text, i);
  if (end == std::string_view::npos) return false;
  if (!row) {
    // Skipped with the byte after it; the flow moves as after the page's last object.
    if (!pg.objects.empty()) advance(c, *pg.objects.back());
    i = std::min(end + 2, text.size());
    return true;
  }
  if (!FlushLine(c)) return false;
  FormObject& o = CreateObject(c, row->type, row->kind, row->subtype, row->name);
  if (!ApplyAttributes(c, o, text.substr(i + 1, end - i - 1))) return false;
  CompleteObject(c, o);
  if (o.kind == kKindFormat) takeFormat(pg, o);
  advance(c, o);
  i = std::min(end + 1, text.size());
  return true;
}

// A free-text byte. A full line is flushed first, but the continuation bytes of a character that
// started before the mark still join it while the buffer has room.
bool textByte(AppContext& c, char ch) {
  PageState& pg = c.page;
  bool continuation = ((unsigned char)ch & 0xC0) == 0x80;
  if (pg.line.size() >= kLineFlushAt && !(continuation && pg.line.size() + 1 < kLineCapacity))
    if (!FlushLine(c)) return false;
  pg.line += ch;
  return true;
}

} // namespace

int ParsePage(AppContext& c, std::string_view text, std::string_view url, bool append) {
  if (c.page.failed) return kParseFailed;
  if (!append) ClearPage(c);
  PageState& pg = c.page;
  pg.url.assign(url);
  ParsingFlag parsing(pg);
  text = text.substr(0, text.find('\0'));
  for (size_t i = 0; i < text.size();) {
    char ch = text[i];
    if (ch == '<') {
      if (!tag(c, text, i)) return tagError(c, text);
    } else if (ch == '\n') {
      if (!FlushLine(c)) return tagError(c, text);
      NewLine(c);
      ++i;
    } else {
      if (!textByte(c, ch)) return tagError(c, text);
      ++i;
    }
  }
  if (append) return kParseBuilt;
  if (!FlushLine(c)) return tagError(c, text);
  NewLine(c);
  return StartParsedPage(c);
}

} // namespace yorv::forms
