// A heap of its own for the sprite cache's copies. Play makes and drops thousands of small copies a
// second (sparkles at every size and angle), and from the common heap they spread holes through all
// of it: the small objects made after play then land one to a page across the whole of it, and the
// title seen again stands megabytes above the first. Kept apart, the copies' churn stays among the
// copies, and a block that no copy uses any more goes back to the system at once.
#pragma once
#include <cstddef>
#include <new>

namespace platform::detail {

// The largest room the heap's blocks hold: larger rooms are mapped each on its own.
constexpr size_t kCopyHeapLargestRoom = size_t(32) << 10;

// Room for `bytes` (16-byte aligned), and its return with the same size. Small sizes share blocks
// of one size class; large ones are mapped each on its own.
void* CopyHeapTake(size_t bytes);
void CopyHeapGive(void* p, size_t bytes);

// What the heap's blocks and large mappings hold, in bytes of address space (touched or not).
size_t CopyHeapMappedBytes();
// Bytes of rooms in blocks still held that were handed out once and are free now: pages touched
// that only a few rooms in use keep.
size_t CopyHeapSpareBytes();
// Rooms taken from now on come from new blocks; the blocks held now go back as their last rooms
// are given back. Whoever copies what it keeps into new rooms then packs it.
void CopyHeapStartAfresh();

template <class T>
struct CopyHeapAllocator {
  using value_type = T;
  CopyHeapAllocator() = default;
  template <class U>
  CopyHeapAllocator(const CopyHeapAllocator<U>&) {}
  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
    void* p = CopyHeapTake(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) { CopyHeapGive(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const CopyHeapAllocator<U>&) const { return true; }
  template <class U>
  bool operator!=(const CopyHeapAllocator<U>&) const { return false; }
};

}  // namespace platform::detail
