// The keys that hand over to other modules (search, print) and the random choice of menu 2.5.
#include <set>

#include "browse/pascal_random.h"
#include "browse/random_record.h"
#include "tests/browse/browse_fixture.h"

namespace browse_test {
namespace {

namespace scan = pc::scan;

// Views 0..3: reading table, reading block, found table, found block.
class ViewCommands : public BrowseTest {
 protected:
  // Views 2 and 3 hold a two-entry found list and swap the mode flags; views 0 and 1 keep the
  // modes that open() left. The odd views are the block ones, so view 3 is both found and block.
  Browser& openInView(int view) {
    Browser& b = open(9);
    if (view >= 2) {
      b.holdFoundList({2, 3});
      b.modes.readingMode = false;
      b.modes.foundMode = true;
    }
    b.modes.blockView = view % 2 == 1;
    return b;
  }
};

// The stub leaves the found list untouched, so the last check shows that F5 by itself neither
// enters nor leaves found mode while entries remain.
TEST_F(ViewCommands, F5RunsTheSearchCommandInEveryView) {
  for (int view = 0; view < 4; ++view) {
    Browser& b = openInView(view);
    int searches = 0;
    b.commands.search = [&] { ++searches; };
    b.press(scan::F5);
    EXPECT_EQ(searches, 1) << view;
    EXPECT_EQ(b.modes.foundMode, view >= 2) << view;
  }
}

// The view is drawn before the snapshot, so the comparison covers a filled screen, and a redraw
// with different content would show.
TEST_F(BrowseTest, F5WithoutASearchCommandDoesNothing) {
  Browser& b = open(9);
  browse::showCurrentView(b.ws);
  const Cells before = b.cells();
  b.press(scan::F5);
  EXPECT_EQ(b.cells(), before);
}

// A search from found mode that leaves no entries returns to the reading view.
TEST_F(BrowseTest, F5InFoundModeWithoutResultShowsTheReadingView) {
  Browser& b = open(30);
  b.holdFoundList({4, 9});
  b.modes.readingMode = false;
  b.modes.foundMode = true;
  // Position 11 is not in the found list, so "Titel 11" at the top can only come from the reading
  // position, not from entry 4 or 9.
  b.dataSet.currentPosition = 11;
  browse::showFirstFound(b.ws);
  // Stands in for a search without hits: the list is given up and its count set to 0 while
  // foundMode is still true, so the key handler has to change the mode after the command returns.
  b.commands.search = [&] {
    b.found.release();
    b.found.count = 0;
  };
  b.press(scan::F5);
  EXPECT_TRUE(b.modes.readingMode);
  EXPECT_FALSE(b.modes.foundMode);
  EXPECT_TRUE(b.modes.menuRefreshNeeded);
  EXPECT_EQ(b.view.pageTop, 11);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 11");
  EXPECT_EQ(b.row(25), " Lesen 11/30 ║  F1 Hilfe  F3 Ändern  F6 Block  F7 Anhängen");
}

TEST_F(BrowseTest, F5InFoundModeWithNewResultsKeepsWhatTheSearchShowed) {
  Browser& b = open(30);
  b.holdFoundList({4, 9});
  b.modes.readingMode = false;
  b.modes.foundMode = true;
  browse::showFirstFound(b.ws);
  // This stub draws its own result. The handler must leave that picture and the mode alone,
  // because one entry remains.
  b.commands.search = [&] {
    b.found.set(1, 20);
    b.found.count = 1;
    browse::showFirstFound(b.ws);
  };
  b.press(scan::F5);
  EXPECT_TRUE(b.modes.foundMode);
  EXPECT_EQ(b.text(1, 4, 8), "Titel 20");
  // Row 4 is the first table line, so row 5 would hold a second entry; the new list has just one.
  EXPECT_EQ(b.row(5), "");
}

TEST_F(ViewCommands, PrintKeyRunsThePrintCommandInEveryView) {
  for (int view = 0; view < 4; ++view) {
    Browser& b = openInView(view);
    int prints = 0;
    b.commands.printRecord = [&] { ++prints; };
    b.press(scan::CtrlPrtSc);
    EXPECT_EQ(prints, 1) << view;
  }
}

TEST(PascalRandom, DrawsStayBelowTheLimitAndReachEveryValue) {
  // The fixed seed makes every run draw the same sequence. With n = 9999 a value comes up about 20
  // times on average in 200000 draws, yet the check asks only for more than 9900 distinct values;
  // the small limits must be covered completely.
  for (std::uint32_t n : {1u, 2u, 3u, 7u, 9999u}) {
    browse::PascalRandom random(browse::clockSeed(4711));
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 200000; ++i) {
      const std::uint32_t value = random.below(n);
      ASSERT_LT(value, n);
      seen.insert(value);
    }
    if (n <= 7) {
      EXPECT_EQ(seen.size(), n);
    } else {
      EXPECT_GT(seen.size(), 9900u);
    }
  }
  browse::PascalRandom none(1);
  EXPECT_EQ(none.below(0), 0u);
}

// Starting from 0 exposes the increment, 0 -> 1, and the next step the multiplier, 1 * 134775813 +
// 1 = 134775814. The seed advances before the draw is taken, which is why a generator started at 1
// draws from 134775814.
TEST(PascalRandom, FollowsTheLinearCongruence) {
  browse::PascalRandom random(0);
  random.below(10);
  EXPECT_EQ(random.seed(), 1u);
  random.below(10);
  EXPECT_EQ(random.seed(), 134775814u);
  // The draw is the high half of seed * n: 134775814 * 100 / 2^32 = 3.
  browse::PascalRandom again(1);
  EXPECT_EQ(again.below(100), 3u);
}

TEST(PascalRandom, ClockSeedPacksHourMinuteSecondAndHundredths) {
  // 13:45:07.89
  const std::uint32_t hundredths = ((13 * 60 + 45) * 60 + 7) * 100 + 89;
  // One byte for each part, hour highest: 13 = 0Dh, 45 = 2Dh, 7 = 07h, 89 = 59h.
  EXPECT_EQ(browse::clockSeed(hundredths), 0x0D2D0759u);
}

struct RandomCase {
  bool found;
  bool block;
  int entries;
};

class RandomChoice : public BrowseTest, public ::testing::WithParamInterface<RandomCase> {};

// The last entry is never chosen unless it is the only one.
TEST_P(RandomChoice, ChoosesAnEntryBeforeTheLast) {
  const RandomCase& c = GetParam();
  Browser& b = open(30);
  std::vector<std::uint16_t> positions;
  // Found positions are 2, 4, 6 and so on, so a list index mistaken for a record number shows the
  // wrong title.
  for (int k = 1; k <= c.entries; ++k) positions.push_back(static_cast<std::uint16_t>(k * 2));
  if (c.found) {
    b.holdFoundList(positions);
    b.modes.readingMode = false;
    b.modes.foundMode = true;
  } else {
    // Lowering recordCount below the 30 records opened makes the choice depend on the count alone.
    b.dataSet.recordCount = static_cast<std::uint16_t>(c.entries);
  }
  b.modes.blockView = c.block;
  for (int i = 0; i < 20; ++i) {
    b.machine.delay(37);  // another time of day, another seed
    c.found ? browse::randomFoundRecord(b.ws) : browse::randomRecord(b.ws);
    const int chosen = c.found ? b.found.index : b.dataSet.currentPosition;
    ASSERT_GE(chosen, 1);
    // Three entries allow 1 or 2, two entries allow just 1, and a single entry is chosen itself.
    ASSERT_LE(chosen, c.entries == 1 ? 1 : c.entries - 1);
    const int film = c.found ? positions[static_cast<std::size_t>(chosen - 1)] : chosen;
    // The closing space keeps "Titel 2" from also matching "Titel 20".
    const std::string title = "Titel " + std::to_string(film) + " ";
    if (c.block) {
      EXPECT_EQ(b.text(15, 2, static_cast<int>(title.size())), title);
    } else {
      EXPECT_EQ(b.view.pageTop, chosen);
      EXPECT_EQ(b.barLine(), 1);
      EXPECT_EQ(b.text(1, 4, static_cast<int>(title.size())), title);
    }
    const std::string status = c.found ? " Gefunden: " + std::to_string(chosen) + "/" : " Lesen " + std::to_string(chosen) + "/";
    EXPECT_EQ(b.text(1, 25, static_cast<int>(status.size())), status);
  }
}

const RandomCase kRandom[] = {
    {false, false, 3}, {false, true, 3}, {false, false, 1}, {true, false, 3},
    {true, true, 3},   {true, false, 1}, {true, true, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, RandomChoice, ::testing::ValuesIn(kRandom));

}  // namespace
}  // namespace browse_test
