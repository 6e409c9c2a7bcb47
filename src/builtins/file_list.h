// flist's names: the bundle's directory search or the host's wildcard search, with their
// attribute letters when asked for, and the order flist sorts them in. The body is in
// file_builtins.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace yorv::bundle {
struct BundleState;
}

namespace yorv::builtins {

constexpr size_t kListNameMax = 1016; // characters of a listed entry, letters included

// The attribute letters of an attribute word ("A" archive, "D" folder, "R", "H", "S", "N", "C",
// "E", "T", "1", "2", "3"), then "-".
std::string AttributeLetters(uint32_t attributes);

// The names matching pattern: bundle entries (the header entry takes part) or, with inHost, the
// entries of the host folder the pattern names (a device path maps into the device root). With
// attributes each name is prefixed with its letters (bundle files "A-").
std::vector<std::string> ListNames(bundle::BundleState& b, std::string_view pattern, bool inHost, bool attributes);

// Sorted without case: all names, or with attributes the folders first ("." and ".." at their
// head, then by the name after the "-"), then the files by the name after the "-".
void SortNames(std::vector<std::string>& names, bool attributes);

} // namespace yorv::builtins
