// The registry store: keys with named string values in one text file, in the shape of the
// handheld's exported registry files:
//
//   [HKEY_CLASSES_ROOT\YorvFile\DefaultIcon]
//   @="\"/opt/yorv/yorvrun.exe,0\""       <- the default value
//   Name="text with \\ and \" and \n escaped"
//
// The file is read before and written after every change (atomically), so several programs that
// share a device root see each other's writes. Lines that do not parse are skipped.
#include "platform/registry.h"

#include <strings.h>

#include <mutex>
#include <vector>

#include "platform/file.h"

namespace yorv::platform {

namespace {

struct Value {
  std::string name; // "" = the default value
  std::string data;
};
struct Key {
  std::string path;
  std::vector<Value> values;
};
using Store = std::vector<Key>; // in file order

std::mutex gLock;
std::string gPath;

bool same(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string quote(std::string_view s) {
  std::string out = "\"";
  for (char ch : s) {
    if (ch == '\\' || ch == '"') out += '\\';
    if (ch == '\n') {
      out += "\\n";
      continue;
    }
    out += ch;
  }
  return out + '"';
}

// Reads a quoted string at s[i] (which must be '"'); i ends past the closing quote.
bool unquote(std::string_view s, size_t& i, std::string& out) {
  if (i >= s.size() || s[i] != '"') return false;
  for (++i; i < s.size(); ++i) {
    char ch = s[i];
    if (ch == '"') {
      ++i;
      return true;
    }
    if (ch == '\\' && i + 1 < s.size()) ch = s[++i] == 'n' ? '\n' : s[i];
    out += ch;
  }
  return false;
}

Store load() {
  Store store;
  std::string text;
  if (!ReadFile(RegistryPath(), text)) return store;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      store.push_back({std::string(line.substr(1, line.size() - 2)), {}});
    } else if (!store.empty() && !line.empty()) {
      Value v;
      size_t i = 0;
      if (line[0] == '@') i = 1;
      else if (!unquote(line, i, v.name)) continue;
      if (i >= line.size() || line[i] != '=') continue;
      ++i;
      if (unquote(line, i, v.data)) store.back().values.push_back(std::move(v));
    }
  }
  return store;
}

bool save(const Store& store) {
  std::string text;
  for (const Key& k : store) {
    text += "[" + k.path + "]\n";
    for (const Value& v : k.values) text += (v.name.empty() ? "@" : quote(v.name)) + "=" + quote(v.data) + "\n";
  }
  size_t slash = RegistryPath().find_last_of('/');
  if (slash != std::string::npos) MakeDirs(RegistryPath().substr(0, slash));
  return WriteFileAtomic(RegistryPath(), text);
}

Key* find(Store& store, std::string_view path) {
  for (Key& k : store)
    if (same(k.path, path)) return &k;
  return nullptr;
}

std::string_view trimSlashes(std::string_view key) {
  while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
  return key;
}

// Makes the key and its parents exist; returns the key.
Key& ensure(Store& store, std::string_view key) {
  size_t cut = key.find_last_of('\\');
  if (cut != std::string_view::npos && !find(store, key.substr(0, cut))) ensure(store, key.substr(0, cut));
  if (Key* k = find(store, key)) return *k;
  store.push_back({std::string(key), {}});
  return store.back();
}

} // namespace

void SetRegistryPath(const std::string& hostPath) {
  std::lock_guard<std::mutex> g(gLock);
  gPath = hostPath;
}

const std::string& RegistryPath() {
  if (gPath.empty()) gPath = DevicePath("\\registry.txt");
  return gPath;
}

bool RegCreateKey(std::string_view key) {
  key = trimSlashes(key);
  if (key.empty()) return false;
  std::lock_guard<std::mutex> g(gLock);
  Store store = load();
  if (find(store, key)) return true;
  ensure(store, key);
  return save(store);
}

bool RegSetString(std::string_view key, std::string_view name, std::string_view value) {
  key = trimSlashes(key);
  if (key.empty()) return false;
  std::lock_guard<std::mutex> g(gLock);
  Store store = load();
  Key& k = ensure(store, key);
  for (Value& v : k.values) {
    if (same(v.name, name)) {
      if (v.data == value) return true;
      v.data = std::string(value);
      return save(store);
    }
  }
  k.values.push_back({std::string(name), std::string(value)});
  return save(store);
}

std::optional<std::string> RegGetString(std::string_view key, std::string_view name) {
  std::lock_guard<std::mutex> g(gLock);
  Store store = load();
  if (Key* k = find(store, trimSlashes(key)))
    for (Value& v : k->values)
      if (same(v.name, name)) return v.data;
  return std::nullopt;
}

bool RegKeyExists(std::string_view key) {
  std::lock_guard<std::mutex> g(gLock);
  Store store = load();
  return find(store, trimSlashes(key)) != nullptr;
}

bool RegDeleteKey(std::string_view key) {
  key = trimSlashes(key);
  std::lock_guard<std::mutex> g(gLock);
  Store store = load();
  size_t before = store.size();
  std::erase_if(store, [key](const Key& k) {
    return same(k.path, key) || (k.path.size() > key.size() && k.path[key.size()] == '\\' &&
                                 same(std::string_view(k.path).substr(0, key.size()), key));
  });
  return store.size() == before || save(store);
}

} // namespace yorv::platform
