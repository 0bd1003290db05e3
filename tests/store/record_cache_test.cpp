// The record cache in extended memory: when it is used, where each record lies in the block,
// that reads then never touch the disk, write-through, the capacity of new records and the
// message that gives it up, and a failed move that gives it up before a stale record is shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pc/machine.h"
#include "store/data_set.h"
#include "store/data_set_files.h"
#include "store/record_cache.h"
#include "tests/store/store_fixture.h"
#include "tests/support/headless_machine.h"
#include "bench/read_calls.h"
#include "tui/crt.h"
#include "tui/screen.h"

namespace {

using store_test::numberedFilms;

// A data set NAME opened as SPULWERK opens it, with the cache filled from an XMS driver with
// the given free KB. keys are what the message boxes read.
struct CacheRig {
  CacheRig(std::uint32_t xmsKb, const std::string& keys = "", const std::string& faults = "") {
    pc::MachineSettings s;
    s.display = pc::DisplayKind::Headless;
    s.statePath = "pc-state";
    s.xmsFreeKb = xmsKb;
    s.keyScript = keys;
    s.screenLogPath = "screen.log";
    s.faults = faults;
    machine = std::make_unique<pc::Machine>(s, std::vector<pc::Text>{});
    machine->setProcessEnd([](int code) { throw testing_support::ProgramEnded{code}; });
    crt = std::make_unique<tui::Crt>(*machine);
    screen = std::make_unique<tui::Screen>(*machine, *crt);
    screen->initScreen();
    cache = std::make_unique<store::RecordCache>(*machine);
    cache->setScreen(screen.get());
    cache->detectXms(*crt);
    ds = std::make_unique<store::DataSet>(*machine);
    ds->foundMode = &foundMode;
    ds->found = &found;
    ds->cache = cache.get();
    ds->controlIndex = machine->allocate(2 * store::kMaxEntries);
  }

  void open(const std::string& name) {
    ds->files = store::plainDataSetNames(name);
    ASSERT_TRUE(store::openDataFile(*ds));
    ASSERT_TRUE(store::openControlFile(*ds));
    ds->recordCount = static_cast<std::uint16_t>(store::controlFileEntryCount(*ds));
    ds->currentPosition = 1;
    store::readControlIndex(*ds);
    cache->fillRecordCache(ds->dataFile);
  }

  // The 967 record bytes that slot `slot` holds, straight from the driver.
  std::string slotBytes(std::uint32_t slot) {
    std::vector<std::uint8_t> buffer(store::kCacheTransferLength);
    pc::XmsMove move{store::kCacheTransferLength, cache->cacheHandle(),
                     slot * store::kCacheSlotSize, 0, 0};
    pc::XmsRegisters r;
    r.ax = 0x0B00;
    machine->xms.call(r, &move, buffer);
    EXPECT_EQ(r.ax, 1);
    return std::string(buffer.begin(), buffer.begin() + store::kRecordSize);
  }

  std::unique_ptr<pc::Machine> machine;
  std::unique_ptr<tui::Crt> crt;
  std::unique_ptr<tui::Screen> screen;
  std::unique_ptr<store::RecordCache> cache;
  std::unique_ptr<store::DataSet> ds;
  bool foundMode = false;
  store::FoundList found;
};

class RecordCacheTest : public ::testing::Test {
 protected:
  // A data file of `records` records (the placeholder included), all listed in order.
  void writeDataSet(int records) {
    std::vector<std::uint16_t> words{static_cast<std::uint16_t>(records - 1)};
    for (int i = 1; i < records; ++i) words.push_back(static_cast<std::uint16_t>(i));
    store_test::writeDataSet(box, "FILME", numberedFilms(records - 1), words);
  }
  std::string screenLog() const { return box.readFile("screen.log"); }

