// Reading a menu file.
#include "forms/menu_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace yorv::forms {

namespace {

// Only space and tab count as blanks; trim also strips '\r' so CRLF lines read like LF lines.
bool blank(char ch) { return ch == ' ' || ch == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && (blank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (blank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// One non-empty, non-comment line; an empty why when it reads.
std::string entry(std::string_view line, MenuItem& item) {
  // A lone "-" is a separator with id 0 and no text.
  if (line == "-") {
    item = MenuItem{0, {}, true};
    return {};
  }
  int32_t id = 0;
  // from_chars accepts a leading '-', but not '+' or blanks, which trim has already removed.
  auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), id);
  if (ec != std::errc() || end == line.data()) return "an item starts with its id";
  if (id == -1) return "id -1 is no item";
  std::string_view rest = line.substr((size_t)(end - line.data()));
  // The id must be followed by a blank, so "12abc" is rejected.
  if (rest.empty() || !blank(rest.front())) return "a blank and the text follow the id";
  std::string_view text = trim(rest);
  if (text.empty()) return "an item has a text";
  // The limit is in bytes, not characters.
  if (text.size() > kMenuTextMax) return "a text is longer than 63 bytes";
  if (std::any_of(text.begin(), text.end(), [](char ch) { return (unsigned char)ch < 0x20 || ch == 0x7F; }))
    return "a text holds a control character";
  item = MenuItem{id, std::string(text), false};
  return {};
}

} // namespace

bool ParseMenu(std::string_view text, std::vector<MenuItem>& items, MenuFault& fault) {
  std::vector<MenuItem> read;
  bool anyItem = false;
  // Counts every line, blank and comment lines too, from 1, so a fault names the real line.
  int line = 0;
  while (!text.empty()) {
    ++line;
    const size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    // A last line without '\n' is consumed whole, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::string_view s = trim(raw);
    if (s.empty() || s[0] == ';' || s[0] == '#') continue;
    // Checked before the entry is read, so the fault falls on the first entry beyond
    // kMenuItemsMax.
    if (read.size() == kMenuItemsMax) return fault = {line, "more than 256 entries"}, false;
    MenuItem item;
    if (std::string why = entry(s, item); !why.empty()) return fault = {line, why}, false;
    anyItem = anyItem || !item.separator;
    read.push_back(std::move(item));
  }
  // A file of only separators or comments fails; line is then the last line read, or 0 for empty
  // text.
  if (!anyItem) return fault = {line, "no item"}, false;
  // items is replaced only on success; on any fault it is left untouched.
  items = std::move(read);
  return true;
}

} // namespace yorv::forms
