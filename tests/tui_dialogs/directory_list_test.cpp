// The file dialog's directory list: names, size and date texts, and its capacity.
#include <gtest/gtest.h>

#include <set>

#include "tests/tui_dialogs/rig.h"
#include "tests/tui_dialogs/temp_directory.h"
#include "tui/directory_list.h"

namespace dialogs_test {
namespace {

using namespace pc::literals;

// Day, hour and minute are padded with a zero to two digits: 1994, 3, 5, 9, 7 gives "Mär 05, 1994
// 09:07", with two blanks before the time. The expected texts go through _cp because the function
// returns code page 437, where "ä" is a single byte.
TEST(DirectoryDateText, GermanMonthNamesAndTwoDigitFields) {
  struct Case {
    int year, month, day, hour, minute;
    std::string_view expected;
  } cases[] = {
      {1994, 3, 9, 8, 5, "Mär 09, 1994  08:05"_cp},
      {1994, 3, 5, 9, 7, "Mär 05, 1994  09:07"_cp},
      {1980, 1, 1, 0, 0, "Jan 01, 1980  00:00"_cp},
      {2023, 12, 31, 23, 59, "Dez 31, 2023  23:59"_cp},
      {2001, 10, 10, 10, 10, "Okt 10, 2001  10:10"_cp},
      {1999, 5, 20, 12, 0, "Mai 20, 1999  12:00"_cp},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tui::directoryDateText(c.year, c.month, c.day, c.hour, c.minute), c.expected);
}

// ANDERS.TXT does not match the mask, so three of the four entries remain. SUB.DAT shows that the
// mask applies to directories too.
TEST(ReadDirectory, FilesGetTheirSizeDirectoriesABackslashAndDir) {
  TempDirectory dir;
  dir.file("A.DAT", 1934);
  dir.file("LEER.DAT");
  dir.file("ANDERS.TXT", 5);
  dir.directory("SUB.DAT");
  dir.stamp("A.DAT", 1994, 3, 9, 8, 5);
  Rig rig("");
  tui::DirectoryList list;
  ASSERT_EQ(tui::readDirectory(rig.machine->dos, "*.DAT", 0x3F, list), 3);
  EXPECT_FALSE(list.truncated);
  // The names are collected in a set because the order in which the directory search delivers them
  // is not fixed here.
  std::set<std::string> seen;
  for (int i = 1; i <= list.count(); ++i) {
    const tui::DirectoryListEntry& e = list.entry(i);
    seen.insert(e.name);
    if (e.name == "A.DAT") {
      EXPECT_EQ(e.sizeText, "1934");
      EXPECT_EQ(e.dateText, "Mär 09, 1994  08:05"_cp);
    } else if (e.name == "LEER.DAT") {
      EXPECT_EQ(e.sizeText, "0");
    } else {
      EXPECT_EQ(e.name, "SUB.DAT\\");
      EXPECT_EQ(e.sizeText, "[DIR]");
    }
  }
  EXPECT_EQ(seen, (std::set<std::string>{"A.DAT", "LEER.DAT", "SUB.DAT\\"}));
  // Entries count from 1. An index outside 1..count, here 0 and 4, gives an empty entry instead of
  // reading past the list.
  EXPECT_EQ(list.entry(0).name, "");
  EXPECT_EQ(list.entry(4).name, "");
}

TEST(ReadDirectory, HoldsTheFirst200EntriesAndNotesTheRest) {
  TempDirectory dir;
  for (int i = 0; i < 205; ++i) dir.file("F" + std::to_string(1000 + i) + ".DAT");
  Rig rig("");
  tui::DirectoryList list;
  EXPECT_EQ(tui::readDirectory(rig.machine->dos, "*.DAT", 0x3F, list), 200);
  EXPECT_TRUE(list.truncated);
  std::vector<pc::DirEntry> all;
  // findAll has no limit of 200 and delivers the same search order, so the names can be compared
  // place by place. The list counts from 1, the vector from 0.
  ASSERT_EQ(rig.machine->dos.findAll("*.DAT", 0x3F, all), pc::dos::kOk);
  ASSERT_EQ(all.size(), 205u);
  for (int i = 1; i <= 200; ++i)
    EXPECT_EQ(list.entry(i).name, all[static_cast<std::size_t>(i - 1)].name);
}

TEST(ReadDirectory, NothingFoundGivesAnEmptyList) {
  TempDirectory dir;
  dir.file("A.TXT");
  Rig rig("");
  tui::DirectoryList list;
  // The old entry must be gone after the call: readDirectory replaces the contents of the list and
  // does not append to them.
  list.entries.push_back({"ALT", "1", "x"});
  EXPECT_EQ(tui::readDirectory(rig.machine->dos, "*.DAT", 0x3F, list), 0);
  // A directory that does not exist counts as nothing found, not as an error of its own.
  EXPECT_EQ(tui::readDirectory(rig.machine->dos, "FEHLT\\*.DAT", 0x3F, list), 0);
  EXPECT_EQ(list.count(), 0);
}

}  // namespace
}  // namespace dialogs_test
