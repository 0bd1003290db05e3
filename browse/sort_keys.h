// The keys of a sort, built in one sequential pass over NAME.DAT and looked up by physical
// record number, so that the sort itself moves 16-bit record numbers only.
//
// Text keys are kept for every record the display order names, however many there are: they
// fill blocks of at most 64 KB taken from the heap as the pass goes, each key as long as its
// text (a length byte and at most 40 characters), so that 10000 titles of average length take
// about a third of what 41-byte slots would. Deleted records, which no sort looks at, get none.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pc/heap.h"
#include "store/data_set.h"

namespace browse {

// What the sort by a menu item (1..10) keys each record by.
enum class SortKeyKind { Text, Number, CassetteText };
SortKeyKind sortKeyKindOf(int item);

class SortKeys {
 public:
  explicit SortKeys(pc::Heap& heap) : heap_(heap) {}

  // Reads every record of NAME.DAT once and keys those whose physical number occurs in order
  // (entries 1..count). Item 10 also builds the free-time number keys. False when the heap
  // cannot hold the keys; what was allocated is released again. Read errors end the program.
  bool build(store::DataSet& dataSet, int item, const pc::HeapBlock& order, std::uint16_t count);
  void release();

  std::string_view text(std::uint16_t p) const;
  std::uint16_t number(std::uint16_t p) const;

 private:
  bool storeText(std::uint16_t p, std::string_view key);
  void storeNumber(std::uint16_t p, std::uint16_t key);
  void keyRecord(int item, std::uint16_t p, const store::FilmRecord& record, bool& ok);

  pc::Heap& heap_;
  std::uint32_t records_ = 0;
  pc::HeapBlock where_;    // per physical number: block << 16 | offset of its text key
  std::vector<pc::HeapBlock> blocks_;
  std::uint32_t used_ = 0;     // bytes used in the last block
  std::uint32_t unkeyed_ = 0;  // records of the order still without a text key
  pc::HeapBlock numbers_;  // 16-bit keys per physical number
};

}  // namespace browse
