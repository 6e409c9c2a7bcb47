// Name hashing and look-up.
#include "forms/name_index.h"

#include "builtins/strings.h"

namespace yorv::forms {

// Names equal under ASCII case count as one, so "Name" and "NAME" find the same object, just as
// NameHash gives them the same hash.
bool SameName(std::string_view a, std::string_view b) {
  return builtins::SameNoCase(a, b);
}

uint32_t NameHash(std::string_view name) {
  uint32_t h = 0;
  // Lower-casing each byte before the add makes names that differ only in ASCII case hash alike,
  // so FindObject's bucket and hash test agree with SameName; sum and product wrap modulo 2^32.
  for (char ch : name) h = (h + (unsigned char)builtins::LowerAscii(ch)) * kNameHashFactor;
  return h;
}

void IndexObject(NameIndex& ix, FormObject& o, int number) {
  o.hash = NameHash(o.Name);
  ix.buckets[o.hash % kNameBuckets].push_back(number);
}

FormObject* FindObject(const NameIndex& ix, const std::vector<std::unique_ptr<FormObject>>& objects,
                       std::string_view name, int index) {
  if (index < 0) index = 0;
  uint32_t h = NameHash(name);
  for (int n : ix.buckets[h % kNameBuckets]) {
    FormObject& o = *objects[(size_t)n];
    // index counts down only on a full name match, so index 1 returns the second same-named object
    // in bucket order, and a colliding name never uses up a count.
    if (o.hash == h && SameName(o.Name, name) && index-- == 0) return &o;
  }
  return nullptr;
}

} // namespace yorv::forms
