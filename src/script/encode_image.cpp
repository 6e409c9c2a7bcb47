// The compiled image around encoded text: header, library table, label table sorted by name
// (the interpreter searches it by binary search), then the text, scrambled on request.
#include <cstring>

#include "script/encode_parts.h"
#include "script/source.h"
#include "script/variables.h"

namespace yorv::script::encoding {

namespace {

void putLE32(std::string& b, size_t at, int32_t v) {
  uint32_t u = (uint32_t)v;
  std::memcpy(b.data() + at, &u, 4); // images are little-endian, like the machines that read them
}

void putLE16(std::string& b, size_t at, int16_t v) {
  uint16_t u = (uint16_t)v;
  std::memcpy(b.data() + at, &u, 2);
}

void putName(std::string& b, size_t at, std::string_view name) {
  name = name.substr(0, kNameStored);
  std::memcpy(b.data() + at, name.data(), name.size());
}

} // namespace

std::string BuildImage(const Source& s, const std::vector<int32_t>& at, std::string text, bool slots, bool scramble) {
  size_t libs = s.libs.empty() ? 0 : s.libs.size() - 1;
  size_t libArea = libs ? 4 + libs * kLibraryEntrySize : 0;
  size_t labelsAt = kImageHeaderSize + libArea;
  size_t textAt = labelsAt + s.labels.size() * kLabelEntrySize;
  std::string b(textAt, '\0');

  // Bit 0 clear: slot numbers. The low byte is never 0, which would read as a scrambled file.
  putLE32(b, 0, (int32_t)((scramble ? kMagicScrambled : kMagicPlain) | (slots ? 2 : 1)));
  putLE32(b, 4, (int32_t)s.labels.size());
  putLE32(b, 8, (int32_t)libArea);
  for (int e = 0; e < kEventHandlers; ++e) {
    int index = LabelOf(s, kEventHandlerNames[e]);
    putLE32(b, 12 + 4 * (size_t)e, index >= 0 ? s.order[(size_t)index] : -1);
  }
  putLE32(b, 124, s.pageSlots);
  if (libs) {
    putLE32(b, kImageHeaderSize, (int32_t)libs);
    for (size_t i = 1; i <= libs; ++i) putName(b, kImageHeaderSize + 4 + (i - 1) * kLibraryEntrySize, s.libs[i]);
  }
  for (size_t i = 0; i < s.labels.size(); ++i) {
    const LabelEntry& e = s.labels[i];
    size_t row = labelsAt + (size_t)s.order[i] * kLabelEntrySize;
    putName(b, row, e.name);
    putLE32(b, row + 64, at[(size_t)s.order[i]]);
    putLE32(b, row + 68, e.kind);
    putLE16(b, row + 72, e.params);
    putLE16(b, row + 74, slots ? e.locals : 0);
    std::memcpy(b.data() + row + 76, e.descriptors, kMaxParams);
    putLE32(b, row + 140, e.binding);
  }
  if (scramble) {
    XorWithKey(text);
    b.resize(b.size() + 4);
    putLE32(b, textAt, (int32_t)text.size());
  }
  b += text;
  return b;
}

} // namespace yorv::script::encoding
