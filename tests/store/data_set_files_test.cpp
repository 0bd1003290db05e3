/*
 * Checks the file layer of a data set on real files in a sandbox: opening, counting and reading
 * entries, clearing temporaries, creating and removing the pair of files. A data file is a row of
 * 967-byte records with a placeholder as record 0; a control file is a count word followed by
 * 16-bit record numbers. New files are first built under $DA and $ST names, and the failure tests
 * use a second machine with a planned fault to interrupt that work and look at what remains.
 * Failures show up either as a false result or as ProgramEnded with an exit code.
 */
#include "store/data_set_files.h"

#include <gtest/gtest.h>

#include "tests/store/store_fixture.h"
#include "tests/support/headless_machine.h"

namespace {

using store_test::Bytes;
using store_test::wordBytes;
using store_test::wordsOf;
using Words = std::vector<std::uint16_t>;

// The order of the members matters: the sandbox must exist before it becomes the working
// directory, and the machine before the data set built on it. Destruction runs backwards, so the
// data set goes first.
class DataSetFilesTest : public ::testing::Test {
 protected:
  e2e::Sandbox box;
  store_test::WorkingDirectory cwd{box.dir()};
  std::unique_ptr<pc::Machine> machine = store_test::makeMachine();
  std::unique_ptr<store::DataSet> ds = makeDataSet(*machine);

