// Searching by comparison (year, running time, age rating) and over cassettes (remaining time,
// all remaining times), and the number reading they share with the sort by year.
#include "browse/number_text.h"
#include "browse/search_records.h"
#include "browse/search_steps.h"
#include "tests/browse/search_fixture.h"

namespace browse_test {
namespace {

namespace field = browse::search_field;

TEST(NumberText, TheConversionNamesWhereItBreaksOff) {
  struct Case {
    const char* text;
    std::int64_t value;
    std::size_t failedAt;
  } cases[] = {{"1985", 1985, 0}, {"  90", 90, 0},   {"+7", 7, 0},     {"-1985", -1985, 0},
               {"$1F", 31, 0},    {"", 0, 1},        {"   ", 0, 4},    {"-", 0, 2},
               {"12x", 0, 3},     {"90 ", 0, 3},     {"D/1985", 0, 1}, {"1/1985", 0, 2},
               {"99999", 99999, 0}, {"99999999999", 0, 10}};
  for (const Case& c : cases) {
    const browse::Conversion r = browse::convertNumber(c.text);
    EXPECT_EQ(r.failedAt, c.failedAt) << c.text;
    if (c.failedAt == 0) {
      EXPECT_EQ(r.value, c.value) << c.text;
    }
  }
}

TEST(NumberText, SearchAndSortTakeTheYearByTheirOwnRules) {
  struct Case {
    const char* countryYear;
    std::optional<std::uint16_t> searched;
    std::uint16_t sorted;
  } cases[] = {
      {"D/1985", 1985, 1985}, {"1985-90", 1985, 1985}, {"1/1985", 1, 1985}, {"USA", std::nullopt, 0},
      {"USA 1995", 1995, 1995}, {"", std::nullopt, 0}, {"BRD/F 1987", 1987, 1987},
      // A minus sign right before the digits is a dash.
      {"D-1985", 1985, 1985}, {"GB-1960 ", 1960, 1960},
      // More than 16 bits hold is no year.
      {"X123456", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(browse::searchYear(c.countryYear), c.searched) << c.countryYear;
    EXPECT_EQ(browse::sortYear(c.countryYear), c.sorted) << c.countryYear;
  }
}

TEST(NumberText, RecordNumbersThatAreNoNumberCountAsNought) {
  EXPECT_EQ(browse::recordNumber("90"), 90);
  EXPECT_EQ(browse::recordNumber(""), 0);
  EXPECT_EQ(browse::recordNumber("abc"), 0);
  EXPECT_EQ(browse::recordNumber(" 9 "), 0);
  EXPECT_EQ(browse::recordNumber("-90"), 90);
  EXPECT_EQ(browse::recordNumber("70000"), 0);
}

struct ComparisonCase {
  const char* typed;
  const char* normalised;  // searchText afterwards; empty: no search
};

TEST(Comparison, IsNormalisedOrRefused) {
  const ComparisonCase cases[] = {
      {"<90", "<90"},   {"= 90", "=90"},  {" >1990", ">1990"}, {"=  90", "= 90"},
      {"90", ""},       {"<9x", ""},      {"<", ""},           {"", ""},
      {"<90 ", "<90"},  {"<900 ", ""},    {"<$5A", "<$5A"}, {"<-5", "<-5"},      {">99999", ">99999"},
  };
  for (const ComparisonCase& c : cases) {
    browse::SearchState s;
    s.text = c.typed;
    browse::parseComparison(s);
    EXPECT_EQ(s.text, c.normalised) << c.typed;
  }
  browse::SearchState s;
  s.text = "= 90";
  browse::parseComparison(s);
  EXPECT_EQ(s.compareOperator, '=');
  EXPECT_EQ(s.compareNumber, 90);
  EXPECT_TRUE(browse::compares(s, 90));
  EXPECT_FALSE(browse::compares(s, 91));
}

// Criteria beyond 0..65535 compare arithmetically: nothing is below -5, everything is below
// 99999.
TEST(Comparison, NumbersOutsideSixteenBitsCompareAsTheyAre) {
  browse::SearchState s;
  s.text = "<-5";
  browse::parseComparison(s);
  EXPECT_FALSE(browse::compares(s, 0));
  s.text = ">-5";
  browse::parseComparison(s);
  EXPECT_TRUE(browse::compares(s, 0));
  s.text = "<99999";
  browse::parseComparison(s);
  EXPECT_TRUE(browse::compares(s, 65535));
}

struct NumberCase {
  const char* name;
  int field;
  int formLine;
  std::vector<std::string> values;
  std::string criterion;
  std::vector<std::uint16_t> hits;  // empty: nothing found, or no search
  const char* statusText;           // the search text the found status names
};

class NumberSearch : public SearchTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberSearch, ComparesEveryRecordsValue) {
  const NumberCase& c = GetParam();
  Browser& b = openWith(c.formLine, c.values, c.criterion + " <Enter> <Enter>");
  browse::searchRecords(searcher().ctx, c.field);
  EXPECT_EQ(b.foundEntries(), c.hits);
  if (!c.hits.empty()) {
    EXPECT_EQ(b.lastSearch.text, c.statusText);
    EXPECT_NE(b.row(25).find(std::string("Gesucht: \"") + c.statusText + "\""), std::string::npos) << b.row(25);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NumberSearch,
    ::testing::Values(
        NumberCase{"ShorterThan90WithEmptyRunningTimes", field::kRunningTime, store::kLengthMinutes,
                   {"89", "", "90", "120", "abc", "9"}, "\"<90\"", {1, 2, 5, 6}, "<90"},
        NumberCase{"EqualWithABlank", field::kRunningTime, store::kLengthMinutes, {"90", "91", "090"},
                   "\"= 90\"", {1, 3}, "=90"},
        NumberCase{"NoOperatorNoSearch", field::kRunningTime, store::kLengthMinutes, {"90"}, "90", {}, ""},
        NumberCase{"LettersAfterTheNumberNoSearch", field::kRunningTime, store::kLengthMinutes, {"9"}, "\"<9x\"",
                   {}, ""},
        NumberCase{"AgeRating", field::kAgeRating, store::kAgeRating, {"12", "16", "18", ""}, "\">12\"",
                   {2, 3}, ">12"},
        NumberCase{"YearAfter1990", field::kYear, store::kCountryYear,
                   {"USA/1995", "D/1985", "1/1985", "USA", "1985-90", "D-1995"}, "\">1990\"", {1, 6}, ">1990"},
        NumberCase{"YearOne", field::kYear, store::kCountryYear, {"1/1985", "USA"}, "\"=1\"", {1}, "=1"},
        NumberCase{"MinusCriterionFindsNothingBelow", field::kRunningTime, store::kLengthMinutes,
                   {"0", "90"}, "\"<-5\"", {}, ""},
        NumberCase{"HugeCriterionFindsEverythingBelow", field::kRunningTime, store::kLengthMinutes,
                   {"0", "999"}, "\"<9999\"", {1, 2}, "<9999"}),
    [](const auto& info) { return std::string(info.param.name); });

// Films given as (cassette, free time).
class CassetteSearch : public SearchTest {
 protected:
  Browser& openFilms(const std::vector<std::pair<std::string, std::string>>& films, const std::string& keys) {
    std::vector<std::string> cassettes, free;
    for (const auto& [c, f] : films) {
      cassettes.push_back(c);
      free.push_back(f);
    }
    Browser& b = openWith(store::kCassette, cassettes, keys);
    setField(b, store::kFreeMinutes, free);
    return b;
  }
};

// Cassette 12 (free 120, then 45) and cassette 7 (200): one entry per cassette in cassette
// order, each the film with the least free tape.
TEST_F(CassetteSearch, AllRemainingTimesListTheLastFilmOfEveryCassette) {
  Browser& b = openFilms({{"12", "120"}, {"7", "200"}, {"12", "45"}}, "<Enter>");
  browse::searchRecords(searcher().ctx, field::kAllRemainingTimes);
  EXPECT_EQ(b.foundEntries(), (std::vector<std::uint16_t>{2, 3}));
  EXPECT_EQ(b.view.tableLayout, 3);
  EXPECT_EQ(b.text(62, 4, 2), "│7");
  EXPECT_EQ(b.row(25), " Gefunden: 1/2  \"Letzte Filme auf Cassette\"   Aktuelle DatensatzNr.: 2");
}

TEST_F(CassetteSearch, RemainingTimeKeepsTheCassettesWhoseLastFilmMatches) {
  Browser& b = openFilms({{"12", "120"}, {"7", "200"}, {"12", "45"}}, "\"<60\" <Enter> <Enter>");
  browse::searchRecords(searcher().ctx, field::kRemainingTime);
  EXPECT_EQ(b.foundEntries(), std::vector<std::uint16_t>{3});
  EXPECT_EQ(b.row(25), " Gefunden: 1/1    Gesucht: \"<60\"     Aktuelle DatensatzNr.: 3");
}

TEST_F(CassetteSearch, CassettesAreGroupedByTheirPaddedNumber) {
  // 12 and 0012 are one cassette; A1 is its own (key 00A1); the empty cassette is 0000.
  Browser& b = openFilms({{"A1", "30"}, {"0012", "50"}, {"12", "40"}, {"", "10"}, {"a1", "20"}, {"7", "5"}}, "<Enter>");
  browse::searchRecords(searcher().ctx, field::kAllRemainingTimes);
  EXPECT_EQ(b.foundEntries(), (std::vector<std::uint16_t>{4, 6, 3, 5}));
}

// An empty or unreadable free time counts as 0 minutes and so stands for its cassette. (Free
// times of 1000 minutes and more, which never count, need four digits: the field holds three.)
TEST_F(CassetteSearch, FreeTimesThatAreNoNumberCountAsNought) {
  Browser& b = openFilms({{"2", "999"}, {"3", ""}, {"3", "10"}, {"4", "xx"}, {"4", "5"}}, "<Enter>");
  browse::searchRecords(searcher().ctx, field::kAllRemainingTimes);
  EXPECT_EQ(b.foundEntries(), (std::vector<std::uint16_t>{1, 2, 4}));
}

TEST_F(CassetteSearch, TheLastRunIsEvaluatedLikeTheOthers) {
  Browser& b = openFilms({{"9", "50"}, {"1", "80"}, {"9", "20"}, {"9", "60"}}, "<Enter>");
  browse::searchRecords(searcher().ctx, field::kAllRemainingTimes);
  EXPECT_EQ(b.foundEntries(), (std::vector<std::uint16_t>{2, 3}));
}

TEST_F(CassetteSearch, EveryFilmOnOneCassetteGivesOneEntry) {
  Browser& b = openFilms({{"5", "90"}, {"5", "30"}, {"5", "60"}}, "<Enter>");
  browse::searchRecords(searcher().ctx, field::kAllRemainingTimes);
  EXPECT_EQ(b.foundEntries(), std::vector<std::uint16_t>{2});
}

// Films without a cassette share the cassette 0000.
TEST_F(CassetteSearch, FilmsWithoutACassetteAreOneCassette) {
  Browser& b = openFilms({{"", "50"}, {"", "20"}}, "<Enter>");
  browse::searchRecords(searcher().ctx, field::kAllRemainingTimes);
  EXPECT_EQ(b.foundEntries(), std::vector<std::uint16_t>{2});
}

// A remaining-time search that ran turns the table to the layout with "Cass", "Start" and
// "Frei" even when it finds nothing. From reading mode only the status line is rewritten, so
// the page on the screen keeps its old columns until it is drawn again; from found mode the
// reading view is drawn anew in the new layout.
TEST_F(CassetteSearch, NothingFoundStillSwitchesToTheRemainingTimeLayout) {
  for (const bool fromFoundMode : {false, true}) {
    Browser& b = openFilms({{"1", "50"}, {"2", "20"}}, "\"<5\" <Enter> <Enter>");
    browse::showCurrentView(b.ws);
    if (fromFoundMode) {
      b.holdFoundList({2});
      b.modes.readingMode = false;
      b.modes.foundMode = true;
      browse::showFirstFound(b.ws);
    }
    browse::searchRecords(searcher().ctx, field::kRemainingTime);
    EXPECT_FALSE(b.found.held);
    EXPECT_TRUE(b.modes.readingMode);
    EXPECT_EQ(b.view.tableLayout, 3);
    EXPECT_EQ(b.text(42, 2, 12), fromFoundMode ? "  Quelle  │L" : "      Genre ") << fromFoundMode;
    EXPECT_EQ(b.row(25).substr(0, 10), " Lesen 1/2") << fromFoundMode;
  }
}

TEST_F(CassetteSearch, TooLittleMemoryForTheWorkBlocksFindsNothing) {
  Browser& b = openFilms({{"1", "10"}}, "<Enter>");
  pc::HeapBlock hog;
  // Room for the FoundList and exactly 70000 bytes more: not above 70000.
  ASSERT_TRUE(pc::HeapBlock::tryAllocate(b.machine.heap, b.machine.heap.freeBytes() - 90000, hog));
  browse::searchRecords(searcher().ctx, field::kAllRemainingTimes);
  ASSERT_FALSE(b.shots.empty());
  EXPECT_TRUE(cellsContain(b.shots.back(), "Nicht mehr genug Speicher vorhanden ! - Abbruch"));
  EXPECT_FALSE(b.found.held);
  EXPECT_EQ(b.machine.heap.freeBytes(), 90000u);  // the FoundList was given back
}

}  // namespace
}  // namespace browse_test
