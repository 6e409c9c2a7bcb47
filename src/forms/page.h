// The page record (part of AppContext): the ordered form objects and their name index, the text
// runs of the free text, the running layout position and text format the markup parser keeps
// between passes, and the tag-error state. Parsing: markup.h; text flow: text_flow.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "forms/form_object.h"
#include "forms/name_index.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr size_t kLineCapacity = 1024; // text line buffer
constexpr size_t kLineFlushAt = 1020;  // a run is flushed when the buffer holds this many bytes
constexpr int kLineGap = 4;            // pixels between lines after a reset
constexpr int kDefaultWrapWidth = 640; // when the client width gives none
constexpr int kScrollBarWidth = 13;    // taken from the wrap width while the vertical bar shows
constexpr int kExtentMargin = 10;      // the page extent reaches this far past the running x
constexpr int32_t kPageLimit = 1 << 24; // coordinates of the flow stay within +-kPageLimit

// One laid-out piece of free text.
struct TextRun {
  int32_t x = 0, y = 0;       // page coordinates
  int32_t style = 0;          // Style of the text format in force
  int32_t font = 0;           // font slot
  int32_t fg = kNoColour;     // kNoColour: the page's free-text colour (style entry 213)
  int32_t bg = kNoColour, brdr = kNoColour;
  std::string text;           // whole UTF-8 characters and inline sequences
};

// The format of free text, set by text-format tags.
struct TextFormat {
  int32_t style = 0;
  int32_t font = 0;
  int32_t fg = kNoColour, bg = kNoColour, brdr = kNoColour;
  int32_t leftMargin = 0;     // x of wrapped lines
  int32_t wrapWidth = 0;      // 0: the default wrap width
};

struct PageState {
  std::vector<std::unique_ptr<FormObject>> objects; // page order
  NameIndex names;
  std::vector<TextRun> runs;  // page order
  std::string line;           // pending free text, fewer than kLineCapacity bytes
  int32_t x = 0, y = 0;       // running position: where the next item goes
  int32_t lineHeight = 0;     // current line height (font height + gap after a newline)
  int32_t lineGap = kLineGap;
  int32_t extentW = 0, extentH = 0; // covered by all items, for scrolling
  TextFormat format;
  bool vScroll = false;       // the vertical scroll bar is shown
  int32_t focus = -1;         // index in objects of the focused object; -1 = none
  int32_t pressed = -1;       // index of the BUTTON, SUBMIT or CANCEL held down by the pen; -1 = none
  bool repaint = false;       // a change waits to be painted
  bool failed = false;        // tag error: the page shows the error screen
  std::string excerpt;        // tag error: at most 255 bytes from the failing tag, blanks for controls
  size_t tagPos = 0;          // offset of the tag being parsed
  bool parsing = false;       // a pass is running
  bool hasScript = false;     // a YBASIC tag was seen
  bool hasTitle = false;      // a TITLE tag was seen
  bool captionLocked = false; // a TITLE set the window caption
  std::string caption;        // caption a TITLE asks for
  std::string url;            // the page's address, for the error screen
  std::vector<int> hitOrder;  // object indices for hit tests, topmost (last in page order) first
};

// Forgets the page: objects, runs, pending text, flow, format and the error flag.
void ClearPage(AppContext& c);
// The objects only (and the name index, focus and pressed button), as a tag error leaves the page.
void DropObjects(PageState& pg);

} // namespace yorv::forms
