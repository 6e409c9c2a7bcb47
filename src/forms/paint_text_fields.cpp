// Painting the text-field family (TEXT, PASSWORD with its mask, DATE through its format, CALC,
// READONLY, POPUP, MULTILINE, SIGNATURE) and LABEL: the box, the shown text from the field's
// scroll offset, the selection inverted, the caret of an editable focused field, the placeholder
// of an empty one. Offsets in the object (scroll, caret, selection) count bytes of the value.
#include <algorithm>
#include <string>
#include <vector>

#include "forms/date_field.h"
#include "forms/signature.h"
#include "forms/paint.h"
#include "forms/properties.h"
#include "gfx/fonts.h"
#include "gfx/primitives.h"
#include "gfx/text.h"
#include "host/context.h"

namespace yorv::forms {

namespace {

constexpr char kMaskChar = '*';
constexpr int kPlaceHolderGrey = 128;
constexpr int kPopupMarkWidth = 9; // the three dots at a POPUP's right end
constexpr int kSignInset = 4;      // the signing line: this far from the left, right and bottom edges

using Codes = std::vector<uint16_t>;

bool editable(const FormObject& o) {
  return o.kind == kKindText || o.kind == kKindPassword || o.kind == kKindMultiline;
}

// The character index of a byte offset of the value.
int codeIndex(const Canvas& cv, const FormObject& o, int32_t byte) {
  byte = std::clamp(byte, 0, (int32_t)o.value.size());
  return (int)gfx::DecodeText(cv.c, std::string_view(o.value).substr(0, (size_t)byte), false).size();
}

// The characters a single-line field shows for its whole value.
Codes shownCodes(const Canvas& cv, const FormObject& o) {
  if (o.kind == kKindDate) return gfx::DecodeText(cv.c, ShowDate(o.value, DateFormatOf(o)), false);
  Codes codes = gfx::DecodeText(cv.c, o.value, false);
  if (o.kind == kKindPassword) std::fill(codes.begin(), codes.end(), (uint16_t)kMaskChar);
  return codes;
}

// What one line of an edited text shows besides its characters; indices count characters of
// the line, -1 = none.
struct LineMarks {
  int selFrom = -1, selTo = -1; // selected [selFrom, selTo)
  int caret = -1;
};

int widthOf(const Canvas& cv, const Codes& line, size_t n, int style, int font) {
  Codes head(line.begin(), line.begin() + (long)std::min(n, line.size()));
  return gfx::TextWidth(cv.c, head, style, font);
}

// The line's text in the look's foreground, its selection inverted (foreground box, background
// text), and the caret.
void paintLine(const Canvas& cv, const FormObject& o, const Codes& line, int x, int y, int lo, int hi,
               const Look& l, const LineMarks& m) {
  const int style = o.Style & kStyleCharMask, lh = gfx::LineHeight(cv.c, o.Font);
  if (!HasColour(l.fg)) return;
  const uint16_t fg = (uint16_t)l.fg;
  gfx::DrawTextOn(cv.c, cv.s, x, y, line, style, o.Font, fg, lo, hi);
  int from = std::max(m.selFrom, 0), to = std::min<int>(m.selTo, (int)line.size());
  if (m.selFrom >= 0 && to > from) {
    int x0 = std::max(x + widthOf(cv, line, (size_t)from, style, o.Font), lo);
    int x1 = std::min(x + widthOf(cv, line, (size_t)to, style, o.Font), hi);
    if (x1 > x0) {
      gfx::Fill(cv.s, x0, y, x1 - x0, lh, fg, 0);
      uint16_t back = HasColour(l.bg) ? (uint16_t)l.bg : gfx::PackRgb(gfx::Packing(cv.s.bits), 255, 255, 255);
      gfx::DrawTextOn(cv.c, cv.s, x, y, line, style, o.Font, back, x0, x1);
    }
  }
  if (m.caret >= 0 && m.caret <= (int)line.size()) {
    int cx = x + widthOf(cv, line, (size_t)m.caret, style, o.Font);
    if (cx >= lo && cx <= hi) gfx::Fill(cv.s, cx, y, kCaretWidth, lh, fg, 0);
  }
}

// Selection of the object as character indices [from, to); false when there is none.
bool selection(const Canvas& cv, const FormObject& o, int& from, int& to) {
  if (o.StartSel < 0 || o.EndSel < 0 || o.StartSel == o.EndSel) return false;
  from = codeIndex(cv, o, std::min(o.StartSel, o.EndSel));
  to = codeIndex(cv, o, std::max(o.StartSel, o.EndSel));
  return to > from;
}

bool showsCaret(const FormObject& o, const Place& p) { return p.focused && editable(o) && !o.Disabled; }

void paintPlaceHolder(const Canvas& cv, const FormObject& o, const Place& p) {
  int32_t colour = o.PlaceHolderCol;
  if (!HasColour(colour)) colour = gfx::PackRgb(gfx::Packing(cv.s.bits), kPlaceHolderGrey, kPlaceHolderGrey, kPlaceHolderGrey);
  PaintBoxText(cv, o, p, o.PlaceHolder, colour, o.Style);
}

void paintPopupMark(const Canvas& cv, const Place& p, const Look& l) {
  if (!HasColour(l.fg)) return;
  int y = p.y + p.h / 2 - 1, x = p.x + p.w - kPopupMarkWidth;
  for (int i = 0; i < 3; ++i) gfx::Fill(cv.s, x + 3 * i, y, 2, 2, (uint16_t)l.fg, 0);
}

// The value wrapped to the box's inner width (a line feed always breaks), from line StartLine on,
// LineSpacing extra pixels apart; a line that does not fit wholly is left out, except the first.
// With `edit` the selection and the caret are shown too.
void paintLines(const Canvas& cv, const FormObject& o, const Place& p, const Look& l, bool edit) {
  const int32_t* start = IntProperty(o, "StartLine");
  const int32_t* spacing = IntProperty(o, "LineSpacing");
  const int style = o.Style & kStyleCharMask, lh = gfx::LineHeight(cv.c, o.Font);
  const int lo = p.x + kTextInset, hi = p.x + p.w - kTextInset, bottom = p.y + p.h - kTextInset;
  const size_t first = (size_t)std::max(start ? *start : 0, 0);
  const int step = lh + std::clamp(spacing ? *spacing : 0, 0, p.h); // wider spacing shows one line all the same
  Codes codes = gfx::DecodeText(cv.c, o.value, false);
  auto lines = gfx::BreakLines(cv.c, codes, style, o.Font, hi - lo);
  int from = 0, to = 0;
  const bool selected = edit && selection(cv, o, from, to);
  const int caret = edit && showsCaret(o, p) ? codeIndex(cv, o, o.scroll + o.caret) : -1;
  int y = p.y + kTextInset;
  for (size_t i = first; i < lines.size(); ++i, y += step) {
    if (i > first && y + lh > bottom) break;
    const int b = (int)lines[i].first, e = (int)lines[i].second;
    Codes line(codes.begin() + b, codes.begin() + e);
    LineMarks m;
    if (selected && to > b && from < e) m.selFrom = std::max(from - b, 0), m.selTo = std::min(to, e) - b;
    // A caret at a line's end shows there, unless the next line starts at that character (a word
    // cut without a blank): then it shows at the start of the next line.
    const bool last = i + 1 == lines.size();
    if (caret >= b && (caret < e || (caret == e && (last || (int)lines[i + 1].first > e)))) m.caret = caret - b;
    paintLine(cv, o, line, AlignedX(o.Style, lo, hi, gfx::TextWidth(cv.c, line, style, o.Font)), y, lo, hi, l, m);
  }
}

} // namespace

void PaintTextField(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, p.focused);
  PaintBox(cv.s, o, p, l);
  int lo = p.x + kTextInset, hi = p.x + p.w - kTextInset;
  if (o.kind == kKindPopup) {
    paintPopupMark(cv, p, l);
    hi -= kPopupMarkWidth;
  }
  const int y = p.y + (p.h - gfx::LineHeight(cv.c, o.Font)) / 2;
  LineMarks m;
  if (o.value.empty()) {
    if (!o.PlaceHolder.empty()) paintPlaceHolder(cv, o, p);
    if (showsCaret(o, p)) m.caret = 0;
    paintLine(cv, o, {}, lo, y, lo, hi, l, m);
    return;
  }
  Codes codes = shownCodes(cv, o);
  const int first = o.kind == kKindDate ? 0 : std::min(codeIndex(cv, o, o.scroll), (int)codes.size());
  Codes line(codes.begin() + first, codes.end());
  int from = 0, to = 0;
  if (editable(o) && selection(cv, o, from, to)) m.selFrom = from - first, m.selTo = to - first;
  if (showsCaret(o, p)) m.caret = codeIndex(cv, o, o.scroll + o.caret) - first;
  // A scrolled field always starts at the left.
  int x = first > 0 ? lo : AlignedX(o.Style, lo, hi, gfx::TextWidth(cv.c, line, o.Style & kStyleCharMask, o.Font));
  paintLine(cv, o, line, x, y, lo, hi, l, m);
}

void PaintMultiline(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, p.focused);
  PaintBox(cv.s, o, p, l);
  if (o.value.empty() && !o.PlaceHolder.empty()) paintPlaceHolder(cv, o, p);
  paintLines(cv, o, p, l, true);
}

void PaintSignature(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, p.focused);
  PaintBox(cv.s, o, p, l);
  if (!HasColour(l.fg) || p.h <= 2 * kSignInset) return;
  gfx::HLine(cv.s, p.x + kSignInset, p.y + p.h - kSignInset, p.x + p.w - 1 - kSignInset, 1, (uint16_t)l.fg);
  Signature sig;
  if (DecodeSignature(o.value, sig))
    PaintStrokes(cv.s, sig, {p.x + kSignInset, p.y + kSignInset, p.w - 2 * kSignInset, p.h - 2 * kSignInset}, (uint16_t)l.fg);
}

void PaintLabel(const Canvas& cv, const FormObject& o, const Place& p) {
  const Look l = LookOf(o, false); // a label never takes the focus
  PaintBox(cv.s, o, p, l);
  paintLines(cv, o, p, l, false);
}

} // namespace yorv::forms
