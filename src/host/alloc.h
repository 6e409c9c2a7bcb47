// The tracked allocator: blocks tied to the page that was shown when they were allocated.
// yFreeAll runs when a page is set up and at shutdown. For the UI thread only (no lock).
#pragma once
#include <cstddef>

namespace yorv {

struct AppContext;

struct AllocRecord {
  void* block;       // the yMalloc block
  AllocRecord* next; // next record; new records go to the tail
};

struct AllocList {
  AllocRecord* head = nullptr;
  AllocRecord* tail = nullptr;
};

// size + 1 bytes, the first size zeroed; "Out Of memory" is fatal.
void* yMalloc(AppContext& c, size_t size);
// A null block acts as yMalloc; an unlisted block is fatal ("yRealloc Failed.").
void* yRealloc(AppContext& c, void* block, size_t size);
// Unlisted blocks only log a warning and are left alone.
void yFree(AppContext& c, void* block);
void yFreeAll(AppContext& c);

} // namespace yorv
