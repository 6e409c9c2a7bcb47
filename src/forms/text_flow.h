// The flow of free text: the pending text line laid out as word-wrapped runs from the running
// position in the current text format, and the line break. The pass that feeds it: markup.h.
#pragma once
#include <cstdint>

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

// The wrap width in force: the format's, else the client width less the scroll bar when it shows;
// 640 when that is 0 or less.
int32_t WrapWidth(const AppContext& c);

// Lays out c.page.line as runs and empties it. The limit is the starting x plus the wrap width;
// a line is cut after its last blank (dropped), else before the character that passes the limit,
// and goes on at the left margin one font height plus line gap lower. Characters and inline
// sequences (31 '{' .. '}') are never split. False when not even the first character fits at the
// start of a line.
bool FlushLine(AppContext& c);

// The running y grows by the line height, x returns to 0, the line height restarts at the font
// height plus the line gap.
void NewLine(AppContext& c);

// The page extent grows to cover x + kExtentMargin and y + h.
void GrowExtent(AppContext& c, int64_t x, int64_t y, int64_t h);

// A flow coordinate brought within +-kPageLimit.
int32_t ClampCoord(int64_t v);

} // namespace yorv::forms
