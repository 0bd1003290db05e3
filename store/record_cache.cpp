/*
 * Keeps a copy of the data file's records in an XMS block, so that they can be read without the
 * disk. detectXms has to find a driver before fillRecordCache does anything; the latter allocates
 * the block and has loadSlots copy the records in. Every transfer goes through moveSlot. When one
 * fails or a new record does not fit, giveUpWith frees the block and tells the user, and work goes
 * on from the data file alone.
 */
#include "store/record_cache.h"

#include <algorithm>
#include <array>
#include <vector>

#include "pc/cp437.h"
#include "tui/boxes.h"
#include "tui/crt.h"
#include "tui/help_pages.h"
#include "tui/screen.h"

namespace store {

using namespace pc::literals;
using namespace tui::colour;

namespace {

constexpr std::uint32_t kMinimumSpareKb = 20;
constexpr std::string_view kMoveFailedText =
    "Fehler im Erweiterungsspeicher - Abwicklung jetzt über Festplatte"_cp;
// Records read from the data file at a time while the cache is filled: the disk is read in
// large pieces, the cache filled one slot at a time.
constexpr std::uint32_t kRecordsPerRead = 64;

// The low byte holds two BCD digits: 0x0251 gives 2 * 100 + 5 * 10 + 1 = 251.
std::uint16_t decimalVersion(std::uint16_t bcd) {
  const int major = bcd >> 8;
  const int tens = (bcd >> 4) & 0x0F;
  const int units = bcd & 0x0F;
  return static_cast<std::uint16_t>(major * 100 + tens * 10 + units);
}

}  // namespace

void RecordCache::detectXms(tui::Crt& crt) {
  xms_ = XmsState{};
  cacheHandle_ = 0;
  cacheInUse_ = false;
  pc::XmsDriver& driver = machine_.xms;
  if (driver.multiplexInstallCheck() != pc::xms::kInstalled) return;
  if (!driver.multiplexDriverEntry()) return;
  pc::XmsRegisters r;
  r.ax = 0x0000;
  driver.call(r);
  xms_.xmsVersion = decimalVersion(r.ax);
  xms_.xmsRevision = decimalVersion(r.bx);
  // A driver below 2.00 halts the program instead of leaving it to run without a cache.
  if (xms_.xmsVersion < 200) {
    crt.clrScr();
    crt.writeLine("version: "_cp + tui::Screen::wordToText(xms_.xmsVersion));
    machine_.halt(0);
  }
  xms_.xmsPresent = true;
}

// With no block held this only resets the fields, so calling it again does no harm; clearing the
// handle keeps it from being freed twice.
void RecordCache::freeBlock() {
  if (cacheHandle_ != 0) {
    pc::XmsRegisters r;
    r.ax = 0x0A00;
    r.dx = cacheHandle_;
    machine_.xms.call(r);
  }
  cacheInUse_ = false;
  cacheHandle_ = 0;
  cacheCapacity_ = 0;
}

// Record 0 has no slot, so p must be at least 1: p = 1 lies at offset 0, p = 3 at 2 *
// kCacheSlotSize. The buffer must have room for kCacheTransferLength bytes, one more than a
// record.
bool RecordCache::moveSlot(std::uint32_t p, std::uint8_t* buffer, bool toCache) {
  pc::XmsMove move;
  move.length = kCacheTransferLength;
  const std::uint32_t slotOffset = (p - 1) * kCacheSlotSize;
  if (toCache) {
    move.destinationHandle = cacheHandle_;
    move.destinationOffset = slotOffset;
  } else {
    move.sourceHandle = cacheHandle_;
    move.sourceOffset = slotOffset;
  }
  pc::XmsRegisters r;
  r.ax = 0x0B00;
  machine_.xms.call(r, &move, {buffer, kCacheTransferLength});
  return r.ax == 1;
}

// Returns how many records reached the cache; a failed move ends the loop early, and the callers
// notice it by comparing the count. Read errors go to runError instead.
std::uint32_t RecordCache::loadSlots(pc::RecordFile& dataFile) {
  std::uint32_t records = 0;
  if (const int error = dataFile.recordCount(records)) machine_.runError(error);
  // One spare byte behind the last record: every move takes 968 bytes.
  std::vector<std::uint8_t> chunk(kRecordsPerRead * kRecordSize + 1, 0);
  std::uint32_t moved = 0;
  if (records < 2) return 0;
  if (const int error = dataFile.seekRecord(1)) machine_.runError(error);
  // The inner loop advances p: with 130 records, the reads take 64, 64 and 1 records, numbers 1 to
  // 129.
  for (std::uint32_t p = 1; p < records;) {
    const std::uint32_t count = std::min(kRecordsPerRead, records - p);
    const std::size_t bytes = std::size_t(count) * kRecordSize;
    std::size_t got = 0;
    int error = dataFile.file().read(chunk.data(), bytes, got);
    if (error == pc::dos::kOk && got != bytes) error = pc::dos::kDiskReadError;
    if (error != pc::dos::kOk) machine_.runError(error);
    // The last record of a piece sends this byte along; without clearing it, a shorter last piece
    // would send a leftover of the read before.
    chunk[bytes] = 0;
    for (std::uint32_t i = 0; i < count; ++i, ++p) {
      if (!moveSlot(p, chunk.data() + std::size_t(i) * kRecordSize, true)) return moved;
      ++moved;
    }
  }
  return moved;
}

void RecordCache::fillRecordCache(pc::RecordFile& dataFile) {
  if (!xms_.xmsPresent) return;
  // The old block goes first, so that its memory counts as free in the query below.
  if (cacheInUse_) freeBlock();
  std::uint32_t n = 0;
  if (const int error = dataFile.recordCount(n)) machine_.runError(error);
  cacheInUse_ = false;
  cacheHandle_ = 0;
  cacheCapacity_ = 0;

  pc::XmsRegisters query;
  query.ax = 0x0800;
  machine_.xms.call(query);
  const std::uint32_t total = query.dx;
  // The free memory is in KB and each record is counted as one: 100 records need at least 121 KB.
  if (total <= n + kMinimumSpareKb) return;
  cacheCapacity_ = total;
  pc::XmsRegisters allocate;
  allocate.ax = 0x0900;
  allocate.dx = static_cast<std::uint16_t>(total);
  machine_.xms.call(allocate);
  if (allocate.ax != 1) {
    cacheCapacity_ = 0;
    return;
  }
  cacheHandle_ = allocate.dx;
  // Set before loading, because giveUpWith does nothing while the cache is not in use and a failed
  // load would then keep the block.
  cacheInUse_ = true;

  const int busy = tui::showBusy(*screen_, " Information "_cp,
                                 "Lese Daten in Erweiterungsspeicher - Bitte Warten"_cp, Black,
                                 LightGrey, Black, 2);
  const std::uint32_t moved = loadSlots(dataFile);
  screen_->closeWindow(busy);
  // Record 0 is not moved, so n - 1 is the full count; testing n >= 1 keeps that from wrapping.
  if (n >= 1 && moved != n - 1) giveUpWith(kMoveFailedText, tui::help::kCacheGivenUp);
}

// Loads into the block already held, without allocating again, so cacheCapacity_ stays as it was.
void RecordCache::refillAfterDefragmentation(pc::RecordFile& dataFile, std::uint32_t expected) {
  if (!cacheInUse_) return;
  const int busy = tui::showBusy(
      *screen_, " Information "_cp,
      "Lese Daten von Festplatte in Erweiterungsspeicher - Bitte Warten"_cp, Black, LightGrey,
      Black, 2);
  const std::uint32_t moved = loadSlots(dataFile);
  screen_->closeWindow(busy);
  if (moved != expected)
    giveUpWith("Zu viele Daten/zu wenig Speicher - Abwicklung jetzt über Festplatte"_cp,
               tui::help::kDefragCacheGivenUp);
}

// On false the record is untouched and the cache already given up, so the caller has to read from
// the data file.
bool RecordCache::readCacheSlot(std::uint32_t p, FilmRecord& record) {
  std::array<std::uint8_t, kCacheTransferLength> buffer{};
  if (!moveSlot(p, buffer.data(), false)) {
    giveUpWith(kMoveFailedText, tui::help::kCacheGivenUp);
    return false;
  }
  std::copy_n(buffer.begin(), kRecordSize, record.bytes.begin());
  return true;
}

void RecordCache::writeCacheSlot(std::uint32_t p, const FilmRecord& record) {
  std::array<std::uint8_t, kCacheTransferLength> buffer{};
  std::copy(record.bytes.begin(), record.bytes.end(), buffer.begin());
  if (!moveSlot(p, buffer.data(), true)) giveUpWith(kMoveFailedText, tui::help::kCacheGivenUp);
}

void RecordCache::storeNewRecord(std::uint32_t q, const FilmRecord& record, bool appended) {
  if (!cacheInUse_) return;
  // With a capacity of 500, an appended record 500 still fits, while otherwise 499 is the last.
  const bool fits = appended ? q <= cacheCapacity_ : q < cacheCapacity_;
  if (fits)
    writeCacheSlot(q, record);
  else
    giveUpRecordCache();
}

void RecordCache::giveUpRecordCache() {
  giveUpWith("Zu viele Daten/zu wenig Speicher - Abwicklung jetzt über Festplatte"_cp,
             tui::help::kCacheGivenUp);
}

void RecordCache::giveUpWith(std::string_view text, std::uint8_t helpPage) {
  // Keeps the message from appearing again once the cache has been given up.
  if (!cacheInUse_) return;
  // Freed before the message waits for its key: nothing reads a slot from here on.
  freeBlock();
  tui::showMessage(*screen_, " Information "_cp, text, Black, LightGrey, Black, 2, helpPage);
}

void RecordCache::releaseRecordCache() { freeBlock(); }

}  // namespace store
