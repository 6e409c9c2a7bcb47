// Listing and sorting flist's names.
#include "builtins/file_list.h"

#include <algorithm>
#include <array>

#include "bundle/search.h"
#include "platform/file.h"
#include "platform/folders.h"

namespace yorv::builtins {

namespace {

// Pairs one bit of the attribute word with the letter written for it.
struct AttributeLetter {
  uint32_t bit;
  char letter;
};

// In the order the letters are written.
constexpr std::array<AttributeLetter, 12> kLetters = {{
    {0x20, 'A'}, {0x10, 'D'}, {0x1, 'R'}, {0x2, 'H'}, {0x4, 'S'}, {0x80, 'N'},
    {0x800, 'C'}, {0x40, 'E'}, {0x100, 'T'}, {0x400, '1'}, {0x200, '2'}, {0x1000, '3'},
}};

// Bundle entries carry no attribute word, so each gets these fixed letters.
constexpr char kBundleLetters[] = "A-";

// Folds only ASCII A to Z; every other byte is left unchanged.
char fold(char ch) { return ch >= 'A' && ch <= 'Z' ? (char)(ch + 32) : ch; }

bool lessNoCase(std::string_view a, std::string_view b) {
  // Compares folded bytes as unsigned, so "apple" sorts before "Banana".
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return (unsigned char)fold(x) < (unsigned char)fold(y);
  });
}

// The text after the first dash, e.g. "AD-my-dir" gives "my-dir"; letters never contain a dash.
std::string_view nameAfterLetters(std::string_view entry) {
  size_t dash = entry.find('-');
  return dash == std::string_view::npos ? entry : entry.substr(dash + 1);
}

// A folder when D is among the letters before the first dash; bundle entries ("A-") never are.
bool isFolder(std::string_view entry) {
  size_t dash = entry.find('-');
  return dash != std::string_view::npos && entry.substr(0, dash).find('D') != std::string_view::npos;
}

// "." first, ".." second, then the other folders.
int dotRank(std::string_view entry) {
  std::string_view name = nameAfterLetters(entry);
  return name == "." ? 0 : name == ".." ? 1 : 2;
}

void add(std::vector<std::string>& names, std::string entry) {
  // Entries are cut to kListNameMax (1016) characters, letters included.
  if (entry.size() > kListNameMax) entry.resize(kListNameMax);
  names.push_back(std::move(entry));
}

} // namespace

// Letters come in table order, e.g. 0x21 gives "AR-".
std::string AttributeLetters(uint32_t attributes) {
  std::string out;
  for (const AttributeLetter& a : kLetters)
    if (attributes & a.bit) out += a.letter;
  return out + '-';
}

std::vector<std::string> ListNames(bundle::BundleState& b, std::string_view pattern, bool inHost, bool attributes) {
  std::vector<std::string> names;
  if (inHost) {
    for (const platform::FolderEntry& e : platform::FindFiles(platform::DevicePath(pattern)))
      add(names, attributes ? AttributeLetters(e.attributes) + e.name : e.name);
    return names;
  }
  std::string name;
  for (int found = bundle::BundleFindFirst(b, pattern, name); found; found = bundle::BundleFindNext(b, name))
    add(names, attributes ? kBundleLetters + name : name);
  return names;
}

void SortNames(std::vector<std::string>& names, bool attributes) {
  if (!attributes) {
    // A stable sort keeps names that compare equal in the order they were found.
    std::stable_sort(names.begin(), names.end(), lessNoCase);
    return;
  }
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    bool fa = isFolder(a), fb = isFolder(b);
    // Folders come before files; within folders "." and ".." lead.
    if (fa != fb) return fa;
    if (fa && dotRank(a) != dotRank(b)) return dotRank(a) < dotRank(b);
    return lessNoCase(nameAfterLetters(a), nameAfterLetters(b));
  });
}

} // namespace yorv::builtins
