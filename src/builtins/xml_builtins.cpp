// XML built-ins bound to their keyword rows: xmlparse, xmlparsefile, xmlgotofirst, xmlfetch,
// xpath$, xvalue$, xmlclose and xmlstrip. The reader is in xml_reader.h; here are the ten slots.
#include <algorithm>
#include <string>

#include "builtins/families.h"
#include "builtins/whole_file.h"
#include "builtins/xml_reader.h"
#include "host/context.h"
#include "script/errors.h"

namespace yorv::builtins {

namespace {

using script::ParamBlock;
using script::SetResult;

enum class FileLocation : int32_t { kBundle = 0, kHost = 1 };

// The first free slot's number, or -1 with error 77.
int32_t freeSlot(AppContext& c) {
  auto& slots = c.builtins.xml;
  auto it = std::find(slots.begin(), slots.end(), nullptr);
  if (it == slots.end()) {
    script::RaiseError(c.interp, script::kErrTooManyParsers);
    return -1;
  }
  return (int32_t)(it - slots.begin());
}

// Parses text into slot n, which is free; returns n.
int32_t fill(AppContext& c, int32_t n, std::string text) {
  auto s = std::make_unique<XmlSlot>();
  s->text = std::move(text);
  s->reader = XmlParse(s->text);
  c.builtins.xml[(size_t)n] = std::move(s);
  return n;
}

// The reader in slot n; null when the slot is free, or with error 80 when there is no such slot.
XmlReader* reader(AppContext& c, int32_t n) {
  if (n < 0 || n >= kXmlSlots) {
    script::RaiseError(c.interp, script::kErrInvalidHandle);
    return nullptr;
  }
  XmlSlot* s = c.builtins.xml[(size_t)n].get();
  return s ? &s->reader : nullptr;
}

int32_t xmlParse(AppContext& c, ParamBlock& p) {
  int32_t n = freeSlot(c);
  return n < 0 ? -1 : fill(c, n, std::string(p.Str(0)));
}

// xmlparsefile name, location: 1 a host file, anything else a bundle file.
int32_t xmlParseFile(AppContext& c, ParamBlock& p) {
  int32_t n = freeSlot(c);
  std::string text;
  if (n < 0 || !ReadWholeFile(c.bundle, p.Str(0), (FileLocation)p.Int(1) != FileLocation::kHost, text)) return -1;
  return fill(c, n, std::move(text));
}

int32_t xmlGotoFirst(AppContext& c, ParamBlock& p) {
  XmlReader* r = reader(c, p.Int(0));
  if (!r || r->records.empty()) return 0;
  r->next = 0;
  return 1;
}

int32_t xmlFetch(AppContext& c, ParamBlock& p) {
  XmlReader* r = reader(c, p.Int(0));
  return r && XmlFetch(*r, p.Str(1), p.Int(2) != 0) ? 1 : 0;
}

// xpath$ and xvalue$ of the record the last fetch returned; "" when there is none.
int32_t xPath(AppContext& c, ParamBlock& p) {
  const XmlReader* r = reader(c, p.Int(0));
  return r && r->current ? SetResult(c, p, XmlPath(*r, r->records[*r->current])) : 0;
}

int32_t xValue(AppContext& c, ParamBlock& p) {
  const XmlReader* r = reader(c, p.Int(0));
  if (!r || !r->current) return 0;
  const std::optional<std::string_view>& value = r->records[*r->current].value;
  return value ? SetResult(c, p, *value) : 0;
}

int32_t xmlClose(AppContext& c, ParamBlock& p) {
  if (!reader(c, p.Int(0))) return 0;
  c.builtins.xml[(size_t)p.Int(0)].reset();
  return 1;
}

// xmlstrip var$: the variable loses its tags in place.
int32_t xmlStrip(AppContext& c, ParamBlock& p) {
  script::Value& v = p.Val(0);
  if (v.type != script::kTypeString) return script::Fail(c.interp, script::kErrStringExpected);
  std::string out;
  bool closed = XmlStrip(v.view(), out);
  return script::AssignText(c.interp, v.text, out) && closed ? 1 : 0;
}

constexpr script::BuiltinBinding kBindings[] = {
    {"xmlclose", xmlClose}, {"xmlfetch", xmlFetch}, {"xmlgotofirst", xmlGotoFirst},
    {"xmlparse", xmlParse}, {"xmlparsefile", xmlParseFile}, {"xmlstrip", xmlStrip},
    {"xpath$", xPath},      {"xvalue$", xValue},
};

} // namespace

Bindings XmlBuiltins() { return kBindings; }

} // namespace yorv::builtins
