// The flattening reader. One pass with an explicit stack of the open elements, so that neither
// depth nor size of a document reaches the machine stack; any fault ends the pass and keeps the
// records made so far.
#include "builtins/xml_reader.h"

#include <algorithm>
#include <cassert>

#include "builtins/strings.h"

namespace yorv::builtins {

namespace {

bool blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }

struct Parser {
  std::string_view text;
  XmlReader& r;
  size_t at = 0;
  std::vector<int32_t> open; // the elements whose children are being read, innermost last

  bool startsAt(std::string_view s) const { return text.substr(at, s.size()) == s; }
  int32_t parent() const { return open.empty() ? -1 : open.back(); }
  size_t pathLength(int32_t e) const { return e < 0 ? 0 : r.elements[(size_t)e].pathLength; }

  // False when the record's path would not fit the path limit.
  bool add(int32_t e, std::optional<std::string_view> leaf, std::optional<std::string_view> value) {
    if (pathLength(e) + (leaf ? 1 + leaf->size() : 0) > kXmlMaxPath) return false;
    r.records.push_back({e, leaf, value});
    return true;
  }

  // Moves past the first of the terminators after from; false when none follows.
  bool skipPast(size_t from, std::initializer_list<std::string_view> ends) {
    size_t best = std::string_view::npos, length = 0;
    for (std::string_view end : ends)
      if (size_t k = text.find(end, from); k < best) best = k, length = end.size();
    if (best == std::string_view::npos) return false;
    at = best + length;
    return true;
  }

  bool cdata();
  bool element();
  bool attributes(int32_t e, bool& empty);
  void run();
};

// "<![CDATA[" ... "]]>": one record under the element being read.
bool Parser::cdata() {
  size_t from = at + 1 + kXmlCdataLeaf.size(), end = text.find("]]>", from);
  if (end == std::string_view::npos) return false;
  if (!add(parent(), kXmlCdataLeaf, text.substr(from, end - from))) return false;
  at = end + 3;
  return true;
}

// name="value" pairs up to ">" or "/>" (empty set when the element ends with "/>").
bool Parser::attributes(int32_t e, bool& empty) {
  for (;;) {
    while (at < text.size() && blank(text[at])) ++at;
    if (at >= text.size()) return false;
    if (startsAt("/>") || text[at] == '>') {
      empty = text[at] == '/';
      at += empty ? 2 : 1;
      return true;
    }
    size_t from = at;
    while (at < text.size() && text[at] != '=' && !blank(text[at]) && text[at] != '>' && !startsAt("/>")) ++at;
    if (at == from || !startsAt("=\"")) return false;
    size_t value = at + 2, end = text.find('"', value);
    if (end == std::string_view::npos) return false;
    if (!add(e, text.substr(from, at - from), text.substr(value, end - value))) return false;
    at = end + 1;
  }
}

// "<name ...>": its records, then its text or its children's level.
bool Parser::element() {
  size_t from = ++at;
  while (at < text.size() && !blank(text[at]) && text[at] != '>' && !startsAt("/>")) ++at;
  if (at == from || at >= text.size() || open.size() >= (size_t)kXmlMaxDepth) return false;
  std::string_view name = text.substr(from, at - from);
  size_t length = pathLength(parent()) + 1 + name.size();
  if (length > kXmlMaxPath) return false;
  auto e = (int32_t)r.elements.size();
  r.elements.push_back({parent(), name, length});
  if (text[at] != '>' && !add(e, std::string_view(), std::nullopt)) return false;
  bool empty = false;
  if (!attributes(e, empty)) return false;
  if (empty) return true;
  size_t lt = text.find('<', at);
  if (lt == std::string_view::npos) return false;
  // The element's own path fits (checked above), so these records are always added.
  if (text.substr(lt, 2) == "</") {
    add(e, std::nullopt, text.substr(at, lt - at));
    return skipPast(lt, {">"});
  }
  add(e, std::nullopt, std::nullopt);
  open.push_back(e);
  at = lt;
  return true;
}

void Parser::run() {
  for (;;) {
    at = text.find('<', at);
    if (at == std::string_view::npos) return;
    bool ok;
    if (startsAt("<![CDATA[")) {
      ok = cdata();
    } else if (startsAt("<?") || startsAt("<!--")) {
      ok = skipPast(at + 2, {"?>", "->"});
    } else if (startsAt("<!")) {
      ok = skipPast(at + 2, {">"}); // <!DOCTYPE ...>: it holds no "->" to end at
    } else if (startsAt("</")) {
      if (open.empty()) return; // the top level ends
      open.pop_back();
      ok = skipPast(at, {">"});
    } else {
      ok = element();
    }
    if (!ok) return;
  }
}

} // namespace

XmlReader XmlParse(std::string_view text) {
  XmlReader r;
  Parser{text, r, 0, {}}.run();
  r.next = r.records.empty() ? 0 : r.records.size() - 1;
  return r;
}

std::string XmlPath(const XmlReader& r, const XmlRecord& rec) {
  size_t base = rec.element < 0 ? 0 : r.elements[(size_t)rec.element].pathLength;
  std::string path(base + (rec.leaf ? 1 + rec.leaf->size() : 0), '\\');
  if (rec.leaf) std::copy(rec.leaf->begin(), rec.leaf->end(), path.begin() + (ptrdiff_t)base + 1);
  for (int32_t e = rec.element; e >= 0; e = r.elements[(size_t)e].parent) {
    const XmlElement& el = r.elements[(size_t)e];
    assert(el.pathLength >= el.name.size() + 1 && el.pathLength <= base);
    std::copy(el.name.begin(), el.name.end(), path.begin() + (ptrdiff_t)(el.pathLength - el.name.size()));
  }
  return path;
}

bool XmlFetch(XmlReader& r, std::string_view path, bool exact) {
  size_t n = r.records.size();
  for (size_t k = r.next; k < n; ++k) {
    std::string p = path.empty() ? std::string() : XmlPath(r, r.records[k]);
    if (path.empty() || (exact ? SameNoCase(p, path) : StartsNoCase(p, path))) {
      r.current = k;
      r.next = k + 1;
      return true;
    }
  }
  if (r.next < n) r.next = n - 1;
  return false;
}

bool XmlStrip(std::string_view text, std::string& out) {
  out.clear();
  size_t at = 0;
  for (size_t lt; (lt = text.find('<', at)) != std::string_view::npos;) {
    out.append(text.substr(at, lt - at));
    char quote = 0; // the quote a run inside the tag started with
    size_t k = lt + 1;
    for (; k < text.size() && (quote || text[k] != '>'); ++k) {
      if (quote && text[k] == quote) quote = 0;
      else if (!quote && (text[k] == '"' || text[k] == '\'')) quote = text[k];
    }
    if (k >= text.size()) {
      out.append(text.substr(lt));
      return false;
    }
    at = k + 1;
  }
  out.append(text.substr(at));
  return true;
}

} // namespace yorv::builtins