  static std::unique_ptr<store::DataSet> makeDataSet(pc::Machine& m) {
    auto d = std::make_unique<store::DataSet>(m);
    d->files = store::plainDataSetNames("KINO");
    // 20000 bytes hold 10000 two-byte entries.
    d->controlIndex = m.allocate(20000);
    return d;
  }
};

struct SizeCase {
  std::size_t bytes;
  std::uint32_t entries;
};

class EntryCountTest : public DataSetFilesTest, public ::testing::WithParamInterface<SizeCase> {};

// The count is the number of whole words less the count word, and not below 0: 5 bytes are 2
// words, so 1 entry. The file is filled with 1 bytes, whose count word would read 257, which
// proves that the header is not used. The result is not capped either: 20004 bytes give 10001, one
// more than the index holds.
TEST_P(EntryCountTest, EntriesFollowFromTheFileSize) {
  box.writeFile("KINO.STR", Bytes(GetParam().bytes, '\x01'));
  ASSERT_TRUE(store::openControlFile(*ds));
  EXPECT_EQ(store::controlFileEntryCount(*ds), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EntryCountTest,
                         ::testing::Values(SizeCase{0, 0}, SizeCase{1, 0}, SizeCase{2, 0},
                                           SizeCase{3, 0}, SizeCase{4, 1}, SizeCase{5, 1},
                                           SizeCase{20002, 10000}, SizeCase{20004, 10001}));

TEST_F(DataSetFilesTest, ReadsTheEntriesIntoTheControlIndexAndChecksThem) {
  box.writeFile("KINO.DAT", Bytes(4 * 967, '\0'));
  box.writeFile("KINO.STR", wordBytes({3, 3, 1, 2}));
  ASSERT_TRUE(store::openDataFile(*ds));
  ASSERT_TRUE(store::openControlFile(*ds));
  ds->recordCount = static_cast<std::uint16_t>(store::controlFileEntryCount(*ds));
  store::readControlIndex(*ds);
  EXPECT_EQ(ds->entry(1), 3);
  EXPECT_EQ(ds->entry(2), 1);
  EXPECT_EQ(ds->entry(3), 2);
  // The second argument is the number of records in the data file, placeholder included, so
  // entries from 1 to one below it are valid: 1 to 3 for 4 records.
  EXPECT_TRUE(store::controlIndexValid(*ds, 4));
  EXPECT_FALSE(store::controlIndexValid(*ds, 3));  // 3 is beyond a file of 3 records
  ds->setEntry(2, 0);
  EXPECT_FALSE(store::controlIndexValid(*ds, 4));  // record 0 is the placeholder
}

TEST_F(DataSetFilesTest, MissingFilesDoNotOpen) {
  EXPECT_FALSE(store::openDataFile(*ds));
  EXPECT_FALSE(store::openControlFile(*ds));
}

// Names match regardless of case, as under DOS, so kino.$da goes too. The temporary of another
// data set stays, and finding nothing to remove still counts as success.
TEST_F(DataSetFilesTest, StrayTemporariesAreRemovedAndNothingElse) {
  box.writeFile("KINO.$ST", wordBytes({1, 1, 2}));
  box.writeFile("kino.$da", Bytes(967, 'x'));
  box.writeFile("KINO.STR", wordBytes({1, 1}));
  box.writeFile("ANDERE.$ST", wordBytes({1, 1}));
  EXPECT_TRUE(store::removeStrayTemporaries(*ds));
  EXPECT_FALSE(box.exists("KINO.$ST"));
  EXPECT_FALSE(box.exists("kino.$da"));
  EXPECT_TRUE(box.exists("KINO.STR"));
  EXPECT_TRUE(box.exists("ANDERE.$ST"));
  EXPECT_TRUE(store::removeStrayTemporaries(machine->dos, store::plainDataSetNames("KINO")));  // nothing left: fine
}

TEST_F(DataSetFilesTest, FreshControlFileListsEveryFilmInPhysicalOrder) {
  box.writeFile("KINO.DAT", Bytes(4 * 967, '\0'));
  ds->recordCount = 3;
  for (std::uint16_t i = 1; i <= 3; ++i) ds->setEntry(i, i);
  // Writes the count and then the index as it stands in memory, here 1, 2, 3. Afterwards the new
  // file is open under its final name and the temporary is gone.
  ASSERT_TRUE(store::writeFreshControlFile(*ds));
  EXPECT_EQ(box.readFile("KINO.STR"), wordBytes({3, 1, 2, 3}));
  EXPECT_TRUE(ds->controlFile.isOpen());
  EXPECT_FALSE(box.exists("KINO.$ST"));
}

TEST_F(DataSetFilesTest, FreshControlFileThatCannotBeCreatedReportsFalse) {
  // The fault is fixed when a machine is built, so this test needs a machine and data set of its
  // own instead of the fixture's.
  auto failing = store_test::makeMachine("create:*.$ST=5");
  auto d = makeDataSet(*failing);
  d->recordCount = 1;
  d->setEntry(1, 1);
  EXPECT_FALSE(store::writeFreshControlFile(*d));
  EXPECT_FALSE(box.exists("KINO.STR"));
}

// Unlike a failed creation, which returns false, a failed write ends the program with the error
// number, and the half-written temporary must be removed before that.
TEST_F(DataSetFilesTest, FreshControlFileWhoseWriteFailsEndsWithTheErrorAndLeavesNoTemporary) {
  auto failing = store_test::makeMachine("write:*.$ST=101");
  auto d = makeDataSet(*failing);
  d->recordCount = 1;
  d->setEntry(1, 1);
  try {
    store::writeFreshControlFile(*d);
    FAIL() << "no run-time error";
  } catch (const testing_support::ProgramEnded& end) {
    EXPECT_EQ(end.exitCode, 101);
  }
  EXPECT_FALSE(box.exists("KINO.STR"));
  EXPECT_FALSE(box.exists("KINO.$ST"));
}

// False stands for a name that is taken, in whatever case, as well as for one that DOS does not
// allow, such as one with an asterisk.
TEST_F(DataSetFilesTest, CreationTestLeavesNoFileAndNeverTouchesAnExistingOne) {
  EXPECT_TRUE(store::canCreateDataFile(*ds));
  EXPECT_FALSE(box.exists("KINO.DAT"));
  box.writeFile("kino.dat", "wertvoll");
  EXPECT_FALSE(store::canCreateDataFile(*ds));
  EXPECT_EQ(box.readFile("kino.dat"), "wertvoll");
  ds->files = store::plainDataSetNames("BAD*NAME");
  EXPECT_FALSE(store::canCreateDataFile(*ds));
}

TEST_F(DataSetFilesTest, RemovingTheFilesOfAnEmptyDataSet) {
  box.writeFile("KINO.DAT", Bytes(967, '\0'));
  box.writeFile("KINO.STR", wordBytes({1, 1}));
  // The flag decides whether the control file is deleted along with the data file; with false,
  // KINO.STR stays.
  EXPECT_TRUE(store::removeDataSetFiles(*ds, false));
  EXPECT_FALSE(box.exists("KINO.DAT"));
  EXPECT_TRUE(box.exists("KINO.STR"));
  box.writeFile("KINO.DAT", Bytes(967, '\0'));
  EXPECT_TRUE(store::removeDataSetFiles(*ds, true));
  EXPECT_FALSE(box.exists("KINO.STR"));
  EXPECT_FALSE(store::removeDataSetFiles(*ds, false));  // nothing left to remove
}

TEST_F(DataSetFilesTest, CreatingOverAnExistingDataFileIsRefusedAndKeepsIt) {
  // The name was free when the user chose it; a file that appeared since must survive.
  box.writeFile("KINO.DAT", "schon da");
  ds->current = store_test::filmTitled("Neu");
  try {
    store::createDataSetFiles(*ds);
    FAIL() << "no run-time error";
  } catch (const testing_support::ProgramEnded& end) {
    // The refusal arrives as a run-time error, 5 being access denied in DOS, and not as a return
    // value.
    EXPECT_EQ(end.exitCode, 5);
  }
  EXPECT_EQ(box.readFile("KINO.DAT"), "schon da");
  EXPECT_FALSE(box.exists("KINO.$DA"));
  EXPECT_FALSE(box.exists("KINO.STR"));
}

// The data file gets its final name before the control file is begun, so a failure there costs no
// film. 1934 bytes are two records of 967: the placeholder and the first film.
TEST_F(DataSetFilesTest, NewDataSetWhoseControlFileFailsKeepsACompleteDataFile) {
  auto failing = store_test::makeMachine("write:*.$ST=101");
  auto d = makeDataSet(*failing);
  d->current = store_test::filmTitled("Erster Film");
  try {
    store::createDataSetFiles(*d);
    FAIL() << "no run-time error";
  } catch (const testing_support::ProgramEnded& end) {
    EXPECT_EQ(end.exitCode, 101);
  }
  // The film the user entered is on disk; opening rebuilds the control file.
  EXPECT_EQ(box.readFile("KINO.DAT").size(), 1934u);
  EXPECT_FALSE(box.exists("KINO.STR"));
  EXPECT_FALSE(box.exists("KINO.$ST"));
}

// The fault hits the temporary, before KINO.DAT exists, so neither name may be left behind.
TEST_F(DataSetFilesTest, NewDataFileThatCannotBeWrittenLeavesNothing) {
  auto failing = store_test::makeMachine("write:*.$DA=101");
  auto d = makeDataSet(*failing);
  try {
    store::createDataSetFiles(*d);
    FAIL() << "no run-time error";
  } catch (const testing_support::ProgramEnded& end) {
    EXPECT_EQ(end.exitCode, 101);
  }
  EXPECT_FALSE(box.exists("KINO.DAT"));
  EXPECT_FALSE(box.exists("KINO.$DA"));
}

}  // namespace
