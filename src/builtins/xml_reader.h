// The flattening XML reader behind xmlparse and xmlfetch: a document becomes an ordered list of
// path/value records, a path being the element names from the top joined with backslashes
// ("\root\child"). It checks no closing names, passes entities through, and keeps what it read
// before a fault. xmlstrip's tag remover is here too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace yorv::builtins {

constexpr size_t kXmlMaxPath = 2048; // characters of a record's path; a longer one stops the parse
constexpr int kXmlMaxDepth = 255;    // element levels; a deeper element stops the parse
constexpr std::string_view kXmlCdataLeaf = "![CDATA[";

// An element that got a record. Paths are not stored: a record's path is rebuilt from these.
struct XmlElement {
  int32_t parent = -1; // the element it is in; -1 at the top
  std::string_view name;
  size_t pathLength = 0; // of "\a\b\name"
};

// A record's path is its element's path ("" for -1), then a backslash and the leaf when there is
// one: "" for the element's record with the trailing backslash, an attribute's name, or
// kXmlCdataLeaf. Names, leaves and values view the parsed text.
struct XmlRecord {
  int32_t element = -1;
  std::optional<std::string_view> leaf;
  std::optional<std::string_view> value;
};

struct XmlReader {
  std::vector<XmlElement> elements;
  std::vector<XmlRecord> records; // in document order
  size_t next = 0;                // the cursor: the next record to look at; records.size(): none left
  std::optional<size_t> current;  // the record the last successful fetch returned
};

// Reads text into records; the cursor is left on the last one. text must outlive the reader.
XmlReader XmlParse(std::string_view text);

// The record's full path.
std::string XmlPath(const XmlReader& r, const XmlRecord& rec);

// xmlfetch: from the cursor on, the first record whose path starts with path, or with exact
// equals it (ASCII case ignored; an empty path takes the record at the cursor). It becomes
// current and the cursor moves past it. False when none is left: the cursor then stays on the
// last record looked at.
bool XmlFetch(XmlReader& r, std::string_view path, bool exact);

// xmlstrip: text without its tags ("<" to the next ">" outside single or double quotes). False
// when a tag is not closed: out then holds the text stripped before it and the rest as it was.
bool XmlStrip(std::string_view text, std::string& out);

} // namespace yorv::builtins
