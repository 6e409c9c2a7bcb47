// The registry store: keys with named string values in one text file, in the shape of the
// handheld's exported registry files:
//
//   [HKEY_CLASSES_ROOT\YorvFile\DefaultIcon]
//   @="\"/opt/yorv/yorvrun.exe,0\""       <- the default value
//   Name="text with \\ and \" and \n escaped"
//
// The file is read before and written after every change (through a temporary file and a
// rename), so several programs that share a device root see each other's writes. Only lines this
// store changes are written anew: every other line (comments, values of other types such as
// dword: or hex:, lines it cannot parse) goes back exactly as it was read, in its place. LF and
// CRLF line ends are both read; the file's first line end is used for the whole file.
#include "platform/registry.h"

#include <strings.h>

#include <cerrno>
#include <iterator>
#include <mutex>
#include <vector>

#include "platform/file.h"

namespace yorv::platform {

namespace {

// One line after a key's header, with the lines that continue it (a trailing '\' carries a
// hex: value over several lines), as read unless this store rewrote it.
struct Line {
  std::string text;      // the line(s) without line ends; continuation lines joined by '\n'
  bool named = false;    // a value line whose name was read
  std::string name;      // named: the value's name, "" = the default value
  bool isString = false; // named, and the data is one quoted string: held in `data`
  std::string data;
};
struct Key {
  std::string path;
  std::string header;      // the "[...]" line as read
  std::vector<Line> lines; // in file order
};
struct Store {
  std::vector<std::string> preamble; // lines before the first key ("REGEDIT4", comments)
  std::vector<Key> keys;             // in file order
  std::string eol = "\n";            // line end of the file
};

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

bool blank(std::string_view s) { return s.find_first_not_of(" \t") == std::string_view::npos; }

// A value line: @ or a quoted name, '=', then the data. Sets named/name, and isString/data when
// the data is one quoted string (trailing blanks allowed).
void parseValue(Line& l) {
  std::string_view s = l.text;
  size_t i = 0;
  std::string name;
  if (!s.empty() && s[0] == '@') i = 1;
  else if (!unquote(s, i, name)) return;
  if (i >= s.size() || s[i] != '=') return;
  l.named = true;
  l.name = std::move(name);
  ++i;
  std::string data;
  if (unquote(s, i, data) && blank(s.substr(i))) {
    l.isString = true;
    l.data = std::move(data);
  }
}

Line stringLine(std::string_view name, std::string_view data) {
  Line l;
  l.text = (name.empty() ? "@" : quote(name)) + "=" + quote(data);
  l.named = l.isString = true;
  l.name = std::string(name);
  l.data = std::string(data);
  return l;
}

bool continues(std::string_view text) {
  size_t end = text.find_last_not_of(" \t");
  return end != std::string_view::npos && text[end] == '\\';
}

// Reads the store's file into `store`; a missing file is an empty store. False when the file
// exists but cannot be read: then nothing may be written over it.
bool load(Store& store) {
  std::string text;
  if (!ReadFile(RegistryPath(), text)) return errno == ENOENT;
  size_t firstEnd = text.find('\n');
  if (firstEnd != std::string::npos && firstEnd > 0 && text[firstEnd - 1] == '\r') store.eol = "\r\n";
  bool joinNext = false; // the previous value line ended in '\': this line belongs to it
  for (size_t pos = 0; pos < text.size();) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool header = line.size() >= 2 && line.front() == '[' && line.back() == ']';
    if (header) {
      store.keys.push_back({std::string(line.substr(1, line.size() - 2)), std::string(line), {}});
      joinNext = false;
    } else if (joinNext) {
      Line& prev = store.keys.back().lines.back();
      prev.text += '\n';
      prev.text += line;
      joinNext = continues(line);
    } else if (store.keys.empty()) {
      store.preamble.emplace_back(line);
    } else {
      Line l;
      l.text = std::string(line);
      parseValue(l);
      joinNext = l.named && !l.isString && continues(line);
      store.keys.back().lines.push_back(std::move(l));
    }
  }
  return true;
}

bool save(const Store& store) {
  std::string text;
  auto put = [&](std::string_view line) {
    for (char ch : line) {
      if (ch == '\n') text += store.eol;
      else text += ch;
    }
    text += store.eol;
  };
  for (const std::string& l : store.preamble) put(l);
  for (const Key& k : store.keys) {
    put(k.header);
    for (const Line& l : k.lines) put(l.text);
  }
  size_t slash = RegistryPath().find_last_of('/');
  if (slash != std::string::npos) MakeDirs(RegistryPath().substr(0, slash));
  return WriteFileAtomic(RegistryPath(), text);
}

Key* find(Store& store, std::string_view path) {
  for (Key& k : store.keys)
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
  store.keys.push_back({std::string(key), "[" + std::string(key) + "]", {}});
  return store.keys.back();
}

// The first line of the key that holds the named value, whatever its type; null when none.
Line* findValue(Key& k, std::string_view name) {
  for (Line& l : k.lines)
    if (l.named && same(l.name, name)) return &l;
  return nullptr;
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
  Store store;
  if (!load(store)) return false;
  if (find(store, key)) return true;
  ensure(store, key);
  return save(store);
}

bool RegSetString(std::string_view key, std::string_view name, std::string_view value) {
  key = trimSlashes(key);
  if (key.empty()) return false;
  std::lock_guard<std::mutex> g(gLock);
  Store store;
  if (!load(store)) return false;
  Key& k = ensure(store, key);
  if (Line* l = findValue(k, name)) {
    if (l->isString && l->data == value) return true;
    *l = stringLine(l->name, value); // keeps the name as written; another type becomes a string
  } else {
    auto at = k.lines.end(); // before the blank lines that part this key from the next
    while (at != k.lines.begin() && blank(std::prev(at)->text)) --at;
    k.lines.insert(at, stringLine(name, value));
  }
  return save(store);
}

std::optional<std::string> RegGetString(std::string_view key, std::string_view name) {
  std::lock_guard<std::mutex> g(gLock);
  Store store;
  if (!load(store)) return std::nullopt;
  if (Key* k = find(store, trimSlashes(key)))
    if (Line* l = findValue(*k, name); l && l->isString) return l->data;
  return std::nullopt;
}

bool RegKeyExists(std::string_view key) {
  std::lock_guard<std::mutex> g(gLock);
  Store store;
  return load(store) && find(store, trimSlashes(key)) != nullptr;
}

bool RegDeleteKey(std::string_view key) {
  key = trimSlashes(key);
  std::lock_guard<std::mutex> g(gLock);
  Store store;
  if (!load(store)) return false;
  size_t before = store.keys.size();
  std::erase_if(store.keys, [key](const Key& k) {
    return same(k.path, key) || (k.path.size() > key.size() && k.path[key.size()] == '\\' &&
                                 same(std::string_view(k.path).substr(0, key.size()), key));
  });
  return store.keys.size() == before || save(store);
}

} // namespace yorv::platform
