/*
 * Takes a data set through creating, reading, inserting, appending, deleting and rewriting, and
 * checks the bytes left on disk. The data file holds 967-byte records by physical number; the
 * control file holds a header word and then one physical number per position. A read therefore
 * goes from position to control entry to physical record, and in found mode a list of positions
 * comes in front of that. The editing methods take the position and the record count as variables
 * and update both, so the tests check them together with the files.
 */
#include "store/data_set.h"

#include <gtest/gtest.h>

#include "store/data_set_files.h"
#include "tests/store/store_fixture.h"
#include "tests/support/headless_machine.h"

namespace {

using store_test::Bytes;
using store_test::filmTitled;
using store_test::numberedFilms;
using store_test::wordBytes;
using store_test::wordsOf;
using Words = std::vector<std::uint16_t>;

class DataSetTest : public ::testing::Test {
 protected:
  e2e::Sandbox box;
  // Initialised from box, so it has to stay declared after it.
  store_test::WorkingDirectory cwd{box.dir()};

  // Index 0 of the result is the header word, so the word at index i is the entry of position i.
  Words controlWords() const { return wordsOf(box.readFile("FILME.STR")); }
  std::size_t dataSize() const { return box.readFile("FILME.DAT").size(); }
};

TEST_F(DataSetTest, NewDataSetIsTheFirstFilmTwiceAndControlWordsOneOne) {
  auto machine = store_test::makeMachine();
  store::DataSet ds(*machine);
  ds.files = store::plainDataSetNames("FILME");
  // The data set is built by hand here, not through openDataSet, so the test provides the control
  // index itself before the files are created.
  ds.controlIndex = machine->allocate(20000);
  ds.current = filmTitled("Metropolis");
  store::createDataSetFiles(ds);

  const Bytes data = box.readFile("FILME.DAT");
  // Two records of 967 bytes: physical record 0 and the first film as physical record 1. No
  // control entry refers to record 0, so the first entry is 1.
  ASSERT_EQ(data.size(), 1934u);
  EXPECT_EQ(data.substr(0, 967), store_test::recordBytes(ds.current));
  EXPECT_EQ(data.substr(967), store_test::recordBytes(ds.current));
  EXPECT_EQ(box.readFile("FILME.STR"), wordBytes({1, 1}));
  EXPECT_EQ(ds.recordCount, 1);
  EXPECT_EQ(ds.currentPosition, 1);
  EXPECT_EQ(ds.physicalNumber(1), 1);
  EXPECT_TRUE(ds.dataFile.isOpen());
  EXPECT_TRUE(ds.controlFile.isOpen());
  EXPECT_FALSE(box.exists("FILME.$DA"));
  EXPECT_FALSE(box.exists("FILME.$ST"));
}

TEST_F(DataSetTest, AppendingTwoFilmsToANewDataSetGivesPhysicalTwoAndThree) {
  {
    auto machine = store_test::makeMachine();
    store::DataSet ds(*machine);
    ds.files = store::plainDataSetNames("FILME");
    ds.controlIndex = machine->allocate(20000);
    ds.current = filmTitled("Erster");
    store::createDataSetFiles(ds);
    // The files are closed and the first data set is gone before the same files are opened again
    // below.
    ds.closeFiles();
  }
  auto open = store_test::openDataSet("FILME");
  store::DataSet& ds = *open->dataSet;
  auto form = store_test::formOf(filmTitled("Zweiter"));
  // New records go to the end of the data file. It holds records 0 and 1 here, so the first append
  // becomes physical 2 and the next one physical 3.
  ASSERT_TRUE(ds.appendRecord(form, ds.currentPosition, ds.recordCount));
  EXPECT_EQ(ds.recordCount, 2);
  EXPECT_EQ(ds.currentPosition, 2);
  form = store_test::formOf(filmTitled("Dritter"));
  ASSERT_TRUE(ds.appendRecord(form, ds.currentPosition, ds.recordCount));
  EXPECT_EQ(ds.recordCount, 3);
  EXPECT_EQ(ds.currentPosition, 3);

  // The header word still reads 1 although three entries follow: appending leaves it alone, and
  // the number of entries comes from the file's length, not from the header.
  EXPECT_EQ(controlWords(), (Words{1, 1, 2, 3}));
  EXPECT_EQ(dataSize(), 4u * 967u);
  ds.readRecordAt(2);
  EXPECT_EQ(ds.current.field(store::kTitle), "Zweiter");
  ds.readRecordAt(3);
  EXPECT_EQ(ds.current.field(store::kTitle), "Dritter");
  EXPECT_EQ(box.readFile("FILME.DAT").substr(3 * 967), store_test::recordBytes(ds.current));
  EXPECT_FALSE(box.exists("FILME.$ST"));
}

TEST_F(DataSetTest, InsertingAtPositionOneShowsTheNewRecordThereAndKeepsTheHeader) {
  // The header 9 deliberately differs from the count of 3, so a header overwritten with the count
  // would show up.
  store_test::writeDataSet(box, "FILME", numberedFilms(3), {9, 1, 2, 3});
  auto open = store_test::openDataSet("FILME");
  store::DataSet& ds = *open->dataSet;
  auto form = store_test::formOf(filmTitled("Neu"));
  std::uint16_t position = 1;
  ASSERT_TRUE(ds.insertRecord(form, position, ds.recordCount));
  EXPECT_EQ(position, 1);
  EXPECT_EQ(ds.recordCount, 4);
  // The data file held records 0 to 3, so the new film is physical 4. Only its control entry goes
  // to position 1; the entries 1, 2, 3 move back by one and their records stay where they are.
  EXPECT_EQ(controlWords(), (Words{9, 4, 1, 2, 3}));
  ds.readRecordAt(1);
  EXPECT_EQ(ds.current.field(store::kTitle), "Neu");
  ds.readRecordAt(2);
  EXPECT_EQ(ds.current.field(store::kTitle), "Film 1");
  EXPECT_EQ(dataSize(), 5u * 967u);
}

TEST_F(DataSetTest, InsertingInTheMiddleAndBehindTheLast) {
  store_test::writeDataSet(box, "FILME", numberedFilms(3), {3, 3, 1, 2});
  auto open = store_test::openDataSet("FILME");
  store::DataSet& ds = *open->dataSet;
  auto form = store_test::formOf(filmTitled("Mitte"));
  std::uint16_t position = 2;
  ASSERT_TRUE(ds.insertRecord(form, position, ds.recordCount));
  EXPECT_EQ(controlWords(), (Words{3, 3, 4, 1, 2}));
  // One past the count of 4 is a valid place to insert and puts the entry behind the last one.
  position = 5;
  ASSERT_TRUE(ds.insertRecord(form, position, ds.recordCount));
  EXPECT_EQ(controlWords(), (Words{3, 3, 4, 1, 2, 5}));
  EXPECT_EQ(position, 5);
  EXPECT_EQ(ds.recordCount, 5);
}

// The control words expected after one deletion from the entries 1, 2, 3, header included. The
// position stays and then shows the following record, except when the last one was deleted: 3
// becomes 2.
struct DeleteCase {
  std::uint16_t position;
  Words after;
  std::uint16_t positionAfter;
};

class DeleteTest : public DataSetTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, RemovesTheEntryAndLeavesTheDataFileAlone) {
  const DeleteCase& c = GetParam();
  store_test::writeDataSet(box, "FILME", numberedFilms(3), {7, 1, 2, 3});
  const Bytes dataBefore = box.readFile("FILME.DAT");
  auto open = store_test::openDataSet("FILME");
  store::DataSet& ds = *open->dataSet;
  std::uint16_t position = c.position;
  ASSERT_TRUE(ds.deleteRecord(position, ds.recordCount));
  EXPECT_EQ(position, c.positionAfter);
  EXPECT_EQ(ds.recordCount, 2);
  EXPECT_EQ(controlWords(), c.after);
  EXPECT_EQ(box.readFile("FILME.DAT"), dataBefore);
  // The index in memory has to agree with the file; the header at index 0 makes both count from 1.
  for (std::uint16_t i = 1; i <= ds.recordCount; ++i) EXPECT_EQ(ds.entry(i), c.after[i]);
}

