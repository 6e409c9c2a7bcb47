// The state of a SCROLLVIEW: its loaded rows, selection marks, per-column drawing attributes and
// the touch scroll in progress. scroll_view.h loads, paints and moves it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "script/value.h"

namespace yorv::db {
struct Cursor;
}

namespace yorv::forms {

constexpr int32_t kScrollRowHeightDefault = 70;
constexpr int32_t kScrollRowHeightMax = 4096; // bounds the content height (rows x height) in int32
constexpr int32_t kScrollSpareRows = 8;       // row slots beyond *MAX_SCROLLVIEW_ROWS
constexpr size_t kScrollRowImages = 4;         // setimage: normal, pressed, selected, both

// One column's look for rows drawn by the runtime (setattr).
struct ScrollColumnLook {
  int32_t x = 0, y = 0;    // offset in the row strip
  int32_t width = 0;       // 0: the view's width
  int32_t extra = 0;       // kept for the script; not used in drawing
  int32_t colour = 0, pressedColour = 0;
  int32_t font = 0, style = 0, flags = 0;
};

enum class ScrollMotion : uint8_t { kIdle, kTracking, kFling, kReturn, kSnap };

struct ScrollViewState {
  std::vector<std::vector<std::string>> rows; // cells of the loaded rows (reccount of them)
  bool fromSql = false;    // rows come from SQL and are drawn by the runtime
  bool moreRows = false;   // the query has rows beyond those loaded
  std::shared_ptr<db::Cursor> cursor; // the query kept open at the next row while moreRows
  std::vector<uint8_t> marks;               // MultiSelect: one per logical row
  std::vector<ScrollColumnLook> looks;      // one per column up to the column maximum
  std::vector<script::Text> images;         // setimage: row backgrounds (copies), kScrollRowImages or none

  int32_t offset = 0;      // content pixels scrolled off the top; outside 0..max while elastic
  int32_t pressedRow = -1; // drawn pressed while the pen is down

  // The touch in progress and the motion it left.
  ScrollMotion motion = ScrollMotion::kIdle;
  int32_t downX = 0, downY = 0, downOffset = 0;
  int64_t downTime = 0;
  bool dragging = false;   // the pen moved past holdpix
  int32_t speed = 0;       // pixels per tick, signed
  int32_t tick = 0, interval = 1, maxInterval = 1; // deceleration schedule of a fling
};

} // namespace yorv::forms
