// The runtime's own modal message box, drawn over the page into the page surface: its state in
// the context, its layout, painting, keys and pen, and showing it. The nested message loop that
// waits for the answer is the host's (host/modal_loop.h), reached through MessageBoxState::loop.
// The msgbox and confirm built-ins: message_box_builtins.cpp.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/surface.h"

namespace yorv {
struct AppContext;
}

namespace yorv::forms {

constexpr int kBoxMinTextWidth = 80;  // the box is at least this wide before its margins
constexpr int kBoxMargin = 6;         // one margin; the width takes three
constexpr int kBoxMarkerSide = 21;    // msgbox kind 2 draws a marker this many pixels square

// Style entries of the box (0..525, style_table.h); the fonts' entries are fixed, the colours'
// are this runtime's choice among the entries no control uses.
enum BoxStyleEntry : int {
  kStyleBoxTitleFont = 262,
  kStyleBoxTextFont = 263,
  kStyleBoxButtonFont = 264,
  kStyleBoxButtonFontFallback = 238, // the list font, when 264 is 0
  kStyleBoxBackground = 273,
  kStyleBoxBorder = 274,
  kStyleBoxTitleBackground = 275,
  kStyleBoxTitleForeground = 276,
  kStyleBoxTitleGradient = 277,      // second colour of the title bar's gradient
  kStyleBoxTitleGradientDir = 278,   // gfx::GradientType; 0: a framed bar with light and dark edges
  kStyleBoxText = 279,
  kStyleBoxButtonBackground = 214,
  kStyleBoxButtonText = 215,
  kStyleBoxFocusFrame = 216,
};

enum class BoxButtons : uint8_t {
  kOk,         // one button, "Ok"
  kYesFocused, // "&Yes" and "No", Yes focused
  kNoFocused,  // "&Yes" and "No", No focused
};

// What a box waits for beside its answer.
enum class BoxWait : uint8_t {
  kLive,  // the runtime goes on meanwhile (ticks, repaints); it ends unanswered when the runtime stops
  kFinal, // the application is ending: it waits although the runtime stops, and replaces an open box
};

enum BoxAnswer : int { kAnswerNo = 0, kAnswerYes = 1 };

struct BoxRect {
  int x = 0, y = 0, w = 0, h = 0; // surface pixels
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// Where everything of a box goes, from its texts and fonts and the surface size.
struct BoxLayout {
  BoxRect frame;          // the whole box
  BoxRect titleBar;       // one and a half title line heights, across the top
  BoxRect buttons[2];     // Yes (or Ok) and No; No unused in a one-button box
  int textTop = 0;        // y of the first text line
  int lineHeight = 0;     // of the text font
  std::vector<std::string_view> lines; // the text split at line feeds (views into the text)
};

// Part of AppContext (AppContext::box).
struct MessageBoxState {
  bool shown = false;         // input goes to the box alone while set
  BoxButtons buttons = BoxButtons::kOk;
  BoxWait wait = BoxWait::kLive;
  int focused = kAnswerYes;   // the focused button of a two-button box (kAnswerYes / kAnswerNo)
  int answer = kAnswerNo;     // the button chosen last
  std::string text, title;    // the open box's, kept so that a page repaint redraws it
  int titleFont = 0, textFont = 0, buttonFont = 0; // font slots, resolved when shown
  BoxRect buttonRects[2];     // where the buttons were drawn last (pen hits)
  std::vector<uint16_t> under; // the surface pixels the box covers, put back when it closes
  BoxRect underRect;          // where `under` came from; w = 0 when nothing was kept
  bool pageRepainted = false; // the page was painted under the box: repaint it, do not put back
  bool paintWasBlocked = false; // the drawing state's paint block before the box
  std::string okCaption = "Ok", yesCaption = "&Yes", noCaption = "No";
  // The host's nested message loop: returns once the box is closed (or when it must stop
  // waiting). Set at start-up; without it a box closes unanswered at once.
  void (*loop)(AppContext& c) = nullptr;
};

// Shows a box and waits for its answer: 1 for Yes, 0 for No, 0 for the one-button box, and 0
// when the runtime stops meanwhile. A font of 0 takes the box's style entry (then the context's
// default font). Nothing is shown, and 0 returned, while another live box is open.
int ShowMessage(AppContext& c, std::string_view text, std::string_view title, int titleFont, int textFont,
                int buttonFont, BoxButtons buttons = BoxButtons::kOk, BoxWait wait = BoxWait::kLive);
// The controls' error box: the text with the title "Message" and the default fonts.
int ErrorBox(AppContext& c, std::string_view text);

// The layout of the open box (or of the texts and fonts in st) on a surface of width x height.
BoxLayout LayoutMessageBox(const AppContext& c, const MessageBoxState& st, int width, int height);
// Draws the open box over whatever the surface holds (the page painter calls it last).
void PaintMessageBox(AppContext& c);

// Input of the open box (runtime key codes and typed characters; logical pen coordinates).
// Enter, space and y answer (y always Yes), Escape and n answer No, Left and Right move the focus
// of a two-button box; a pen-up on a button answers with it, elsewhere it repaints the box. True
// when a box was open to take it.
bool MessageBoxKey(AppContext& c, int code);
bool MessageBoxPenUp(AppContext& c, int x, int y);
// Closes the open box with an answer: the page under it comes back.
void CloseMessageBox(AppContext& c, int answer);

// The page's pop-ups draw in the box's style too. BoxFont: the font slot of a style entry (else
// of the fallback entry, else the context's default font); BoxColour: the colour of an entry.
int BoxFont(AppContext& c, int entry, int fallbackEntry = 0);
uint16_t BoxColour(const AppContext& c, int entry);
// A title bar across r with the title in its font; a button with its caption ("&" marks the
// mnemonic), framed when focused.
void PaintBoxTitle(const AppContext& c, const gfx::Surface& s, const BoxRect& r, std::string_view title, int font);
void PaintBoxButton(const AppContext& c, const gfx::Surface& s, const BoxRect& r, std::string_view caption, int font,
                    bool focused);

// msgbox kind 2: a 21 x 21 marker pattern at the centre of the screen, shown at once.
void DrawBoxMarker(AppContext& c);

} // namespace yorv::forms
