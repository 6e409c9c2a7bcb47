// Dynamic libraries over dlopen, with the ".dll" name rule.
#include "platform/library.h"

#include <dlfcn.h>
#include <strings.h>

#include <cctype>
#include <vector>

#include "platform/file.h"

namespace yorv::platform {

Library& Library::operator=(Library&& o) noexcept {
  if (this != &o) {
    Close();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

void* Library::Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

void Library::Close() {
  if (handle_) ::dlclose(handle_);
  handle_ = nullptr;
}

Library LibraryOpen(const std::string& name) {
  Library lib;
  size_t slash = name.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : name.substr(0, slash + 1);
  std::string file = name.substr(dir.size());
  if (file.empty()) return lib;
  std::string stem = file;
  if (stem.size() > 4 && strcasecmp(stem.c_str() + stem.size() - 4, ".dll") == 0) stem.resize(stem.size() - 4);
  // The handheld's names ignore case; ours are lower case.
  std::string lower = stem;
  for (char& ch : lower) ch = (char)std::tolower((unsigned char)ch);
  const std::string files[] = {file, "lib" + stem + ".so", stem + ".so", "lib" + lower + ".so", lower + ".so"};
  // A bare name is looked for beside the program first, then on the system's library path.
  const std::vector<std::string> folders = dir.empty() ? std::vector<std::string>{ProgramDir(), ""}
                                                        : std::vector<std::string>{dir};
  for (const std::string& folder : folders) {
    for (const std::string& f : files) {
      lib.handle_ = ::dlopen((folder + f).c_str(), RTLD_NOW | RTLD_LOCAL);
      if (lib.handle_) return lib;
    }
  }
  return lib;
}

} // namespace yorv::platform
