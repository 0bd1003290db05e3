/*
 * Turns records into sort keys and hands the keys back by physical record number. build sizes the
 * per-record tables, marks the records that the order names, reads the data in batches and passes
 * each marked record to keyRecord, which stores a text key, a number key or both. Text keys lie
 * end to end in heap blocks, and where_ gives the place of each one. A new build drops the former
 * keys first, and the views that text() returns point into the blocks, so they must not be used
 * after release() or another build.
 */
#include "browse/sort_keys.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "browse/number_text.h"
#include "store/film_record.h"
#include "tui/screen.h"

namespace browse {

namespace {

constexpr std::uint32_t kBlockBytes = 65536;
constexpr std::size_t kKeyCapacity = 40;
// All bits set, so that filling where_ with 0xFF bytes marks every record as having no key.
constexpr std::uint32_t kNoKey = 0xFFFFFFFF;
constexpr std::uint32_t kMaxRecords = 65536;  // physical numbers are 16-bit words
constexpr std::uint32_t kRecordsPerRead = 64;

// Numeric cassette names get leading zeros so that comparing them as text gives their numeric
// order: "7" becomes "0007" and sorts before "0012". Names that textToWord turns into 0 stay
// unpadded.
std::string cassetteText(std::string_view cassette) {
  std::string key(cassette);
  if (tui::Screen::textToWord(cassette) != 0 && key.size() < 4) key.insert(0, 4 - key.size(), '0');
  return tui::Screen::upperCaseGerman(key);
}

int textFieldOf(int item) {
  switch (item) {
    case 1: return store::kTitle;
    case 2: return store::kOriginalTitle;
    case 3: return store::kGenre;
    case 4: return store::kCountryYear;
    case 6: return store::kDirector;
    case 7: return store::kSource;
    default: return store::kCassette;
  }
}

std::uint32_t readWord32(const pc::HeapBlock& block, std::uint32_t index) {
  std::uint32_t v = 0;
  std::memcpy(&v, block.data() + 4 * static_cast<std::size_t>(index), 4);
  return v;
}

void writeWord32(pc::HeapBlock& block, std::uint32_t index, std::uint32_t v) {
  std::memcpy(block.data() + 4 * static_cast<std::size_t>(index), &v, 4);
}

}  // namespace

SortKeyKind sortKeyKindOf(int item) {
  if (item == 5 || item == 8 || item == 9) return SortKeyKind::Number;
  if (item == 10) return SortKeyKind::CassetteText;
  return SortKeyKind::Text;
}

void SortKeys::release() {
  where_.release();
  blocks_.clear();
  used_ = 0;
  unkeyed_ = 0;
  numbers_.release();
  records_ = 0;
}

std::string_view SortKeys::text(std::uint16_t p) const {
  if (p >= records_) return {};
  // The upper 16 bits select the block, the lower 16 the offset in it: 0x00020010 is block 2, byte
  // 16, where the length byte stands before the characters.
  const std::uint32_t at = readWord32(where_, p);
  if (at == kNoKey) return {};
  const std::uint8_t* key = blocks_[at >> 16].data() + (at & 0xFFFF);
  return {reinterpret_cast<const char*>(key + 1), key[0]};
}

std::uint16_t SortKeys::number(std::uint16_t p) const {
  return p < records_ ? numbers_.word(p) : 0;
}

bool SortKeys::storeText(std::uint16_t p, std::string_view key) {
  key = key.substr(0, kKeyCapacity);
  const std::uint32_t size = 1 + static_cast<std::uint32_t>(key.size());
  // A key never spans two blocks; what is left at the end of a full block stays unused. A new
  // block has room for at least one key of full length because unkeyed_ still counts this record:
  // with 100 records to go it gets 41 * 100 = 4100 bytes, and from 1599 on the limit of 65536
  // applies.
  if (blocks_.empty() || used_ + size > blocks_.back().size()) {
    // No bigger than the keys still to come can need.
    const std::uint32_t bytes = std::min<std::uint32_t>(kBlockBytes, (kKeyCapacity + 1) * unkeyed_);
    pc::HeapBlock block;
    if (!pc::HeapBlock::tryAllocate(heap_, bytes, block)) return false;
    blocks_.push_back(std::move(block));
    used_ = 0;
  }
  std::uint8_t* out = blocks_.back().data() + used_;
  out[0] = static_cast<std::uint8_t>(key.size());
  std::memcpy(out + 1, key.data(), key.size());
  // used_ is still the start of this key, so the position has to be written before used_ moves on.
  // It is below 65536 here and fits the lower half.
  writeWord32(where_, p, static_cast<std::uint32_t>(blocks_.size() - 1) << 16 | used_);
  used_ += size;
  --unkeyed_;
  return true;
}

void SortKeys::storeNumber(std::uint16_t p, std::uint16_t key) { numbers_.setWord(p, key); }

// Only the text keys can run out of heap, as they take blocks during the pass; the number table
// already has its full size. So the number cases leave ok as it was.
void SortKeys::keyRecord(int item, std::uint16_t p, const store::FilmRecord& r, bool& ok) {
  switch (sortKeyKindOf(item)) {
    case SortKeyKind::Text:
      ok = storeText(p, tui::Screen::upperCaseGerman(r.field(textFieldOf(item))));
      break;
    case SortKeyKind::CassetteText:
      ok = storeText(p, cassetteText(r.field(store::kCassette)));
      storeNumber(p, tui::Screen::textToWord(r.field(store::kFreeMinutes)));
      break;
    case SortKeyKind::Number:
      if (item == 5)
        storeNumber(p, sortYear(r.field(store::kCountryYear)));
      else
        storeNumber(p, tui::Screen::textToWord(r.field(item == 8 ? store::kLengthMinutes : store::kAgeRating)));
      break;
  }
}

bool SortKeys::build(store::DataSet& dataSet, int item, const pc::HeapBlock& order,
                     std::uint16_t count) {
  release();
  // Physical numbers index the tables directly, so slot 0 exists although the pass starts at
  // record 1.
  records_ = std::min(dataSet.dataRecordCount(), kMaxRecords);
  const SortKeyKind kind = sortKeyKindOf(item);
  const bool texts = kind != SortKeyKind::Number;
  const bool numbers = kind != SortKeyKind::Text;
  if ((texts && !pc::HeapBlock::tryAllocate(heap_, 4 * records_, where_)) ||
      (numbers && !pc::HeapBlock::tryAllocate(heap_, 2 * records_, numbers_))) {
    release();
    return false;
  }
  if (texts) std::memset(where_.data(), 0xFF, where_.size());

  // A record named twice in the order counts once, which keeps unkeyed_ equal to the number of
  // text keys still to be stored.
  std::vector<bool> listed(records_, false);
  for (std::uint16_t i = 1; i <= count; ++i) {
    const std::uint16_t p = order.word(i - 1u);
    if (p < records_ && !listed[p]) {
      listed[p] = true;
      ++unkeyed_;
    }
  }

  pc::RecordFile& file = dataSet.dataFile;
  pc::Machine& machine = dataSet.machine();
  if (const int error = file.seekRecord(1)) machine.runError(error);
  std::vector<std::uint8_t> buffer(kRecordsPerRead * store::kRecordSize);
  store::FilmRecord record;
  bool ok = true;
  for (std::uint32_t p = 1; p < records_ && ok;) {
    // The last batch may be shorter: with records_ = 150 the reads cover records 1 to 64, 65 to
    // 128 and 129 to 149. One seek is enough, since the reads follow one another.
    const std::uint32_t wanted = std::min(kRecordsPerRead, records_ - p);
    std::size_t got = 0;
    if (const int error = file.file().read(buffer.data(), wanted * store::kRecordSize, got))
      machine.runError(error);
    if (got < wanted * store::kRecordSize) machine.runError(100);  // read past the end
    // p advances here, also past unlisted records, which is why the outer loop has no step of its
    // own.
    for (std::uint32_t k = 0; k < wanted && ok; ++k, ++p) {
      if (!listed[p]) continue;
      std::memcpy(record.bytes.data(), buffer.data() + k * store::kRecordSize, store::kRecordSize);
      keyRecord(item, static_cast<std::uint16_t>(p), record, ok);
    }
  }
  if (!ok) release();
  return ok;
}

}  // namespace browse
