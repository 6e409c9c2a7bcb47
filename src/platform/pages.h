// Zero-filled memory mapped straight from the system, for large tables most of which a run never
// touches: their untouched pages cost nothing, whatever the allocator's thresholds are by then.
#pragma once
#include <cstddef>

namespace yorv::platform {

// bytes of zeroed memory, or null when the system has none left.
void* MapZeroed(size_t bytes);
// Returns what MapZeroed gave (bytes as asked then); null is ignored.
void UnmapZeroed(void* p, size_t bytes);

} // namespace yorv::platform
