// Sorting by the ten keys, checked by the bytes of NAME.STR; and deleting all found records.
#include <functional>
#include <set>

#include "browse/delete_all_found.h"
#include "browse/sort_records.h"
#include "tests/browse/search_fixture.h"

namespace browse_test {
namespace {

// Keys fed to the direction dialog. Enter alone accepts the ascending default; Tab and Space first
// switch it, which leaves options.sortAscending false after the sort.
const std::string kAscending = "<Enter>";
const std::string kDescending = "<Tab> <Space> <Enter>";

// Pairs the bytes low byte first, so the bytes 63 00 give 99. The casts to unsigned char keep a
// byte of 80 hex or more from being sign-extended into the high half. An odd last byte is dropped.
std::vector<std::uint16_t> words(const std::string& bytes) {
  std::vector<std::uint16_t> out;
  // Written as i + 1 < size() because size() - 1 would wrap round to a huge number on an empty
  // string.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    out.push_back(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8));
  return out;
}

// The display order given as physical numbers, written as NAME.STR with this header.
void showInOrder(Browser& b, const std::vector<std::uint16_t>& order, std::uint16_t header) {
  // The count goes in before the entries and the file follows last, so that the file is written
  // from the complete order. Positions start at 1, so order[0] becomes entry 1.
  b.dataSet.recordCount = static_cast<std::uint16_t>(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) b.dataSet.setEntry(static_cast<std::uint16_t>(i + 1), order[i]);
  b.dataSet.rewriteControlFile(header);
}

// The partition exchange sort as the catalogue has always done it, on a plain vector, with
// keys compared by a three-way function.
void referenceSort(std::vector<std::uint16_t>& a, int low, int high,
                   const std::function<int(std::uint16_t, std::uint16_t)>& compare, bool ascending) {
  // The test is strict in both directions, so a key equal to the pivot stops both scans and gets
  // swapped. That makes the sort unstable: in a range of two equal keys neither scan moves, and
  // the two change places. Using <= here would change the expected order and could run a scan out
  // of the range.
  const auto before = [&](std::uint16_t x, std::uint16_t y) {
    return ascending ? compare(x, y) < 0 : compare(x, y) > 0;
  };
  // The pivot is a copy of the value, not an index, since the swaps below may move the element it
  // came from.
  const std::uint16_t pivot = a[static_cast<std::size_t>((low + high) / 2)];
  int i = low, j = high;
  do {
    while (before(a[static_cast<std::size_t>(i)], pivot)) ++i;
    while (before(pivot, a[static_cast<std::size_t>(j)])) --j;
    // With i equal to j the element is swapped with itself, but both indexes still move on. That
    // step ends the loop with j below i and makes both remaining parts smaller than the range, so
    // the recursion ends.
    if (i <= j) {
      std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]);
      ++i;
      --j;
    }
  } while (i <= j);
  if (low < j) referenceSort(a, low, j, compare, ascending);
  if (i < high) referenceSort(a, i, high, compare, ascending);
}

// Works on CP437 bytes, not UTF-8, so callers convert first. Besides a to z it raises only the
// three umlauts; other bytes stay as they are.
std::string upper(std::string cp) {
  for (char& c : cp) {
    // u keeps the byte as it was before the tests, as an unsigned number. With a signed char the
    // comparisons with 0x84, 0x94 and 0x81 could not match.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') c = static_cast<char>(u - 32);
    if (u == 0x84) c = static_cast<char>(0x8E);
    if (u == 0x94) c = static_cast<char>(0x99);
    if (u == 0x81) c = static_cast<char>(0x9A);
  }
  return cp;
}

// Each test opens its films with a key script that already holds the answer to the direction
// dialog, then calls sortBy, which runs the sort through that dialog.
class SortTest : public SearchTest {
 protected:
  // Sorts by item and returns NAME.STR as words.
  std::vector<std::uint16_t> sortBy(int item) {
    browse::sortRecords(searcher().ctx, item);
    // Reads the file back instead of the index in memory, so the tests check what was really
    // written. Word 0 is the header and the entries follow from word 1.
    return words(Browser::fileBytes("FILME.STR"));
  }
};