INSTANTIATE_TEST_SUITE_P(Positions, DeleteTest,
                         ::testing::Values(DeleteCase{3, {7, 1, 2}, 2},
                                           DeleteCase{1, {7, 2, 3}, 1},
                                           DeleteCase{2, {7, 1, 3}, 2}));

TEST_F(DataSetTest, DeletingTheOnlyRecordIsRefusedInReadingAndFoundMode) {
  store_test::writeDataSet(box, "FILME", numberedFilms(1), {1, 1});
  const Bytes controlBefore = box.readFile("FILME.STR");
  auto open = store_test::openDataSet("FILME");
  store::DataSet& ds = *open->dataSet;
  std::uint16_t position = 1;
  EXPECT_FALSE(ds.deleteRecord(position, ds.recordCount));
  EXPECT_EQ(ds.recordCount, 1);
  EXPECT_EQ(position, 1);

  open->found.entries = open->machine->allocate(20000);
  open->found.held = true;
  open->found.count = 1;
  open->found.set(1, 1);
  open->foundMode = true;
  // The found list yields a position, here 1, and deleteRecord takes that position, not the index
  // in the found list.
  std::uint16_t foundEntry = open->found.at(1);
  EXPECT_FALSE(ds.deleteRecord(foundEntry, ds.recordCount));
  EXPECT_EQ(box.readFile("FILME.STR"), controlBefore);
}

