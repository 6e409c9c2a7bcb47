// The page's name index: 256 buckets of object numbers keyed by a 32-bit hash of the lower-cased
// name. Objects that share a name sit in page order within their bucket. The page record that
// holds it: page.h.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "forms/form_object.h"

namespace yorv::forms {

constexpr int kNameBuckets = 256;
constexpr uint32_t kNameHashFactor = 597485621;

struct NameIndex {
  std::array<std::vector<int>, kNameBuckets> buckets; // numbers into the page's object list
};

// Names of objects, properties and attributes compare without ASCII case.
bool SameName(std::string_view a, std::string_view b);

// For each byte: add its lower-case code, then multiply by kNameHashFactor (mod 2^32).
uint32_t NameHash(std::string_view name);

// Sets the object's hash and appends its number to its bucket.
void IndexObject(NameIndex& ix, FormObject& o, int number);
// The index-th object (from 0; negative means 0) named `name`, any case, in page order; null when
// there are fewer. A hash match alone is not enough: names whose hashes collide stay apart.
FormObject* FindObject(const NameIndex& ix, const std::vector<std::unique_ptr<FormObject>>& objects,
                       std::string_view name, int index);

} // namespace yorv::forms