// Many equal keys in a scrambled order: where the equal keys end up is the algorithm's.
TEST_F(SortTest, EqualKeysEndWhereThePartitionExchangeSortLeavesThem) {
  // Eight spellings but only five keys once upper-cased: KRIMI three times, ÄRGER twice, DRAMA,
  // ZORRO and the empty text.
  const std::vector<std::string> kGenres = {"Krimi", "krimi", "Drama", "Ärger", "ärger", "Zorro", "", "KRIMI"};
  for (const bool ascending : {true, false}) {
    constexpr int kFilms = 300;
    std::vector<std::string> genres;
    // Mixes the spellings without a short period: film 1 gets index 7, film 5 gets (35 + 1) % 8 =
    // 4.
    for (int p = 1; p <= kFilms; ++p) genres.push_back(kGenres[static_cast<std::size_t>((p * 7 + p / 5) % 8)]);
    Browser& b = openWith(store::kGenre, genres, ascending ? kAscending : kDescending);
    std::vector<std::uint16_t> order;
    // 113 and 300 have no common factor, so each film number from 1 to 300 turns up exactly once:
    // 1, 114, 227, 40 and so on.
    for (int k = 0; k < kFilms; ++k) order.push_back(static_cast<std::uint16_t>((k * 113) % kFilms + 1));
    // The header differs from the film count on purpose: the sort must replace it with 300, as
    // expected[0] demands below.
    showInOrder(b, order, 4711);

    std::vector<std::uint16_t> expected = order;
    // The filler also keeps the place of the header word, so that the vector can be compared with
    // the whole file.
    expected.insert(expected.begin(), 0);  // 1-based
    const auto key = [&](std::uint16_t p) { return upper(pc::utf8ToCp437(genres[p - 1u])); };
    // std::string compares its characters as unsigned bytes, so the umlauts, all above 7F hex,
    // come after Z.
    referenceSort(expected, 1, kFilms, [&](std::uint16_t x, std::uint16_t y) { return key(x).compare(key(y)); },
                  ascending);
    expected[0] = kFilms;  // the header: the number of entries

    EXPECT_EQ(sortBy(3), expected) << ascending;
    // The index in memory must agree with the file, which has the header word in addition.
    EXPECT_EQ(b.controlEntries(), std::vector<std::uint16_t>(expected.begin() + 1, expected.end()));
    // The direction chosen in the dialog is kept in the options after the sort.
    EXPECT_EQ(searcher().options.sortAscending, ascending);
  }
}

TEST_F(SortTest, NumberKeysSortLikeTheAlgorithmToo) {
  constexpr int kFilms = 200;
  std::vector<std::string> ratings;
  // Gives only 0, 6, 12, 18 and 24, so there are many equal keys, and comparing as text would put
  // 6 above 24.
  for (int p = 1; p <= kFilms; ++p) ratings.push_back(std::to_string((p * 37) % 5 * 6));
  Browser& b = openWith(store::kAgeRating, ratings, kDescending);
  std::vector<std::uint16_t> order;
  for (int k = 0; k < kFilms; ++k) order.push_back(static_cast<std::uint16_t>(kFilms - k));
  showInOrder(b, order, 1);
  std::vector<std::uint16_t> expected = order;
  // Here the header word goes in at once; the sort below starts at index 1 and leaves it alone.
  expected.insert(expected.begin(), kFilms);
  referenceSort(expected, 1, kFilms,
                [&](std::uint16_t x, std::uint16_t y) {
                  // A plain difference is enough as a three-way result, for the ratings lie
                  // between 0 and 24 and cannot overflow.
                  return std::stoi(ratings[x - 1u]) - std::stoi(ratings[y - 1u]);
                },
                false);
  EXPECT_EQ(sortBy(9), expected);
}

// Titles: Zorro before Ärger and ärger, which compare equal, as Abc and ABC do.
TEST_F(SortTest, UmlautsSortAfterEveryAsciiLetter) {
  openWith(store::kTitle, {"ärger", "Zorro", "Abc", "Ärger", "ABC", "Bär"}, kAscending);
  const auto str = sortBy(1);
  ASSERT_EQ(str.size(), 7u);
  // Equal keys are compared as sets, because their order among themselves depends on the swaps and
  // is not the matter of this test.
  EXPECT_EQ(std::set<std::uint16_t>(str.begin() + 1, str.begin() + 3), (std::set<std::uint16_t>{3, 5}));
  EXPECT_EQ(str[3], 6);
  EXPECT_EQ(str[4], 2);
  EXPECT_EQ(std::set<std::uint16_t>(str.begin() + 5, str.end()), (std::set<std::uint16_t>{1, 4}));
}