TEST_F(DataSetTest, AFullControlIndexRefusesInsertAndAppendWithoutWriting) {
  // A full index without thousands of films: each entry names physical record 1, so two films in
  // the data file are enough.
  Words words(store::kMaxEntries + 1, 1);
  words[0] = store::kMaxEntries;
  store_test::writeDataSet(box, "FILME", numberedFilms(2), words);
  const Bytes dataBefore = box.readFile("FILME.DAT");
  const Bytes controlBefore = box.readFile("FILME.STR");
  auto open = store_test::openDataSet("FILME");
  store::DataSet& ds = *open->dataSet;
  ASSERT_EQ(ds.recordCount, store::kMaxEntries);
  // A marker in the record buffer; a refused insert or append must not have put the form's
  // contents there.
  ds.current = filmTitled("Puffer");
  const auto form = store_test::formOf(filmTitled("Zuviel"));
  std::uint16_t position = 5;
  EXPECT_FALSE(ds.insertRecord(form, position, ds.recordCount));
  EXPECT_FALSE(ds.appendRecord(form, position, ds.recordCount));
  EXPECT_EQ(position, 5);
  EXPECT_EQ(ds.recordCount, store::kMaxEntries);
  EXPECT_EQ(ds.current.field(store::kTitle), "Puffer");
  EXPECT_EQ(box.readFile("FILME.DAT"), dataBefore);
  EXPECT_EQ(box.readFile("FILME.STR"), controlBefore);
  EXPECT_FALSE(box.exists("FILME.$ST"));

  // One entry fewer and the append goes through, to the last possible entry.
  std::uint16_t last = ds.recordCount;
  ASSERT_TRUE(ds.deleteRecord(last, ds.recordCount));
  EXPECT_TRUE(ds.appendRecord(form, position, ds.recordCount));
  EXPECT_EQ(ds.recordCount, store::kMaxEntries);
  // Deleting left the data file at records 0 to 2, so the appended film is physical 3.
  EXPECT_EQ(ds.entry(store::kMaxEntries), 3);
}

// Starts with four positions that lead to the films 5, 3, 9, 1, of which the search found
// positions 4 and 2. The three numberings differ, so a skipped lookup step gives the wrong film.
class FoundModeTest : public DataSetTest {
 protected:
  void SetUp() override {
    store_test::writeDataSet(box, "FILME", numberedFilms(9), {4, 5, 3, 9, 1});
    open = store_test::openDataSet("FILME");
    open->found.entries = open->machine->allocate(20000);
    open->found.held = true;
    open->found.count = 2;
    open->found.set(1, 4);  // positions
    open->found.set(2, 2);
    open->foundMode = true;
  }
  // Belongs to the derived class, so it is destroyed before the working directory and the sandbox
  // of the base class.
  std::unique_ptr<store_test::OpenDataSet> open;
};

TEST_F(FoundModeTest, PhysicalNumberGoesThroughTheFoundListAndTheControlIndex) {
  store::DataSet& ds = *open->dataSet;
  // Found index 1 is position 4, whose entry is 1. Without found mode index 1 is position 1, whose
  // entry is 5. Index 2 gives 3 both ways, since it stands for position 2.
  EXPECT_EQ(ds.physicalNumber(1), 1);
  EXPECT_EQ(ds.physicalNumber(2), 3);
  ds.readRecordAt(2);
  EXPECT_EQ(ds.current.field(store::kTitle), "Film 3");
  open->foundMode = false;
  EXPECT_EQ(ds.physicalNumber(1), 5);
  EXPECT_EQ(ds.physicalNumber(2), 3);
}

