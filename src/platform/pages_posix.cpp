// Zeroed pages over anonymous mappings.
#include "platform/pages.h"

#include <sys/mman.h>

namespace yorv::platform {

void* MapZeroed(size_t bytes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void UnmapZeroed(void* p, size_t bytes) {
  if (p) ::munmap(p, bytes);
}

} // namespace yorv::platform
