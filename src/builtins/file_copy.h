// fcopy done at once: a plain copy between bundle and host files, and the file coders (pack,
// unpack, Base64, quoted-printable) it selects by its operation text. A destination is never
// emptied first: its new version is built beside it and replaces it in one step, so a failed or
// killed copy, or a copy of a file onto itself, leaves the stored version whole. The background
// copy is not here.
#pragma once
#include <cstdint>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::builtins {

// A bundle file, or a host file whose name maps as device paths do.
struct FilePlace {
  std::string_view name;
  bool inHost;
};

constexpr int32_t kCopyNoSource = -1;      // a name is empty or the source does not open
constexpr int32_t kCopyNoDestination = -2; // the destination cannot be written
constexpr size_t kCopyPiece = 32768;       // bytes moved per read

// The bytes copied (at most INT32_MAX is reported), or one of the codes above.
int32_t CopyFile(AppContext& c, FilePlace from, FilePlace to);

// The operation of a non-empty text (compared without case): "COMPRESS..." packs, "DECOMPRESS..."
// unpacks, text with "ENCODE" or "DECODE" and "BASE64" or "QP" codes the file. 1 on success;
// -1 when a file cannot be opened or written; 0 for a Base64 source that does not decode
// strictly, a failed pack or unpack, or any other text.
int32_t CodeFile(AppContext& c, std::string_view operation, FilePlace from, FilePlace to);

} // namespace yorv::builtins