TEST_F(FoundModeTest, WritingAFoundRecordReplacesItsPhysicalRecordInPlace) {
  store::DataSet& ds = *open->dataSet;
  const Bytes before = box.readFile("FILME.DAT");
  ds.current = filmTitled("Geändert");
  ds.writeRecordAt(1);  // found index 1 -> position 4 -> physical 1
  const Bytes after = box.readFile("FILME.DAT");
  ASSERT_EQ(after.size(), before.size());
  // Physical record 1 starts at byte 967, behind record 0; the bytes before and after it have to
  // stay the same.
  EXPECT_EQ(after.substr(967, 967), store_test::recordBytes(ds.current));
  EXPECT_EQ(after.substr(0, 967), before.substr(0, 967));
  EXPECT_EQ(after.substr(2 * 967), before.substr(2 * 967));
  EXPECT_EQ(controlWords(), (Words{4, 5, 3, 9, 1}));
}

TEST_F(FoundModeTest, AFoundIndexBeyondTheFoundListIsARangeError) {
  // In the tests the end of the program arrives as an exception with its exit code; FAIL covers a
  // call that simply returns.
  try {
    open->dataSet->readRecordAt(3);
    FAIL() << "no run-time error";
  } catch (const testing_support::ProgramEnded& end) {
    EXPECT_EQ(end.exitCode, 201);
  }
}

TEST_F(DataSetTest, APositionBeyondTheCountIsARangeError) {
  store_test::writeDataSet(box, "FILME", numberedFilms(2), {2, 1, 2});
  auto open = store_test::openDataSet("FILME");
  std::uint16_t position = 3;
  try {
    open->dataSet->deleteRecord(position, open->dataSet->recordCount);
    FAIL() << "no run-time error";
  } catch (const testing_support::ProgramEnded& end) {
    EXPECT_EQ(end.exitCode, 201);
  }
  // The position is checked before anything is written, so the control file keeps both entries.
  EXPECT_EQ(controlWords(), (Words{2, 1, 2}));
}

TEST_F(DataSetTest, ReadingARecordBeyondTheDataFileEndsWithTheReadError) {
  // Entry 2 names physical record 5 while the data file ends with record 2. Opening accepts this;
  // only the read itself fails.
  store_test::writeDataSet(box, "FILME", numberedFilms(2), {2, 1, 5});
  auto open = store_test::openDataSet("FILME");
  try {
    open->dataSet->readRecordAt(2);
    FAIL() << "no run-time error";
  } catch (const testing_support::ProgramEnded& end) {
    EXPECT_EQ(end.exitCode, 100);
  }
}

TEST_F(DataSetTest, RewritingTheControlFileSetsTheHeaderAndEndsAfterTheLastEntry) {
  // Five entries stand in the file, but the count is set to 3 below. The new file has to end
  // there, without the old words 3, 3 at its tail.
  store_test::writeDataSet(box, "FILME", numberedFilms(3), {3, 3, 2, 1, 3, 3});
  auto open = store_test::openDataSet("FILME");
  store::DataSet& ds = *open->dataSet;
  ds.recordCount = 3;
  for (std::uint16_t i = 1; i <= 3; ++i) ds.setEntry(i, i);
  ds.rewriteControlFile(ds.recordCount);
  EXPECT_EQ(controlWords(), (Words{3, 1, 2, 3}));
  // The reopened handle reads the new file.
  EXPECT_EQ(store::controlFileEntryCount(ds), 3u);
}

// Unlike rewriteControlFile, which takes a count and sets the header, this writes back the entries
// and leaves the header at 11.
TEST_F(DataSetTest, RewritingTheEntriesAloneKeepsTheHeaderWord) {
  store_test::writeDataSet(box, "FILME", numberedFilms(3), {11, 1, 2, 3});
  auto open = store_test::openDataSet("FILME");
  store::DataSet& ds = *open->dataSet;
  ds.setEntry(1, 3);
  ds.setEntry(3, 1);
  ds.rewriteControlEntries();
  EXPECT_EQ(controlWords(), (Words{11, 3, 2, 1}));
  EXPECT_FALSE(box.exists("FILME.$ST"));
}

}  // namespace
