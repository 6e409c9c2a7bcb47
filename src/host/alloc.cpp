// The tracked allocator: a singly linked list of live blocks, appended at the tail.
#include "host/alloc.h"

#include <cstdlib>
#include <cstring>

#include "host/context.h"
#include "host/log.h"

namespace yorv {

// The block has one byte more than asked for, calloc zeroes all of it, so size bytes of text are
// always followed by a zero. The record goes at the tail, which keeps the list in allocation
// order.
void* yMalloc(AppContext& c, size_t size) {
  void* block = std::calloc(size + 1, 1);
  auto* rec = static_cast<AllocRecord*>(std::malloc(sizeof(AllocRecord)));
  // Either allocation may fail alone, so both are freed (free of null does nothing) before the
  // fatal error.
  if (!block || !rec) {
    std::free(block);
    std::free(rec);
    FatalError("Out Of memory");
    return nullptr;
  }
  *rec = {block, nullptr};
  // An empty list has no tail, so the first record also becomes the head.
  if (c.alloc.tail) c.alloc.tail->next = rec;
  else c.alloc.head = rec;
  c.alloc.tail = rec;
  return block;
}

void* yRealloc(AppContext& c, void* block, size_t size) {
  if (!block) return yMalloc(c, size);
  // Finding the record is a linear walk from the head.
  AllocRecord* rec = c.alloc.head;
  while (rec && rec->block != block) rec = rec->next;
  if (!rec) {
    FatalError("yRealloc Failed.");
    return nullptr;
  }
  // If realloc fails, the old block stays valid and its record still points to it.
  void* grown = std::realloc(block, size + 1);
  if (!grown) {
    FatalError("Out Of memory");
    return nullptr;
  }
  // The block may have moved, so the record is updated in place and keeps its position in the
  // list.
  rec->block = grown;
  return grown;
}

void yFree(AppContext& c, void* block) {
  AllocRecord* prev = nullptr;
  AllocRecord* rec = c.alloc.head;
  while (rec && rec->block != block) {
    prev = rec;
    rec = rec->next;
  }
  if (!rec) {
    LogPrintf("Warning: ****** yFree:Missing yMalloc\n");
    return;
  }
  (prev ? prev->next : c.alloc.head) = rec->next;
  // Removing the last record moves the tail back, to null when the list empties.
  if (c.alloc.tail == rec) c.alloc.tail = prev;
  std::free(rec->block);
  std::free(rec);
}

void yFreeAll(AppContext& c) {
  for (AllocRecord* rec = c.alloc.head; rec;) {
    AllocRecord* next = rec->next;
    std::free(rec->block);
    std::free(rec);
    rec = next;
  }
  // The list is reset so that the next yMalloc starts a new head.
  c.alloc = {};
}

} // namespace yorv
