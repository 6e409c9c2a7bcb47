// The script file table: ten file numbers (0..9) over bundle files, host files and read-only
// memory files, and the operations the file built-ins and fprint share on them. The built-in
// bodies are in file_builtins.cpp; slash escapes in slash_escape.h.
//
// A stored file opened to be emptied (mode 2) is never emptied in place: its new version grows
// beside it (a host file beside the old one, a bundle file in memory) and replaces it in one step
// when the number is closed, so a run killed half-way leaves the old version whole.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace yorv {
struct AppContext;
}

namespace yorv::builtins {

constexpr int kScriptFiles = 10;

// Where fopen looks.
enum class FileLocation : int32_t { kBundle = 0, kHost = 1, kMemory = 2 };

// fopen modes; any other number opens a stored file for reading and writing.
enum class OpenMode : int32_t { kRead = 1, kCreate = 2, kAppend = 3 };

// What a number is open on.
enum class FileBackend : uint8_t {
  kNone,         // free
  kBundle,       // a bundle file handle
  kBundleDraft,  // the new version of a stored bundle file, in memory until closed
  kHost,         // a host file (or the new version of one, beside it)
  kMemory,       // a memory-file slot
};

struct ScriptFile {
  FileBackend backend = FileBackend::kNone;
  int handle = -1;          // kBundle: bundle file handle; kMemory: memory-file slot
  platform::File host;      // kHost
  bool writable = false;    // writes are refused otherwise
  bool atEnd = true;        // a read reached the end, or the number is closed
  std::string target;       // kBundleDraft: the bundle name; kHost opened for writing: the host path
  std::string draftPath;    // kHost: the new version's path, renamed over target at close; or ""
  std::string draft;        // kBundleDraft: the new content
  int64_t draftPos = 0;     // kBundleDraft: 0..draft.size()
};

// fopen: the number taken, or -1 (error 76 when all ten are taken). A host file that a
// background copy will replace does not open for writing.
int32_t ScriptFileOpen(AppContext& c, std::string_view name, FileLocation where, OpenMode mode,
                       std::string_view memoryData);
// The open file of number n; null with error 80 (n outside 0..9) or 52 (n is free).
ScriptFile* ScriptFileAt(AppContext& c, int32_t n);
// Closes the file through the layer it was opened with; a new version replaces the stored one.
// False when that replacement failed (the stored version is then untouched).
bool ScriptFileClose(AppContext& c, ScriptFile& f);
// Every open number closed: when the interpreter is released.
void CloseScriptFiles(AppContext& c);

size_t ScriptFileRead(AppContext& c, ScriptFile& f, char* buf, size_t n);
// Bytes written: all of them or, on failure, 0 (host files: what the system took).
size_t ScriptFileWrite(AppContext& c, ScriptFile& f, std::string_view bytes);
// origin 0 start, 1 position, 2 end. The new position, -1 when the target lies outside the file
// (only memory files refuse such targets; bundle files grow with zeros).
int64_t ScriptFileSeek(AppContext& c, ScriptFile& f, int64_t offset, int origin);
int64_t ScriptFileTell(AppContext& c, ScriptFile& f);
int64_t ScriptFileSize(AppContext& c, ScriptFile& f);
// After a read of `asked` bytes that gave `got`: the end is reached (position at the size; host
// files: fewer bytes than asked).
bool ScriptFileEnded(AppContext& c, ScriptFile& f, size_t asked, size_t got);

// True while a background copy will replace the host file of platform::FilePathKey `key`, or an
// open number writes it (the key of a file that cannot be named is "": never busy).
bool HostFileBusy(AppContext& c, const std::string& key);

// fprint's write: the text through number n. False with error 80, 52 or 32 (a short write).
bool ScriptFilePrint(AppContext& c, int32_t n, std::string_view text);

} // namespace yorv::builtins
