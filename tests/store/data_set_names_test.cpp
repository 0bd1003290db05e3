/*
 * Checks how a chosen data file name is matched, across letter cases, to the data file and control
 * file really present in a directory. A table of cases drives one parameterised body: it puts the
 * listed files into a fresh sandbox, makes that the working directory, resolves the chosen name
 * and compares the result code and the spellings found. A separate test fixes the names that are
 * built from a bare name alone.
 */
#include "store/data_set_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/store/store_fixture.h"

namespace {

struct NamesCase {
  const char* what;
  std::vector<std::string> files;
  std::string chosen;
  store::NamesResult result;
  std::string dataFile, controlFile, name;
};

class DataSetNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(DataSetNamesTest, ResolvesTheFilesOfTheChosenDataSet) {
  const NamesCase& c = GetParam();
  e2e::Sandbox box;
  // The chosen name carries no path, so the sandbox has to be the working directory before the
  // lookup.
  store_test::WorkingDirectory cwd(box.dir());
  for (const auto& f : c.files) box.writeFile(f, "x");
  auto machine = store_test::makeMachine();
  store::DataSetNames names;
  ASSERT_EQ(store::resolveDataSetNames(machine->dos, c.chosen, names), c.result) << c.what;
  EXPECT_EQ(names.dataFile, c.dataFile) << c.what;
  EXPECT_EQ(names.controlFile, c.controlFile) << c.what;
  EXPECT_EQ(names.name, c.name) << c.what;
}

using R = store::NamesResult;
INSTANTIATE_TEST_SUITE_P(
    Cases, DataSetNamesTest,
    ::testing::Values(
        NamesCase{"plain", {"FILME.DAT", "FILME.STR"}, "FILME.DAT", R::Resolved, "FILME.DAT",
                  "FILME.STR", "FILME"},
        NamesCase{"chosen in another case", {"Filme.Dat", "Filme.Str"}, "FILME.DAT",
                  R::Resolved, "Filme.Dat", "Filme.Str", "Filme"},
        NamesCase{"no control file: spelt like the data file", {"filme.dat"}, "filme.dat",
                  R::Resolved, "filme.dat", "filme.str", "filme"},
        NamesCase{"the only control file, in another case", {"filme.dat", "FILME.STR"},
                  "filme.dat", R::Resolved, "filme.dat", "FILME.STR", "filme"},
        NamesCase{"two data sets: each its own",
                  {"filme.dat", "filme.str", "FILME.DAT", "FILME.STR"}, "FILME.DAT",
                  R::Resolved, "FILME.DAT", "FILME.STR", "FILME"},
        NamesCase{"the other data set's control file", {"filme.dat", "FILME.DAT", "FILME.STR"},
                  "filme.dat", R::Ambiguous, "", "", ""},
        NamesCase{"two control files, none spelt alike", {"filme.dat", "FILME.STR", "Filme.str"},
                  "filme.dat", R::Ambiguous, "", "", ""},
        NamesCase{"two data files, none spelt as chosen", {"filme.dat", "FILME.DAT"},
                  "Filme.DAT", R::Ambiguous, "", "", ""},
        NamesCase{"no data file", {"FILME.STR"}, "FILME.DAT", R::DataFileMissing, "", "", ""}));

TEST(DataSetNames, PlainNamesAndTemporaries) {
  const store::DataSetNames n = store::plainDataSetNames("KINO");
  EXPECT_EQ(n.dataFile, "KINO.DAT");
  EXPECT_EQ(n.controlFile, "KINO.STR");
  EXPECT_EQ(n.controlTemp, "KINO.$ST");
  EXPECT_EQ(n.dataTemp, "KINO.$DA");
}

}  // namespace