  e2e::Sandbox box;
  store_test::WorkingDirectory cwd{box.dir()};
};

using bench::readCalls;
using bench::readsOf;

TEST_F(RecordCacheTest, TheCacheIsUsedOnlyWithMoreThanTwentyKbToSpare) {
  struct Case {
    int records;
    bool used;
  };
  for (const Case c : {Case{900, true}, Case{920, true}, Case{980, false}}) {
    writeDataSet(c.records);
    CacheRig rig(1000);
    rig.open("FILME");
    EXPECT_EQ(rig.cache->cacheInUse(), c.used) << c.records;
    EXPECT_EQ(rig.cache->cacheCapacity(), c.used ? 1000u : 0u) << c.records;
    // All free memory is the block, or nothing is taken at all.
    EXPECT_EQ(rig.machine->xms.freeKb(), c.used ? 0u : 1000u) << c.records;
  }
}

TEST_F(RecordCacheTest, RecordPLiesAtOffsetPMinusOneTimes970) {
  writeDataSet(40);
  CacheRig rig(1000);
  rig.open("FILME");
  ASSERT_TRUE(rig.cache->cacheInUse());
  const std::string data = box.readFile("FILME.DAT");
  for (const std::uint32_t p : {1u, 2u, 17u, 39u})
    EXPECT_EQ(rig.slotBytes(p - 1), data.substr(p * store::kRecordSize, store::kRecordSize)) << p;
}

TEST_F(RecordCacheTest, WithTheCacheInUseReadingRecordsTouchesNoDisk) {
  writeDataSet(200);
  CacheRig rig(1000);
  rig.open("FILME");
  ASSERT_TRUE(rig.cache->cacheInUse());
  if (readCalls() < 0) GTEST_SKIP() << "no /proc/self/io";
  const std::string data = box.readFile("FILME.DAT");
  auto readAll = [&] {
    for (std::uint16_t i = 1; i <= rig.ds->recordCount; ++i) {
      rig.ds->readRecordAt(i);
      ASSERT_EQ(store_test::recordBytes(rig.ds->current),
                data.substr(i * store::kRecordSize, store::kRecordSize)) << i;
    }
  };
  EXPECT_EQ(readsOf(readAll), 0);
  // The count is real: the same reads from disk cost one read call each.
  rig.ds->cache = nullptr;
  EXPECT_GE(readsOf(readAll), 199);
}

TEST_F(RecordCacheTest, AChangedRecordGoesToTheDataFileAndThenToItsSlot) {
  writeDataSet(10);
  CacheRig rig(1000);
  rig.open("FILME");
  rig.ds->current = store_test::filmTitled("Geändert");
  rig.ds->writeRecordAt(4);
  const std::string written = store_test::recordBytes(rig.ds->current);
  EXPECT_EQ(box.readFile("FILME.DAT").substr(4 * store::kRecordSize, store::kRecordSize), written);
  EXPECT_EQ(rig.slotBytes(3), written);
  rig.ds->current = store_test::filmTitled("anderes");
  rig.ds->readRecordAt(4);
  EXPECT_EQ(store_test::recordBytes(rig.ds->current), written);
}

// 79 records and 100 KB: capacity 100, so appends reach physical number 100 in the cache and
// the 101st gives it up; the key script holds one key, so a second message would end the run.
TEST_F(RecordCacheTest, AppendingPastTheCapacityGivesTheCacheUpWithOneMessage) {
  writeDataSet(79);
  CacheRig rig(100, "<snap gaveup> x");
  rig.open("FILME");
  ASSERT_TRUE(rig.cache->cacheInUse());
  const auto form = store_test::formOf(store_test::filmTitled("Neu"));
  std::uint16_t position = 1;
  for (int q = 79; q <= 100; ++q) {
    ASSERT_TRUE(rig.ds->appendRecord(form, position, rig.ds->recordCount));
    ASSERT_TRUE(rig.cache->cacheInUse()) << q;
  }
  EXPECT_EQ(rig.slotBytes(99), store_test::recordBytes(rig.ds->current));
  ASSERT_TRUE(rig.ds->appendRecord(form, position, rig.ds->recordCount));  // q = 101
  EXPECT_FALSE(rig.cache->cacheInUse());
  EXPECT_EQ(rig.machine->xms.handlesInUse(), 0);
  ASSERT_TRUE(rig.ds->appendRecord(form, position, rig.ds->recordCount));  // no second message
  rig.ds->readRecordAt(rig.ds->recordCount);
  EXPECT_EQ(rig.ds->current.field(store::kTitle), "Neu");

  const auto screens = e2e::parseScreenLog(screenLog());
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(screens[0].rowContains(
      13, "Zu viele Daten/zu wenig Speicher - Abwicklung jetzt über Festplatte"))
      << screens[0].dump();
  EXPECT_TRUE(screens[0].rowContains(12, " Information "));
}

TEST_F(RecordCacheTest, InsertingTakesOnlyNumbersBelowTheCapacity) {
  writeDataSet(100);  // the next physical number is 100, the capacity 121
  CacheRig rig(121, "x");
  rig.open("FILME");
  ASSERT_EQ(rig.cache->cacheCapacity(), 121u);
  const auto form = store_test::formOf(store_test::filmTitled("Neu"));
  std::uint16_t position = 1;
  for (int q = 100; q < 121; ++q)
    ASSERT_TRUE(rig.ds->insertRecord(form, position, rig.ds->recordCount));
  EXPECT_TRUE(rig.cache->cacheInUse());
  ASSERT_TRUE(rig.ds->insertRecord(form, position, rig.ds->recordCount));  // q = 121
  EXPECT_FALSE(rig.cache->cacheInUse());
}

TEST_F(RecordCacheTest, AFailedMoveGivesTheCacheUpAndTheRecordComesFromTheDisk) {
  writeDataSet(10);
  // The fill makes 9 moves; the first read is the 10th.
  CacheRig rig(1000, "<snap failed> x", "xmsmove:*#10=169");
  rig.open("FILME");
  ASSERT_TRUE(rig.cache->cacheInUse());
  rig.ds->readRecordAt(3);
  EXPECT_FALSE(rig.cache->cacheInUse());
  EXPECT_EQ(rig.ds->current.field(store::kTitle), "Film 3");
  EXPECT_EQ(rig.machine->xms.handlesInUse(), 0);
  const auto screens = e2e::parseScreenLog(screenLog());
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(screens[0].rowContains(
      13, "Fehler im Erweiterungsspeicher - Abwicklung jetzt über Festplatte"))
      << screens[0].dump();
}

TEST_F(RecordCacheTest, AFailedMoveWhileFillingLeavesNoCache) {
  writeDataSet(10);
  CacheRig rig(1000, "x", "xmsmove:*#5=169");
  rig.open("FILME");
  EXPECT_FALSE(rig.cache->cacheInUse());
  EXPECT_EQ(rig.machine->xms.freeKb(), 1000u);
  rig.ds->readRecordAt(7);
  EXPECT_EQ(rig.ds->current.field(store::kTitle), "Film 7");
}

TEST_F(RecordCacheTest, ReleasingGivesTheMemoryBackWithoutAMessage) {
  writeDataSet(10);
  CacheRig rig(1000);  // no keys: a message would end the run
  rig.open("FILME");
  ASSERT_TRUE(rig.cache->cacheInUse());
  rig.cache->releaseRecordCache();
  EXPECT_FALSE(rig.cache->cacheInUse());
  EXPECT_EQ(rig.cache->cacheHandle(), 0);
  EXPECT_EQ(rig.machine->xms.freeKb(), 1000u);
  // Opening again takes the memory anew.
  rig.cache->fillRecordCache(rig.ds->dataFile);
  EXPECT_TRUE(rig.cache->cacheInUse());
  EXPECT_EQ(rig.machine->xms.handlesInUse(), 1);
}

}  // namespace
