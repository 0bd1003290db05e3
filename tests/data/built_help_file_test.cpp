// The SPULWERK.HLP that the build ships, read the way the help viewer reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pc/cp437.h"
#include "tests/data/help_reader.h"
#include "tui/help_pages.h"

namespace {

using data_test::ViewedHelpFile;

class BuiltHelpFile : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bytes_ = new std::string(data_test::readBinaryFile(std::string(SPULWERK_SHARE_DIR) + "/SPULWERK.HLP"));
    file_ = new ViewedHelpFile(data_test::viewHelpFile(*bytes_));
  }
  static void TearDownTestSuite() {
    delete file_;
    delete bytes_;
  }
  static const std::string& bytes() { return *bytes_; }
  static const ViewedHelpFile& file() { return *file_; }
  static std::string_view pageText(int page) {
    return file().pages[static_cast<std::size_t>(page - 1)].text;
  }

 private:
  static inline std::string* bytes_ = nullptr;
  static inline ViewedHelpFile* file_ = nullptr;
};

bool hasVisibleText(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c != ' ' && c != '\r' && c != '\n'; });
}

TEST_F(BuiltHelpFile, LoadsWithinTheViewersLimits) {
  ASSERT_FALSE(bytes().empty()) << "SPULWERK.HLP missing in " << SPULWERK_SHARE_DIR;
  EXPECT_LE(bytes().size(), 65534u);
  const auto markers = std::count(bytes().begin(), bytes().end(), static_cast<char>(0xF8));
  EXPECT_LE(markers, 120);
  const int highest = *std::max_element(tui::help::kAllPages.begin(), tui::help::kAllPages.end());
  // The page after the highest one must exist too: its marker closes the highest page.
  EXPECT_GT(static_cast<int>(file().pages.size()), highest);
}

TEST_F(BuiltHelpFile, EveryPageTheProgramShowsHasText) {
  for (const std::uint8_t page : tui::help::kAllPages) {
    ASSERT_LT(page, file().pages.size()) << "page " << int(page) << " is not in the file";
    const auto& screens = file().pages[page - 1u].screens;
    for (std::size_t s = 0; s < screens.size(); ++s)
      EXPECT_TRUE(hasVisibleText(screens[s])) << "page " << int(page) << ", screen " << s + 1;
  }
}

TEST_F(BuiltHelpFile, EveryScreenFitsTheWindowWithoutScrolling) {
  for (std::size_t p = 0; p + 1 < file().pages.size(); ++p)
    for (std::size_t s = 0; s < file().pages[p].screens.size(); ++s)
      EXPECT_FALSE(data_test::fitScreen(file().pages[p].screens[s]).scrolls)
          << "page " << p + 1 << ", screen " << s + 1;
}

TEST_F(BuiltHelpFile, LinesEndWithCrLf) {
  for (std::size_t i = 0; i < bytes().size(); ++i) {
    if (bytes()[i] == '\r') {
      ASSERT_LT(i + 1, bytes().size());
      EXPECT_EQ(bytes()[i + 1], '\n') << "CR without LF at byte " << i;
    }
    if (bytes()[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes()[i - 1] == '\r') << "LF without CR at byte " << i;
    }
  }
  ASSERT_GE(bytes().size(), 2u);
  EXPECT_EQ(bytes().substr(bytes().size() - 2), "\r\n");
}

// Markers and screen breaks are recognised anywhere by the viewer; they may only stand where
// they are meant: a marker first on its line, a screen break as a line of its own.
TEST_F(BuiltHelpFile, MarkersAndScreenBreaksStandAlone) {
  std::size_t lineStart = 0;
  while (lineStart < bytes().size()) {
    std::size_t end = bytes().find("\r\n", lineStart);
    if (end == std::string::npos) end = bytes().size();
    const std::string_view line(bytes().data() + lineStart, end - lineStart);
    const std::size_t marker = line.find(static_cast<char>(0xF8));
    EXPECT_TRUE(marker == std::string_view::npos || marker == 0) << "marker inside: " << line;
    if (marker != 0 && line.find('~') != std::string_view::npos) {
      EXPECT_EQ(line, "~") << "screen break inside a text line";
    }
    lineStart = end + 2;
  }
}

// The text is CP437, not the UTF-8 of its source: umlauts are single bytes.
TEST_F(BuiltHelpFile, TextIsInCodePage437) {
  const std::string undo = pc::utf8ToCp437("Alles Rückgängig");
  ASSERT_EQ(undo.size(), 16u);
  EXPECT_NE(pageText(tui::help::kUndoAllDeletions).find(undo), std::string_view::npos);
  EXPECT_EQ(bytes().find("\xC3\xBC"), std::string::npos) << "UTF-8 \"ü\" in the help file";
  EXPECT_EQ(bytes().find("\xC3\xA4"), std::string::npos) << "UTF-8 \"ä\" in the help file";
}

// Pages are numbered by their markers; a page that slipped would show the wrong text. Each
// sample pairs a page with a word its topic cannot do without.
TEST_F(BuiltHelpFile, PagesMatchTheirTopics) {
  struct Sample {
    std::uint8_t page;
    const char* word;
  };
  const Sample samples[] = {
      {tui::help::kWelcome, "Willkommen"},
      {tui::help::kConfirmExit, "beendet"},
      {tui::help::kSaverMinutes, "Minuten"},
      {tui::help::kSortDirection, "Absteigend"},
      {tui::help::kPrinterPaperOut, "Papier"},
      {tui::help::kDriverWrongFormat, "515 Bytes"},
      {tui::help::kReadingTable, "Strg+F"},
      {tui::help::kRecordForm, "F2"},
      {tui::help::kSearchField, "Restzeit"},
      {tui::help::kControlFileRebuilt, "NAME.STR"},
  };
  for (const Sample& sample : samples)
    EXPECT_NE(pageText(sample.page).find(pc::utf8ToCp437(sample.word)), std::string_view::npos)
        << "page " << int(sample.page) << " should mention " << sample.word;
}

}  // namespace
