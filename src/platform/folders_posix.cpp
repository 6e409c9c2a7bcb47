// Attribute words, wildcard searches and folders over stat, readdir, mkdir and rmdir.
#include "platform/folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace yorv::platform {

namespace {

// Only ASCII letters fold, so bytes outside A..Z, including non-ASCII ones, must match exactly.
char fold(char ch) { return ch >= 'A' && ch <= 'Z' ? (char)(ch + 32) : ch; }

// The file system's match: '*' takes any run (backtracking to the last star), '?' one character.
bool matches(std::string_view pat, std::string_view name) {
  // star holds the position of the last '*' seen in pat, and resume the name position that star is
  // currently taken to end at.
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pat.size() && pat[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pat.size() && (pat[p] == '?' || fold(pat[p]) == fold(name[n]))) {
      ++p, ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pat.size() && pat[p] == '*') ++p;
  return p == pat.size();
}

uint32_t attributesOf(const std::string& path, std::string_view name, const struct stat& st) {
  uint32_t a = 0;
  if (S_ISDIR(st.st_mode)) a |= kAttrFolder;
  else if (S_ISREG(st.st_mode)) a |= kAttrArchive;
  else a |= kAttrSystem;
  // A failing access for any reason, not only a denied write, sets the read-only bit.
  if (::access(path.c_str(), W_OK) != 0) a |= kAttrReadOnly;
  // The size check excludes "."; ".." is excluded by name.
  if (name.size() > 1 && name[0] == '.' && name != "..") a |= kAttrHidden;
  return a ? a : kAttrNormal;
}

std::string_view baseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

} // namespace

bool FileFactsOf(const std::string& path, FileFacts& out) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  out.attributes = attributesOf(path, baseName(path), st);
  tm t;
  // Only whole milliseconds of the write time survive: 123456789 ns becomes 123 below.
  time_t secs = st.st_mtim.tv_sec;
  localtime_r(&secs, &t);
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  out.written = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                 (int)(st.st_mtim.tv_nsec / 1000000), 0};
  return true;
}

std::vector<FolderEntry> FindFiles(const std::string& pattern) {
  std::vector<FolderEntry> found;
  size_t slash = pattern.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : pattern.substr(0, slash);
  std::string_view namePattern = baseName(pattern);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return found;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    if (!matches(namePattern, name)) continue;
    std::string full = dir + "/" + e->d_name;
    struct stat st;
    // stat follows links, so a listed link reports its target's attributes.
    if (::stat(full.c_str(), &st) != 0) continue; // a dangling link names nothing
    found.push_back({std::string(name), attributesOf(full, name, st)});
  }
  ::closedir(d);
  return found;
}

// The 0755 mode is further narrowed by the process umask.
bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }
bool RemoveFolder(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

} // namespace yorv::platform
