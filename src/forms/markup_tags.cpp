// The tag table and tag recognition.
#include "forms/markup_tags.h"

#include "builtins/strings.h"

namespace yorv::forms {

namespace {

// Matching is by prefix over each name's length, and the first matching row wins, so "<TEXTAREA"
// reads as TEXT.
constexpr TagRow kTags[] = {
    {"TEXT", kTypeText, kKindText, 0},          {"PASSWORD", kTypeText, kKindPassword, 1},
    {"DATE", kTypeText, kKindDate, 2},          {"CALC", kTypeText, kKindCalc, 10},
    {"LUT", kTypeText, kKindLut, 3},            {"SIGNATURE", kTypeText, kKindSignature, 4},
    {"READONLY", kTypeText, kKindReadOnly, 5},  {"MULTILINE", kTypeText, kKindMultiline, 6},
    {"GRID", kTypeText, kKindGrid, 7},          {"POPUP", kTypeText, kKindPopup, 8},
    {"HIDDEN", kTypeText, kKindHidden, 16},     {"YBASIC", kTypeYbasic, kKindYbasic, 0},
    {"FRAME", kTypeFrame, kKindFrame, 0},       {"TITLE", kTypeTitle, kKindTitle, 0},
    {"CHART", kTypeChart, kKindChart, 0},       {"SCROLLVIEW", kTypeScrollView, kKindScrollView, 0},
    {"CHECK", kTypeCheck, kKindCheck, 0},       {"RADIO", kTypeRadio, kKindRadio, 0},
    {"LINK", kTypeLink, kKindLink, 0},          {"LIST", kTypeList, kKindList, 0},
    {"FULLLIST", kTypeList, kKindFullList, 1},  {"COMBO", kTypeCombo, kKindCombo, 0},
    {"BUTTON", kTypeButton, kKindButton, 0},    {"SUBMIT", kTypeSubmit, kKindSubmit, 0},
    {"CANCEL", kTypeSubmit, kKindCancel, 9},    {"LABEL", kTypeLabel, kKindLabel, 0},
    {"TREE", kTypeTree, kKindTree, 0},          {"EGRID", kTypeEgrid, kKindEgrid, 0},
    {"YDO", kTypeYdo, kKindYdo, 0},             {"SLIDER", kTypeSlider, kKindSlider, 0},
    {"SPIN", kTypeSpin, kKindSpin, 0},          {"IMAGE", kTypeImage, kKindImage, 0},
    {"HR", kTypeHr, kKindHr, 0},                {"POLY", kTypePoly, kKindPoly, 0},
};
// The count of rows is fixed, so adding or removing one must also update this check.
static_assert(std::size(kTags) == 34);
// The format row is kept out of the table, so it is reached only through MatchTag's 'F' fallback.
constexpr TagRow kFormatTag = {"F", kTypeFormat, kKindFormat, 0};

} // namespace

const TagRow* MatchTag(std::string_view afterLt) {
  for (const TagRow& t : kTags)
    if (builtins::StartsNoCase(afterLt, t.name)) return &t;
  // FRAME and FULLLIST were matched above; a name that only starts like them ("FULL") is a format.
  if (!afterLt.empty() && (afterLt[0] == 'F' || afterLt[0] == 'f')) return &kFormatTag;
  // A null row makes the parser skip the tag rather than fail.
  return nullptr;
}

size_t FindTagEnd(std::string_view text, size_t lt) {
  // The '>' search begins kTagEndSkip bytes after '<'.
  size_t start = lt + kTagEndSkip;
  char quote = 0;
  for (size_t i = start; i < text.size(); ++i) {
    // The limit is counted from the search start, not from '<'.
    if (i - start > kTagSearchMax) return std::string_view::npos;
    char ch = text[i];
    if (quote) {
      // Inside quotes only the same quote ends the quoted run; the other kind of quote and '>' are
      // plain bytes.
      if (ch == quote) quote = 0;
    } else if (ch == '"' || ch == '\'') {
      quote = ch;
    } else if (ch == '>') {
      return i;
    }
  }
  // An unclosed tag returns text.size(), not npos, so the caller treats it as ending at the text's
  // end.
  return text.size();
}

} // namespace yorv::forms
