// The OptionTable over its 1260-byte buffer.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pc/heap.h"
#include "tui/option_table.h"

namespace dialogs_test {
namespace {

TEST(OptionTable, KeepsItsFieldsWhereTheBufferLayoutPutsThem) {
  std::array<std::uint8_t, tui::OptionTable::kBytes> buffer{};
  tui::OptionTable table(buffer);
  table.setGroupSize(1, 2);
  table.setGroupSize(20, 1);
  table.setSelected(1, 2);
  table.setSelected(20, 1);
  table.setLine(1, "[ ] Eins");
  table.setLine(20, "[ ] Zwanzig");
  // Groups and lines count from 1. Group sizes fill bytes 0 to 19, selections 20 to 39, and from
  // 40 on each line has 61 bytes: a length byte and 60 characters. That makes 40 + 20 * 61 = 1260.
  EXPECT_EQ(buffer[0], 2);
  EXPECT_EQ(buffer[19], 1);
  EXPECT_EQ(buffer[20], 2);
  EXPECT_EQ(buffer[39], 1);
  EXPECT_EQ(buffer[40], 8);
  EXPECT_EQ(buffer[41], '[');
  EXPECT_EQ(buffer[40 + 19 * 61], 11);
  EXPECT_EQ(table.line(20), "[ ] Zwanzig");
  EXPECT_EQ(table.groupSize(1), 2);
  EXPECT_EQ(table.selected(20), 1);
}

TEST(OptionTable, NeverWritesOutsideItsTable) {
  // Eight guard bytes of 0xAA follow the zeroed table, so a write past its end shows up.
  std::vector<std::uint8_t> buffer(tui::OptionTable::kBytes + 8, 0xAA);
  std::fill_n(buffer.begin(), tui::OptionTable::kBytes, 0);
  tui::OptionTable table(std::span(buffer.data(), tui::OptionTable::kBytes));
  // Cut to 60 characters, which end in byte 1259, the table's last.
  table.setLine(20, std::string(100, 'x'));
  table.setLine(21, "zu weit");
  table.setLine(0, "zu weit");
  table.setGroupSize(0, 5);
  table.setGroupSize(21, 5);
  table.setSelected(21, 5);
  EXPECT_EQ(table.line(20), std::string(60, 'x'));
  EXPECT_EQ(table.line(21), "");
  EXPECT_EQ(table.groupSize(21), 0);
  EXPECT_EQ(table.selected(0), 0);
  for (std::size_t i = tui::OptionTable::kBytes; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xAA);
  EXPECT_EQ(buffer[0], 0);
  table.clear();
  EXPECT_EQ(table.line(20), "");
  EXPECT_EQ(buffer[tui::OptionTable::kBytes], 0xAA);
}

TEST(OptionTable, WorksOverTheProgramsHeapBlock) {
  pc::Heap heap(5000);
  pc::HeapBlock block;
  ASSERT_TRUE(pc::HeapBlock::tryAllocate(heap, tui::OptionTable::kBytes, block));
  EXPECT_EQ(heap.usedBytes(), 1260u);
  tui::OptionTable table(std::span(block.data(), block.size()));
  ASSERT_TRUE(table.usable());
  table.setLine(3, "[ ] Drei");
  EXPECT_EQ(table.line(3), "[ ] Drei");
}

TEST(OptionTable, ASmallBufferIsNotUsed) {
  std::array<std::uint8_t, 100> small{};
  tui::OptionTable table(small);
  EXPECT_FALSE(table.usable());
  table.setLine(1, "[ ] Eins");
  // Byte 0 exists in this buffer, yet a table with fewer than 1260 bytes refuses the write.
  table.setGroupSize(1, 3);
  EXPECT_EQ(table.groupSize(1), 0);
  EXPECT_EQ(table.line(1), "");
  for (std::uint8_t b : small) EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace dialogs_test