TEST_F(SortTest, YearsWithoutDigitsSortFirstAsYearNought) {
  // The years are 1995, none, 1985, 1985, 1950 and 1970. The 1 in front of "/1985" must not count:
  // as year 1 or 11985 that film would leave its place beside D/1985.
  openWith(store::kCountryYear, {"USA 1995", "USA", "D/1985", "1/1985", "GB 1950", "F-1970"}, kAscending);
  const auto str = sortBy(5);
  ASSERT_EQ(str.size(), 7u);
  EXPECT_EQ(str[1], 2);
  EXPECT_EQ(str[2], 5);
  EXPECT_EQ(str[3], 6);
  EXPECT_EQ(std::set<std::uint16_t>(str.begin() + 4, str.begin() + 6), (std::set<std::uint16_t>{3, 4}));
  EXPECT_EQ(str[6], 1);
}

// Cassettes 7, 12, 0012 and A1 key as 0007, 0012, 0012, A1; within a cassette the most free
// tape comes first in either direction, the last run of the list included.
TEST_F(SortTest, ByCassetteThenByFreeTimeMostFirst) {
  for (const bool ascending : {true, false}) {
    Browser& b = openWith(store::kCassette, {"12", "A1", "7", "0012", "A1", "12", "a1"}, ascending ? kAscending : kDescending);
    setField(b, store::kFreeMinutes, {"10", "5", "99", "30", "50", "20", "40"});
    const auto str = sortBy(10);
    // The leading 7 is the header, the number of films; the other 7 is film 7, whose "a1" counts
    // as A1. Cassette 0012 holds films 4, 6 and 1 with 30, 20 and 10 minutes, and A1 holds 5, 7
    // and 2 with 50, 40 and 5.
    const std::vector<std::uint16_t> up = {7, 3, 4, 6, 1, 5, 7, 2};
    const std::vector<std::uint16_t> down = {7, 5, 7, 2, 4, 6, 1, 3};
    EXPECT_EQ(str, ascending ? up : down);
  }
}

TEST_F(SortTest, EndsInReadingModeAtTheFirstRecordWithoutAFoundList) {
  Browser& b = openWith(store::kTitle, std::vector<std::string>(30, "Gleich"), kAscending);
  b.holdFoundList({4, 9});
  b.dataSet.currentPosition = 17;
  b.view.pageTop = 12;
  b.view.cursorRow = 6;
  sortBy(1);
  EXPECT_FALSE(b.found.held);
  EXPECT_TRUE(b.modes.readingMode);
  EXPECT_EQ(b.dataSet.currentPosition, 1);
  EXPECT_EQ(b.view.pageTop, 1);
  EXPECT_EQ(b.barLine(), 1);
  EXPECT_TRUE(b.modes.menuRefreshNeeded);
  EXPECT_EQ(b.row(25), " Lesen 1/30 ║  F1 Hilfe  F3 Ändern  F6 Block  F7 Anhängen");
  // F8 leads to the found records, so without a list it has to leave reading mode on.
  b.press(pc::scan::F8);
  EXPECT_TRUE(b.modes.readingMode);
}

TEST_F(SortTest, EscInTheDirectionDialogChangesNothing) {
  Browser& b = openWith(store::kTitle, {"B", "A"}, "<Esc>");
  const std::string before = b.controlFile();
  sortBy(1);
  EXPECT_EQ(b.controlFile(), before);
  // B before A is the unsorted order. If the index had been sorted, its first word would be 2.
  EXPECT_EQ(b.dataSet.controlIndex.word(0), 1);
}

// The help page of the message tells which of the two limits was missed.
TEST_F(SortTest, TooLittleMemoryIsRefusedWithThePageOfTheLimit) {
  struct Case {
    int item;
    // Each figure is one byte below a limit: 86000 for both items, and 106000 in addition for item
    // 10. Item 10 with 85999 bytes falls short of both and must name the page of the lower one.
    std::uint32_t free;
    const char* page;
  } cases[] = {{1, 85999, "Hilfeseite 11"}, {10, 85999, "Hilfeseite 11"}, {10, 105999, "Hilfeseite 12"}};
  for (const Case& c : cases) {
    // F1 opens the help from the message, Esc closes the help and Enter the message. A screen is
    // kept for each key, so shot 0 shows the message and shot 1 the help page.
    Browser& b = openWith(store::kTitle, {"B", "A"}, "<F1> <Esc> <Enter>");
    const std::string before = b.controlFile();
    pc::HeapBlock hog;
    // Takes all the heap except c.free bytes. The block has to stay in scope until the sort has
    // been tried.
    ASSERT_TRUE(pc::HeapBlock::tryAllocate(b.machine.heap, b.machine.heap.freeBytes() - c.free, hog));
    sortBy(c.item);
    ASSERT_GE(b.shots.size(), 2u);
    EXPECT_TRUE(cellsContain(b.shots[0], "Zu wenig Speicher !!!")) << c.item;
    EXPECT_TRUE(cellsContain(b.shots[1], c.page)) << c.item << " " << c.free;
    EXPECT_EQ(b.controlFile(), before);
  }
}

