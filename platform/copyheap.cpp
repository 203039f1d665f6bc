#include "platform/copyheap.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace platform::detail {

#if defined(__SANITIZE_ADDRESS__)
// Under the address checker every room is its own allocation, so overruns are still caught.
void* CopyHeapTake(size_t bytes) { return std::malloc(bytes ? bytes : 1); }
void CopyHeapGive(void* p, size_t) { std::free(p); }
size_t CopyHeapMappedBytes() { return 0; }
void CopyHeapStartAfresh() {}
size_t CopyHeapSpareBytes() { return 0; }
#else

namespace {

constexpr size_t kPage = 4096;
constexpr size_t kHeader = 64;                  // a block's own record, at its start
constexpr int kClasses = 72;

size_t RoundPage(size_t n) { return (n + kPage - 1) & ~(kPage - 1); }

// Sizes of 16 to 256 bytes in steps of 16, then eight steps to each power of two up to the largest
// room: a room is at most an eighth larger than asked for.
constexpr int ClassOf(size_t n) {
  if (n <= 256) return int((n + 15) / 16) - 1;
  const int p = 63 - __builtin_clzll(uint64_t(n - 1));        // 2^p < n <= 2^(p+1)
  const size_t step = size_t(1) << (p - 3);
  const size_t k = (n - (size_t(1) << p) + step - 1) / step;   // 1 ... 8
  return 16 + (p - 8) * 8 + int(k) - 1;
}

static_assert(ClassOf(kCopyHeapLargestRoom) == kClasses - 1, "a class for each size up to the largest room");

size_t ClassBytes(int c) {
  if (c < 16) return size_t(c + 1) * 16;
  const int q = c - 16, p = 8 + q / 8;
  return (size_t(1) << p) + size_t(q % 8 + 1) * (size_t(1) << (p - 3));
}

// A block holds rooms of one class, at least sixteen, and is aligned to its size, so a room finds
// its block. Rooms are handed out from the start (pages never reached are never touched) and,
// once given back, from a list through them.
size_t BlockBytes(int c) {
  size_t b = size_t(64) << 10;
  while (b < kHeader + 16 * ClassBytes(c)) b *= 2;
  return b;
}

struct Block {
  uint32_t cls = 0;
  uint32_t used = 0;      // rooms handed out and not given back
  uint32_t reached = 0;   // rooms ever handed out from the start
  uint32_t cap = 0;
  uint64_t epoch = 0;     // blocks of an earlier epoch take no new rooms (CopyHeapStartAfresh)
  void* free = nullptr;   // rooms given back, each holding the next
  Block* prev = nullptr;  // among the class's blocks with room
  Block* next = nullptr;
};
static_assert(sizeof(Block) <= kHeader);

struct Heap {
  std::mutex m;
  Block* withRoom[kClasses] = {};
  size_t mapped = 0;
  uint64_t epoch = 0;
  size_t reachedBytes = 0;   // rooms of the blocks held that were ever handed out
  size_t usedBytes = 0;      // rooms handed out and not given back
};

Heap& H() {
  static Heap* h = new Heap;   // never destroyed: copies let go late at exit still find it
  return *h;
}

void Unlink(Heap& h, Block* b) {
  if (b->prev) b->prev->next = b->next;
  else h.withRoom[b->cls] = b->next;
  if (b->next) b->next->prev = b->prev;
  b->prev = b->next = nullptr;
}

void PushFront(Heap& h, Block* b) {
  b->prev = nullptr;
  b->next = h.withRoom[b->cls];
  if (b->next) b->next->prev = b;
  h.withRoom[b->cls] = b;
}

Block* NewBlock(Heap& h, int c) {
  const size_t bytes = BlockBytes(c);
  void* got = mmap(nullptr, bytes * 2, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (got == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(got);
  const uintptr_t at = (start + bytes - 1) & ~(bytes - 1);
  if (at > start) munmap(got, at - start);
  if (start + bytes * 2 > at + bytes) munmap(reinterpret_cast<void*>(at + bytes), start + bytes * 2 - (at + bytes));
  Block* b = new (reinterpret_cast<void*>(at)) Block;
  b->cls = uint32_t(c);
  b->cap = uint32_t((bytes - kHeader) / ClassBytes(c));
  b->epoch = h.epoch;
  h.mapped += bytes;
  return b;
}

}  // namespace

void* CopyHeapTake(size_t bytes) {
  if (bytes == 0) bytes = 1;
  Heap& h = H();
  if (bytes > kCopyHeapLargestRoom) {
    void* p = mmap(nullptr, RoundPage(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    std::lock_guard<std::mutex> hold(h.m);
    h.mapped += RoundPage(bytes);
    return p;
  }
  const int c = ClassOf(bytes);
  std::lock_guard<std::mutex> hold(h.m);
  Block* b = h.withRoom[c];
  if (!b) {
    b = NewBlock(h, c);
    if (!b) return nullptr;
    PushFront(h, b);
  }
  void* p;
  if (b->free) {
    p = b->free;
    b->free = *static_cast<void**>(p);
  } else {
    p = reinterpret_cast<char*>(b) + kHeader + size_t(b->reached) * ClassBytes(c);
    ++b->reached;
    h.reachedBytes += ClassBytes(c);
  }
  h.usedBytes += ClassBytes(c);
  if (++b->used == b->cap) Unlink(h, b);
  return p;
}

void CopyHeapGive(void* p, size_t bytes) {
  if (!p) return;
  if (bytes == 0) bytes = 1;
  Heap& h = H();
  if (bytes > kCopyHeapLargestRoom) {
    munmap(p, RoundPage(bytes));
    std::lock_guard<std::mutex> hold(h.m);
    h.mapped -= RoundPage(bytes);
    return;
  }
  const int c = ClassOf(bytes);
  const size_t blockBytes = BlockBytes(c);
  Block* b = reinterpret_cast<Block*>(reinterpret_cast<uintptr_t>(p) & ~(blockBytes - 1));
  std::lock_guard<std::mutex> hold(h.m);
  const bool wasFull = b->used == b->cap;
  *static_cast<void**>(p) = b->free;
  b->free = p;
  h.usedBytes -= ClassBytes(c);
  if (--b->used == 0) {
    h.reachedBytes -= size_t(b->reached) * ClassBytes(c);
    // No room in use: the block goes back whole.
    if (!wasFull && b->epoch == h.epoch) Unlink(h, b);
    h.mapped -= blockBytes;
    munmap(b, blockBytes);
  } else if (wasFull && b->epoch == h.epoch) {
    PushFront(h, b);
  }
}

void CopyHeapStartAfresh() {
  Heap& h = H();
  std::lock_guard<std::mutex> hold(h.m);
  ++h.epoch;
  for (Block*& first : h.withRoom) {
    for (Block* b = first; b;) {
      Block* next = b->next;
      b->prev = b->next = nullptr;
      b = next;
    }
    first = nullptr;
  }
}

size_t CopyHeapSpareBytes() {
  Heap& h = H();
  std::lock_guard<std::mutex> hold(h.m);
  return h.reachedBytes - h.usedBytes;
}

size_t CopyHeapMappedBytes() {
  Heap& h = H();
  std::lock_guard<std::mutex> hold(h.m);
  return h.mapped;
}

#endif

}  // namespace platform::detail
