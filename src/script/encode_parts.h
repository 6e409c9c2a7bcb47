// What the encoder's passes share: the source read as tokens, with the operand each coded unit
// gets, and the scanned label table. encode.cpp reads and writes the text, encode_slots.cpp gives
// names their variable slots, encode_image.cpp puts the image together.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/program.h"
#include "script/variables.h"

namespace yorv::script::encoding {

constexpr int kNameUnitMax = 255;             // name bytes one coded unit can hold

struct SourceToken {
  int type = 0;         // TokenType; kTokNone: bytes the tokeniser rejected, copied as they are
  int id = 0;           // keyword id of a COMMAND
  int32_t start = 0;    // bytes of the source; a name or keyword includes the blanks after it,
  int32_t end = 0;      // a rem keyword the rest of its line
  std::string text;     // token text: decoded literal, name
  int32_t operand = -1; // name units: slot, routine index or -1
  int target = -1;      // block keywords: index of the token their stored target is, -1 = none
};

struct Routine {
  int label = -1;  // scanned label index
  int keyword = 0; // token of sub / function*
  int close = 0;   // token of its closing keyword (one past the last token when there is none)
  int name = 0;    // token of its name
};

struct Source {
  std::string_view text;
  std::vector<SourceToken> tokens;
  std::vector<LabelEntry> labels;  // as scanned: offsets into the source
  std::unordered_map<std::string, int> labelIndex; // NameKey -> scanned label index
  std::vector<std::string> libs;   // library names; index 0 holds none
  std::vector<Routine> routines;
  std::vector<int> order;          // per scanned label, its index in the written table
  int32_t pageSlots = 0;
};

// Names the encoder gives as name units: not form objects, fields, globals or computed names.
bool IsPlainName(const SourceToken& k);
// Case-folded and cut like the interpreter keeps names.
std::string NameKey(std::string_view name);
// The scanned label index of a name, or -1.
int LabelOf(const Source& s, std::string_view name);

// Name operands of an image with slot numbers; the locals count of every routine in labels.
void AssignSlots(Source& s);
// Name operands when names are looked up by name: routine and label indices only.
void AssignIndices(Source& s);

// The image around text (which holds the position of every label in `at`, written order).
std::string BuildImage(const Source& s, const std::vector<int32_t>& at, std::string text, bool slots, bool scramble);

} // namespace yorv::script::encoding
