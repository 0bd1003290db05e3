/*
 * Checks the byte accounting of pc::Heap and the ownership rules of pc::HeapBlock. The tests give
 * a heap a small budget, fill blocks through the static tryAllocate and compare exact counters, so
 * bytes lost or charged twice show up as a wrong number. Blocks are declared after their heap and
 * therefore destroyed before it, so they give their bytes back to a heap that still exists.
 */
#include <gtest/gtest.h>

#include <utility>

#include "pc/heap.h"

namespace {

TEST(Heap, BlocksAreChargedWhileHeldAndGivenBackWhenReleased) {
  pc::Heap heap(100000);
  {
    pc::HeapBlock a, b;
    ASSERT_TRUE(pc::HeapBlock::tryAllocate(heap, 20000, a));
    ASSERT_TRUE(pc::HeapBlock::tryAllocate(heap, 1260, b));
    EXPECT_EQ(heap.usedBytes(), 21260u);
    EXPECT_EQ(heap.freeBytes(), 78740u);
    EXPECT_EQ(heap.largestFreeBlock(), 78740u);
    b.release();
    EXPECT_FALSE(b.allocated());
    EXPECT_EQ(heap.freeBytes(), 80000u);
  }
  EXPECT_EQ(heap.freeBytes(), 100000u);  // destruction gives the rest back
}

TEST(Heap, ABlockLargerThanTheFreeBytesIsRefusedAndTheHeldBlockKept) {
  pc::Heap heap(5000);
  pc::HeapBlock block;
  ASSERT_TRUE(pc::HeapBlock::tryAllocate(heap, 3000, block));
  block.setWord(0, 0xBEEF);
  // Of 5000 bytes 3000 are held, so 2001 is one too many. The 3000 bytes that the new block would
  // replace do not count as free.
  EXPECT_FALSE(pc::HeapBlock::tryAllocate(heap, 2001, block));
  EXPECT_TRUE(block.allocated());
  EXPECT_EQ(block.word(0), 0xBEEF);
  EXPECT_EQ(heap.freeBytes(), 2000u);
  EXPECT_TRUE(pc::HeapBlock::tryAllocate(heap, 2000, block));  // room for the new one first
  EXPECT_EQ(block.size(), 2000u);
  EXPECT_EQ(heap.freeBytes(), 3000u);
}

TEST(Heap, ExactlyTheFreeBytesFit) {
  pc::Heap heap(4096);
  pc::HeapBlock block;
  EXPECT_TRUE(pc::HeapBlock::tryAllocate(heap, 4096, block));
  EXPECT_EQ(heap.freeBytes(), 0u);
  pc::HeapBlock empty;
  EXPECT_FALSE(pc::HeapBlock::tryAllocate(heap, 1, empty));
  EXPECT_FALSE(empty.allocated());
}

TEST(HeapBlock, MovingTransfersTheChargeOnce) {
  pc::Heap heap(10000);
  pc::HeapBlock a;
  ASSERT_TRUE(pc::HeapBlock::tryAllocate(heap, 600, a));
  // Word 299 is the last one in 600 bytes: it covers bytes 598 and 599.
  a.setWord(299, 4711);
  pc::HeapBlock b(std::move(a));
  EXPECT_FALSE(a.allocated());
  EXPECT_EQ(b.word(299), 4711);
  pc::HeapBlock c;
  ASSERT_TRUE(pc::HeapBlock::tryAllocate(heap, 400, c));
  EXPECT_EQ(heap.usedBytes(), 1000u);
  c = std::move(b);  // c's own 400 bytes go back
  EXPECT_EQ(heap.usedBytes(), 600u);
  a.release();       // an empty block has nothing to give back
  EXPECT_EQ(heap.usedBytes(), 600u);
  c.release();
  EXPECT_EQ(heap.usedBytes(), 0u);
}

TEST(HeapBlock, WordsAreLittleEndianAndOutOfRangeIndexesTouchNothing) {
  pc::Heap heap(100);
  pc::HeapBlock block;
  ASSERT_TRUE(pc::HeapBlock::tryAllocate(heap, 5, block));  // two whole words and a byte
  block.setWord(1, 0x1234);
  EXPECT_EQ(block.data()[2], 0x34);
  EXPECT_EQ(block.data()[3], 0x12);
  block.data()[4] = 0x77;
  block.setWord(2, 0xFFFF);  // would need byte 5
  // Twice this index wraps round in std::size_t, so a bounds check made only on the computed byte
  // offset could let it through.
  block.setWord(static_cast<std::size_t>(-1), 0xFFFF);
  EXPECT_EQ(block.data()[4], 0x77);
  EXPECT_EQ(block.word(2), 0);
  EXPECT_EQ(block.word(static_cast<std::size_t>(-1)), 0);
  EXPECT_EQ(block.word(0), 0);  // fresh blocks are zero
  pc::HeapBlock none;
  EXPECT_EQ(none.word(0), 0);
  none.setWord(0, 1);
}

}  // namespace
