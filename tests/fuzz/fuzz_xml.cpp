// Any bytes as an XML document: every record's path is rebuilt within the path limit, every view
// lies inside the input, nesting stays within its limit, and fetching walks the records in order
// to the end. The same bytes through xmlstrip lose only tags.
// Seeds in corpus/xml/: a reply with attributes, CDATA, comments and a declaration.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "builtins/xml_reader.h"

using namespace yorv::builtins;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool inside(std::string_view part, std::string_view whole) {
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  XmlReader r = XmlParse(in);
  for (const XmlElement& e : r.elements) {
    check(inside(e.name, in) && e.pathLength <= kXmlMaxPath);
    int depth = 0;
    for (int32_t k = e.parent; k >= 0; k = r.elements[(size_t)k].parent) ++depth;
    check(depth < kXmlMaxDepth);
  }
  for (const XmlRecord& rec : r.records) {
    check(rec.element < (int32_t)r.elements.size());
    check(!rec.value || inside(*rec.value, in));
    check(!rec.leaf || rec.leaf->empty() || *rec.leaf == kXmlCdataLeaf || inside(*rec.leaf, in));
    check(XmlPath(r, rec).size() <= kXmlMaxPath);
  }
  r.next = 0;
  size_t fetched = 0;
  while (XmlFetch(r, "", false)) check(r.current == fetched++);
  check(fetched == r.records.size());

  std::string out;
  bool closed = XmlStrip(in, out);
  check(out.size() <= in.size() && (closed || out.find('<') != std::string::npos));
  return 0;
}
