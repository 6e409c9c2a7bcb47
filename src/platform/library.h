// Dynamic libraries loaded by name. Applications name libraries as the handheld did ("yorvscan.dll");
// a name ending in ".dll" also finds the shared object of the same base name.
#pragma once
#include <string>

namespace yorv::platform {

class Library {
 public:
  Library() = default;
  Library(Library&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Library& operator=(Library&& o) noexcept;
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;
  ~Library() { Close(); }

  bool IsOpen() const { return handle_ != nullptr; }
  void* Symbol(const char* name) const; // nullptr when missing
  void Close();

  friend Library LibraryOpen(const std::string& name);

 private:
  void* handle_ = nullptr;
};

// Search order for NAME (or BASE.dll): a path with '/' as given; else the program folder, then the
// system's library path, each as NAME, libBASE.so and BASE.so. Check IsOpen().
Library LibraryOpen(const std::string& name);

} // namespace yorv::platform
