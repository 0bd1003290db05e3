// What a key in the table view costs: a bar move rewrites only the attribute bytes of two
// rows, and a key reads at most the records that it newly shows.
//
// Reads are counted by the kernel (/proc/self/io, read system calls of this process): every
// record the views read from NAME.DAT is one read call, and nothing else in the process reads
// while a handler runs.
#include <fstream>
#include <optional>
#include <sstream>

#include "tests/browse/browse_fixture.h"

namespace browse_test {
namespace {

namespace scan = pc::scan;

std::optional<long long> readCalls() {
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = 0;
  while (io >> name >> value)
    if (name == "syscr:") return value;
  return std::nullopt;
}

// Read calls made between two looks at the counter with nothing in between: the look
// itself reads the counter file.
long long lookCost() {
  const auto first = readCalls();
  const auto second = readCalls();
  return *second - *first;
}

// Read calls made by one key.
long long readsOf(Browser& b, std::uint8_t key) {
  const long long cost = lookCost();
  const auto before = readCalls();
  b.press(key);
  const auto after = readCalls();
  return *after - *before - cost;
}

class ViewCost : public BrowseTest {
 protected:
  void SetUp() override {
    if (!readCalls()) GTEST_SKIP() << "the kernel does not count read calls here";
  }
};

struct CostCase {
  const char* name;
  std::vector<std::uint8_t> before;
  std::uint8_t key;
  long long reads;  // exactly the records the key newly shows
};

class KeyReads : public ViewCost, public ::testing::WithParamInterface<CostCase> {};

TEST_P(KeyReads, ReadsOnlyWhatItShows) {
  const CostCase& c = GetParam();
  Browser& b = open(10000);
  b.dataSet.currentPosition = 5000;
  browse::showCurrentView(b.ws);
  for (std::uint8_t k : c.before) b.press(k);
  EXPECT_EQ(readsOf(b, c.key), c.reads);
}

const CostCase kCosts[] = {
    {"DownWithinThePage", {}, scan::Down, 0},
    {"UpWithinThePage", {scan::Down}, scan::Up, 0},
    {"Home", {scan::Down, scan::Down}, scan::Home, 0},
    {"End", {}, scan::End, 0},
    {"DownOverThePageBorder", {scan::End}, scan::Down, 1},
    {"UpOverThePageBorder", {}, scan::Up, 1},
    {"PageDown", {}, scan::PgDn, 20},
    {"PageUp", {}, scan::PgUp, 20},
};

INSTANTIATE_TEST_SUITE_P(Cases, KeyReads, ::testing::ValuesIn(kCosts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewCost, ReadingTheWholeLastPageReadsItsRecordsOnly) {
  Browser& b = open(10000);
  b.dataSet.currentPosition = 9995;
  browse::showCurrentView(b.ws);
  EXPECT_EQ(readsOf(b, scan::PgUp), 20);
  EXPECT_EQ(readsOf(b, scan::PgDn), 6);
  b.press(scan::Home);
  b.dataSet.currentPosition = 9995;
  const long long cost = lookCost();
  const auto before = readCalls();
  browse::showCurrentView(b.ws);
  EXPECT_EQ(*readCalls() - *before - cost, 6);
}

struct BarCase {
  const char* name;
  std::vector<std::uint8_t> before;
  std::uint8_t key;
  int from, to;  // page lines of the bar
};

class BarMove : public BrowseTest, public ::testing::WithParamInterface<BarCase> {};

// Only the 80 attribute bytes of the old and the new bar row change; no character, and no
// other row above the status line.
TEST_P(BarMove, ChangesOnlyTheAttributesOfTwoRows) {
  const BarCase& c = GetParam();
  Browser& b = open(10000);
  browse::showCurrentView(b.ws);
  for (std::uint8_t k : c.before) b.press(k);
  ASSERT_EQ(b.barLine(), c.from);
  const Cells before = b.cells();
  b.press(c.key);
  const Cells after = b.cells();
  ASSERT_EQ(b.barLine(), c.to);
  for (int row = 1; row <= 24; ++row)
    for (int column = 1; column <= 80; ++column) {
      const auto i = static_cast<std::size_t>((row - 1) * 80 + column - 1);
      EXPECT_EQ(pc::cellChar(after[i]), pc::cellChar(before[i])) << column << "," << row;
      const bool barRow = row == c.from + 3 || row == c.to + 3;
      if (!barRow) {
        EXPECT_EQ(pc::cellAttr(after[i]), pc::cellAttr(before[i])) << column << "," << row;
      }
    }
  EXPECT_EQ(b.rowAttr(c.from + 3), 0x0F);
  EXPECT_EQ(b.rowAttr(c.to + 3), 0x3F);
}

const BarCase kBars[] = {
    {"Down", {}, scan::Down, 1, 2},
    {"Up", {scan::Down, scan::Down}, scan::Up, 3, 2},
    {"Home", {scan::End}, scan::Home, 20, 1},
    {"End", {scan::Down}, scan::End, 2, 20},
};

INSTANTIATE_TEST_SUITE_P(Cases, BarMove, ::testing::ValuesIn(kBars),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace browse_test