// With the least memory the limits allow, a sort of the whole order still succeeds: its keys
// take no more than the block sizes the limits are made for.
TEST_F(SortTest, SucceedsAtTheMemoryLimit) {
  for (const int item : {1, 10}) {
    Browser& b = openWith(store::kTitle, {"B", "A", "C"}, kAscending);
    pc::HeapBlock hog;
    ASSERT_TRUE(pc::HeapBlock::tryAllocate(b.machine.heap, b.machine.heap.freeBytes() - (item == 10 ? 106000 : 86000), hog));
    const auto str = sortBy(item);
    EXPECT_EQ(str.size(), 4u) << item;
    EXPECT_EQ(b.machine.heap.freeBytes(), item == 10 ? 106000u : 86000u);  // all given back
  }
}

// Text keys are kept for every film, far beyond the 1590 that one block of 41-byte keys holds.
TEST_F(SortTest, SortsTenThousandTitles) {
  // Ten thousand different titles leave no equal keys, so there is one correct order and std::sort
  // can provide it without the reference sort.
  openFilms(Options{10000, kDescending, {}});
  const auto str = sortBy(1);
  ASSERT_EQ(str.size(), 10001u);
  std::vector<std::pair<std::string, std::uint16_t>> titles;
  for (std::uint16_t p = 1; p <= 10000; ++p) titles.emplace_back(titleOf(p), p);
  // The titles compare as text, not by number: "Titel 9999" comes first and "Titel 10000" only
  // just before "Titel 1000".
  std::sort(titles.begin(), titles.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  for (std::size_t k = 0; k < titles.size(); ++k) ASSERT_EQ(str[k + 1], titles[k].second) << k;
}

class DeleteAllFound : public SearchTest {};

TEST_F(DeleteAllFound, CutsTheFoundEntriesAndKeepsTheHeaderWord) {
  Browser& b = openWith(store::kTitle, std::vector<std::string>(6, "Film"), "j");
  // Positions 2 and 5 hold films 5 and 2, so 6, 4, 3 and 1 remain in their old order. The header
  // 99 is unlike any count here, so it can be seen to survive; the sort, by contrast, writes the
  // count there.
  showInOrder(b, {6, 5, 4, 3, 2, 1}, 99);
  const std::string data = b.dataFile();
  b.holdFoundList({2, 5});
  b.modes.readingMode = false;
  b.modes.foundMode = true;
  browse::showFirstFound(b.ws);
  browse::deleteAllFound(b.ws);
  EXPECT_EQ(words(b.controlFile()), (std::vector<std::uint16_t>{99, 6, 4, 3, 1}));
  // Deleting takes entries out of the control file only; the records stay in the data file.
  EXPECT_EQ(b.dataFile(), data);
  EXPECT_EQ(b.dataSet.recordCount, 4);
  EXPECT_EQ(b.dataSet.currentPosition, 1);
  EXPECT_FALSE(b.found.held);
  EXPECT_TRUE(b.modes.readingMode);
  EXPECT_FALSE(b.modes.foundMode);
  EXPECT_EQ(b.row(25), " Lesen 1/4 ║  F1 Hilfe  F3 Ändern  F6 Block  F8 Gefunden");
  EXPECT_TRUE(cellsContain(b.shots.front(), " Alle gesuchte Datensätze löschen ? [J/N]"));
}

TEST_F(DeleteAllFound, RefusesToDeleteEveryRecordAndAsksFirst) {
  for (const bool all : {true, false}) {
    // With all three films found, the error message needs just one Enter. With one film found the
    // question appears, and "n" declines it. Both ways must leave the file, the list and found
    // mode untouched.
    Browser& b = openWith(store::kTitle, std::vector<std::string>(3, "Film"), all ? "<Enter>" : "n");
    const std::string before = b.controlFile();
    b.holdFoundList(all ? std::vector<std::uint16_t>{1, 2, 3} : std::vector<std::uint16_t>{2});
    b.modes.readingMode = false;
    b.modes.foundMode = true;
    browse::deleteAllFound(b.ws);
    EXPECT_EQ(b.controlFile(), before);
    EXPECT_TRUE(b.found.held);
    EXPECT_TRUE(b.modes.foundMode);
    if (all) {
      EXPECT_TRUE(cellsContain(b.shots.front(), "Fehler - Es würden keine Datensätze übrigbleiben !!!"));
    }
  }
}

}  // namespace
}  // namespace browse_test
