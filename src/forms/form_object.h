// The form object: one record per control of a page, its per-type state, and the control classes
// and kinds the markup tags select. Property tables: prop_tables.h; access by name:
// properties.h; the page's list and name index: page.h.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "forms/scroll_view_state.h"
#include "forms/tree_nodes.h"
#include "gfx/image_element.h"

namespace yorv::forms {

constexpr int32_t kNoColour = 0x10000;     // a colour field that is not set
constexpr int32_t kDefaultWidth = 100;     // W of a new object
constexpr int32_t kDefaultMaxLength = 248; // capacity of a new value
constexpr int32_t kMaxLengthLimit = 1048576; // MaxLength stays below this
constexpr size_t kNameSize = 56;           // Name holds at most 55 bytes
constexpr int kHandlerSlots = 8;           // Click RClick Change Focus Blur PrePaint Paint MouseUp
constexpr int32_t kHandlerUnknown = -1;    // handler cache: not looked up yet

// Control class (the object's type).
enum ObjType : int32_t {
  kTypeCheck = 1, kTypeText = 2, kTypeList = 3, kTypeRadio = 4, kTypeLink = 5, kTypeButton = 6,
  kTypeSubmit = 7, kTypeEgrid = 8, kTypeYdo = 9, kTypeSlider = 10, kTypeSpin = 11, kTypeTree = 12,
  kTypeFrame = 13, kTypeCombo = 14, kTypeImage = 16, kTypeYbasic = 18, kTypeLabel = 19, kTypeHr = 20,
  kTypePoly = 21, kTypeFormat = 32, kTypeTitle = 33, kTypeChart = 34, kTypeScrollView = 35,
};

// The tag's code: selects the property table, the defaults and the event names.
enum Kind : int32_t {
  kKindCheck = 1, kKindText = 2, kKindList = 3, kKindRadio = 4, kKindLink = 5, kKindButton = 6,
  kKindSubmit = 7, kKindEgrid = 8, kKindYdo = 9, kKindSlider = 10, kKindSpin = 11, kKindTree = 12,
  kKindFrame = 13, kKindCombo = 14, kKindFullList = 15, kKindImage = 16, kKindHidden = 17,
  kKindYbasic = 18, kKindLabel = 19, kKindHr = 20, kKindPoly = 21, kKindPassword = 22, kKindDate = 23,
  kKindLut = 24, kKindSignature = 25, kKindReadOnly = 26, kKindMultiline = 27, kKindGrid = 28,
  kKindPopup = 29, kKindCancel = 30, kKindCalc = 31, kKindFormat = 32, kKindTitle = 33, kKindChart = 34,
  kKindScrollView = 35,
};
constexpr int kKinds = 36; // kinds are 1..35

// Values of the kind table's fields that live outside the object record, by slot: a row's slot
// counts the rows of the same storage before it in its kind table (prop_tables.h).
struct ExtProps {
  std::vector<int32_t> ints;      // integer and colour rows
  std::vector<double> numbers;    // number rows
  std::vector<std::string> texts; // text rows; fixed ones hold at most their size less one
};

// Text-field family and LABEL.
struct TextFieldState {
  std::vector<int32_t> lineStarts; // MULTILINE: line table, MaxLines + 10 entries
  double number = 0;               // CALC: current number
};

struct ListItem {
  std::string value; // LIST, FULLLIST; empty for COMBO
  std::string label;
  int32_t image = 1;
  bool marked = false; // multi-select mark
};

// LIST, FULLLIST, COMBO. The selection is the SelIDX property (-1 = none), the count ItemCount.
struct ListState {
  std::vector<ListItem> items;
  bool images = false;  // setimage gave the items pictures: an SQL load reads column 2 as the image
  gfx::SpriteSet sprites; // the items' pictures (setimage); ListItem::image picks one
  int32_t widest = 0;   // pixels of the widest label in the control's style (not kept for FULLLIST)
  int32_t popRows = 0;  // rows the pop-up shows: the smaller of the count and PopHeight
  int32_t top = 0;      // first item in view (FULLLIST, pop-up)
};

constexpr size_t kGridColumnsMax = 50;   // EGRID columns
constexpr int32_t kGridRowsInitial = 50; // EGRID MaxRows at creation
constexpr size_t kGridTextMax = 32767;   // bytes of a row (and of the names) loaded from SQL

struct GridColumn {
  std::string name;
  int32_t width = 0; // pixels (FldWidth)
};

// What a script sets on one cell (`#g.CellBG(row, col) = c`), in the order of CellAttrNames().
enum CellAttr : uint8_t {
  kCellStyle, kCellFont, kCellFG, kCellBG, kCellBrdr, kCellEd, kCellValign, kCellWrap, kCellGrad, kCellGDir,
  kCellRadius, kCellCorner, kCellImage, kCellAttrs,
};

// One cell's own attributes; an attribute whose bit is clear is the grid's (grid_cells.h).
struct CellFormat {
  std::array<int32_t, kCellAttrs> v{};
  uint16_t set = 0; // bit 1 << CellAttr: v[attr] was set
};
static_assert(kCellAttrs <= 16, "CellFormat::set holds a bit per attribute");

struct GridRow {
  std::string text;   // cells joined by the column delimiter
  int32_t height = 0; // pixels (FldHeight)
  std::vector<CellFormat> cells; // by column, up to the last one a script formatted (<= kGridColumnsMax)
  CellFormat format;  // the whole row's (column -1); a cell's own attributes win over it
};

// EGRID. Selection, scroll and header settings are properties (SelRow, SelCol, ScrollX, ...).
struct GridState {
  std::vector<GridColumn> columns;     // at most kGridColumnsMax
  std::vector<GridRow> rows;           // RowCount of them, at most maxRows
  std::vector<CellFormat> columnFormats; // by column (row -1), up to the last one formatted; below a row's
  int32_t maxRows = kGridRowsInitial;  // row capacity (MaxRows)
  int32_t curRow = 0;                  // CurRow: the row the script works on
  int32_t scrollY = 0;                 // first row in view
  gfx::SpriteSet sprites;              // setimage: CellImage, HdrImage and the row images pick from it
};

// SLIDER, SPIN.
struct RangeState {
  double position = 0; // kept within Min..Max by the control
};

// POLY: the points of COORDS.
struct PolyState {
  std::vector<int16_t> xs, ys; // same length
};

// YBASIC.
struct ScriptState {
  std::string fileName; // the Script value when it starts with '!', else "Embedded"; at most 55 bytes
};

// IMAGE.
struct ImageState {
  bool transparent = false; // TransCol was given (or the style's default is not 0)
};

// FRAME: one tab per name of a tabbed frame's Objects, in that order.
struct FrameTab {
  std::string name;  // the member object's name
  std::string label; // addtab's label; empty: the object's value, else its name
};
struct FrameState {
  std::vector<FrameTab> tabs;
};

using TypeState = std::variant<std::monostate, TextFieldState, ListState, RangeState, PolyState, ScriptState, ImageState,
                               GridState, TreeState, FrameState, ScrollViewState>;

struct FormObject {
  ObjType type = kTypeText;
  Kind kind = kKindText;
  int32_t X = 0, Y = 0;          // page coordinates
  int32_t W = kDefaultWidth, H = 0;
  int32_t Scrollable = 1;        // moves with the page when it scrolls
  int32_t FG = kNoColour, BG = kNoColour, Brdr = kNoColour;          // 16-bit colours or kNoColour
  int32_t SelFG = kNoColour, SelBG = kNoColour, SelBrdr = kNoColour; // focused look
  int32_t Grad = kNoColour, GradDir = 0, SelGrad = kNoColour, SelGradDir = 0;
  int32_t Radius = 0, Corner = 0;
  int32_t Style = 0;             // style flags
  int32_t Font = 0;              // font slot
  int32_t Hidden = 0, Disabled = 0;                   // 0 or 1
  std::array<int32_t, kHandlerSlots> handlers{};      // script sub index, kHandlerUnknown at creation
  std::string Name;              // at most kNameSize - 1 bytes
  int32_t Validate = 0;          // validation flags
  std::string handler;           // Handler; URL of SUBMIT; MESSAGE of POPUP
  std::string value;             // at most MaxLength bytes
  std::string ToolTip;
  int32_t subtype = 0;           // text-field family member
  int32_t Checked = 0;           // CHECK, RADIO: 0 or 1
  int32_t MaxLength = kDefaultMaxLength; // 1 .. kMaxLengthLimit - 1
  int32_t scroll = 0, caret = 0; // text fields: caret position is scroll + caret
  int32_t StartSel = -1, EndSel = -1, anchor = -1; // selection, -1 = none
  std::string PlaceHolder;
  int32_t PlaceHolderCol = kNoColour;
  std::string Tag;               // free text for the script
  uint32_t hash = 0;             // NameHash(Name), set when the object is indexed
  ExtProps ext;                  // sized from the kind table at creation
  TypeState state;               // per-type state
};

inline bool IsTextField(const FormObject& o) { return o.type == kTypeText; }

} // namespace yorv::forms
