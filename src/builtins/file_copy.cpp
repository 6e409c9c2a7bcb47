// Copying and coding whole files for fcopy.
#include "builtins/file_copy.h"

#include <algorithm>
#include <string>
#include <vector>

#include "builtins/base64.h"
#include "builtins/packed_files.h"
#include "builtins/quoted_printable.h"
#include "builtins/strings.h"
#include "builtins/whole_file.h"
#include "bundle/bundle_file.h"
#include "bundle/draft.h"
#include "host/context.h"
#include "platform/file.h"

namespace yorv::builtins {

namespace {

// The source, read piece by piece.
struct Reader {
  // The context is held by reference, and a handle of -1 marks a bundle source that was never
  // opened, so the destructor closes only a handle that opened.
  AppContext& c;
  FilePlace place;
  int handle = -1;
  platform::File host;

  bool open() {
    // A host source is opened read-only through its device path; a bundle source must already
    // exist.
    if (place.inHost) host = platform::FileOpen(platform::DevicePath(place.name), platform::kFileRead);
    else handle = bundle::BundleFileOpen(c.bundle, place.name, bundle::kModeExisting, 0);
    return place.inHost ? host.IsOpen() : handle >= 0;
  }
  // The byte count read: 0 ends the copy, and a negative count is taken by CopyFile as a failed
  // source.
  long read(uint8_t* buf, size_t n) {
    return place.inHost ? host.Read(buf, n) : (long)bundle::BundleFileRead(c.bundle, handle, buf, n);
  }
  ~Reader() {
    if (handle >= 0) bundle::BundleFileClose(c.bundle, handle);
  }
};

// The destination's new version: a draft in the bundle, or a file beside the host file.
struct Writer {
  AppContext& c;
  FilePlace place;
  bundle::Draft draft;
  platform::File host;
  std::string path, temp;

  // A bundle destination opens no file here: the draft only takes the name, and open succeeds only
  // while the bundle is open, not read-only and not packed.
  bool open() {
    if (!place.inHost) {
      draft.name = std::string(place.name);
      return !c.bundle.readOnly && !c.bundle.packed && c.bundle.open;
    }
    path = platform::DevicePath(place.name);
    // The new host version is created beside the destination, and its own path goes into temp.
    host = platform::FileCreateBeside(path, temp);
    return host.IsOpen();
  }
  bool write(const uint8_t* data, size_t n) {
    return place.inHost ? host.WriteAll(data, n) : bundle::DraftWrite(c.bundle, draft, std::span(data, n));
  }
  // The new version takes the destination's name once it is on the disk.
  bool commit() {
    if (!place.inHost) return bundle::DraftCommit(c.bundle, draft, bundle::DraftRevision::kKeep);
    bool ok = platform::FileCommitBeside(host, temp, path);
    temp.clear(); // renamed, or removed by the failure
    return ok;
  }
  // On any early return the draft is abandoned or the file beside is deleted, so the destination
  // keeps its stored version.
  ~Writer() {
    if (!place.inHost) bundle::DraftAbandon(c.bundle, draft); // nothing left after a commit
    else if (!temp.empty()) platform::FileDelete(temp);
  }
};

enum class Coding { kNone, kBase64, kQuotedPrintable };

// Expects upper-case text. BASE64 is tested first, so an operation naming both codings uses
// Base64.
Coding codingOf(std::string_view upper) {
  if (upper.find("BASE64") != std::string_view::npos) return Coding::kBase64;
  if (upper.find("QP") != std::string_view::npos) return Coding::kQuotedPrintable;
  return Coding::kNone;
}

} // namespace

int32_t CopyFile(AppContext& c, FilePlace from, FilePlace to) {
  if (from.name.empty() || to.name.empty()) return kCopyNoSource;
  Reader in{c, from, -1, {}};
  // The source opens before the destination, so a missing source is reported as -1 before anything
  // is created beside the destination.
  if (!in.open()) return kCopyNoSource;
  Writer out{c, to, {}, {}, {}, {}};
  if (!out.open()) return kCopyNoDestination;
  std::vector<uint8_t> piece(kCopyPiece);
  int64_t copied = 0;
  long n;
  // For a 70000-byte source the reads give 32768, 32768, 4464 and then 0, leaving copied at 70000.
  for (; (n = in.read(piece.data(), piece.size())) > 0; copied += n)
    if (!out.write(piece.data(), (size_t)n)) return kCopyNoDestination;
  if (n < 0) return kCopyNoSource; // a source that fails half-way replaces nothing
  if (!out.commit()) return kCopyNoDestination;
  // Reported bytes are clamped to INT32_MAX.
  return (int32_t)std::min<int64_t>(copied, INT32_MAX);
}

int32_t CodeFile(AppContext& c, std::string_view operation, FilePlace from, FilePlace to) {
  std::string op = UCase(operation);
  // The coders take a bundle flag, hence the negated inHost. "DECOMPRESS" does not start with
  // "COMPRESS", so the two tests never overlap.
  if (op.starts_with("COMPRESS")) return EncodeNV(c, from.name, !from.inHost, to.name, !to.inHost);
  if (op.starts_with("DECOMPRESS")) return DecodeNV(c, from.name, !from.inHost, to.name, !to.inHost);
  // ENCODE is looked for first, so a text holding both ENCODE and DECODE encodes.
  bool encode = op.find("ENCODE") != std::string::npos;
  Coding coding = codingOf(op);
  if ((!encode && op.find("DECODE") == std::string::npos) || coding == Coding::kNone) return 0;
  std::string data, out;
  if (!ReadWholeFile(c.bundle, from.name, !from.inHost, data)) return -1;
  if (coding == Coding::kBase64 && encode) out = Base64Encode(data);
  else if (coding == Coding::kBase64 && !Base64Decode(data, out)) return 0;
  else if (coding == Coding::kQuotedPrintable) out = encode ? QpEncode(data) : QpDecode(data);
  // A failed write gives -1, the same code as a failed read.
  return WriteWholeFile(c.bundle, to.name, !to.inHost, out) ? 1 : -1;
}

} // namespace yorv::builtins
