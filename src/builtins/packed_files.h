// Packing and unpacking whole files between the bundle and the host (fcopy "COMPRESS" and
// "DECOMPRESS", the sync's downloads): the "yZ" format of yz_format.h. Host names map as device
// paths do. Messages go to the HTTP log.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace yorv {
struct AppContext;
}

namespace yorv::builtins {

// Packs source into destination: 1, also for the same name in the same place (nothing done); 0
// when the source does not open or is empty, or the destination cannot be written. The source
// is read before the destination is touched, so a failure leaves a stored destination as it was;
// a new destination replaces the old one only once it is complete.
int EncodeNV(AppContext& c, std::string_view source, bool sourceInBundle, std::string_view destination,
             bool destinationInBundle);

constexpr size_t kDecodePiece = 500; // DecodeNV unpacks and reports in pieces of this many bytes

// The sync's progress display, handed to DecodeNV while it is showing. Both are called on the
// caller's thread.
struct DecodeProgress {
  void* owner = nullptr;
  void (*show)(void* owner, std::string_view text) = nullptr;         // "\nDecoding %d K" (rounded up)
  void (*step)(void* owner, uint64_t done, uint64_t total) = nullptr; // after every piece
};

// Unpacks a "yZ" source into destination, or copies any other source as it is: 1 (an empty
// source gives an empty destination); 0 when the source does not open, a packed source is cut
// short or damaged, or the destination cannot be written. As for EncodeNV, the destination is
// written last and whole. With sync notifications on ("*NeedSyncNotifications") a non-empty
// source is framed by script events 30 with parameter 4: "Download-Copy" before, "Done" after.
int DecodeNV(AppContext& c, std::string_view source, bool sourceInBundle, std::string_view destination,
             bool destinationInBundle, const DecodeProgress* progress = nullptr);

} // namespace yorv::builtins
