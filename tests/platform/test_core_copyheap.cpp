// The sprite copies' own heap: rooms of every size are whole and apart, blocks go back once no room
// in them is used, and after a fresh start new rooms come from new blocks only.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/copyheap.h"

using namespace platform::detail;

namespace {

#if !defined(__SANITIZE_ADDRESS__)

struct Room {
  uint8_t* p;
  size_t n;
};

TEST(CopyHeap, RoomsOfEverySizeAreWholeAndApart) {
  const size_t mapped = CopyHeapMappedBytes();
  // Each side of each class edge, the largest class and past it.
  const size_t sizes[] = {1, 15, 16, 17, 255, 256, 257, 320, 321, 1000, 4095, 4096, 4097, 30000, 32768, 32769, 100000};
  std::vector<Room> rooms;
  for (int round = 0; round < 20; ++round)
    for (size_t n : sizes) {
      auto* p = static_cast<uint8_t*>(CopyHeapTake(n));
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << n;
      std::memset(p, int(rooms.size() % 251), n);
      rooms.push_back({p, n});
    }
  for (size_t i = 0; i < rooms.size(); ++i)
    for (size_t b = 0; b < rooms[i].n; b += 7)
      ASSERT_EQ(rooms[i].p[b], i % 251) << "room " << i << " of " << rooms[i].n << " bytes written over at " << b;
  for (const Room& r : rooms) CopyHeapGive(r.p, r.n);
  EXPECT_EQ(CopyHeapMappedBytes(), mapped) << "every block and mapping goes back";
}

TEST(CopyHeap, AFreshStartTakesNoRoomFromTheBlocksBefore) {
  const size_t mapped = CopyHeapMappedBytes(), spare = CopyHeapSpareBytes();
  std::vector<void*> old;
  for (int i = 0; i < 200; ++i) old.push_back(CopyHeapTake(64));
  for (int i = 0; i < 200; i += 2) CopyHeapGive(old[size_t(i)], 64);
  EXPECT_GE(CopyHeapSpareBytes(), spare + 100 * 64);
  CopyHeapStartAfresh();
  std::vector<void*> fresh;
  for (int i = 0; i < 100; ++i) {
    fresh.push_back(CopyHeapTake(64));
    for (int k = 0; k < 200; k += 2) ASSERT_NE(fresh.back(), old[size_t(k)]) << "a room of an old block handed out again";
  }
  // The old rooms given back in turn: their block goes back with the last, leaving the new ones.
  for (int i = 1; i < 200; i += 2) CopyHeapGive(old[size_t(i)], 64);
  EXPECT_EQ(CopyHeapSpareBytes(), spare);
  for (void* p : fresh) CopyHeapGive(p, 64);
  EXPECT_EQ(CopyHeapMappedBytes(), mapped);
}

// Blocks filled to their last room before a fresh start stay out of use after it: a room given back
// to one is not handed out again, and one emptied goes back without taking the new blocks with it.
TEST(CopyHeap, AFreshStartKeepsFullBlocksOutOfUse) {
  const size_t mapped = CopyHeapMappedBytes();
  constexpr size_t kRoom = 4096;   // a class of few rooms a block
  std::vector<void*> old;
  for (int i = 0; i < 100; ++i) old.push_back(CopyHeapTake(kRoom));
  CopyHeapStartAfresh();
  for (size_t i = 0; i < old.size(); i += 2) CopyHeapGive(old[i], kRoom);
  std::vector<void*> fresh;
  for (int i = 0; i < 50; ++i) {
    fresh.push_back(CopyHeapTake(kRoom));
    for (size_t k = 0; k < old.size(); k += 2)
      ASSERT_NE(fresh.back(), old[k]) << "a room of a block filled before the fresh start handed out again";
  }
  const size_t withFresh = CopyHeapMappedBytes();
  for (size_t i = 1; i < old.size(); i += 2) CopyHeapGive(old[i], kRoom);
  // The new blocks still take rooms: one more comes from them, not from a block mapped anew.
  const size_t afterOld = CopyHeapMappedBytes();
  EXPECT_LT(afterOld, withFresh);
  void* more = CopyHeapTake(kRoom);
  EXPECT_EQ(CopyHeapMappedBytes(), afterOld) << "the blocks made after the fresh start were lost from use";
  CopyHeapGive(more, kRoom);
  for (void* p : fresh) CopyHeapGive(p, kRoom);
  EXPECT_EQ(CopyHeapMappedBytes(), mapped);
}

#endif

// Containers over it behave as over the common heap.
TEST(CopyHeap, ContainersKeepTheirValues) {
  std::vector<uint32_t, CopyHeapAllocator<uint32_t>> v;
  for (uint32_t i = 0; i < 100000; ++i) v.push_back(i * 2654435761u);
  v.shrink_to_fit();
  for (uint32_t i = 0; i < 100000; i += 997) ASSERT_EQ(v[i], i * 2654435761u);
}

}  // namespace
