/*
 * Checks Dos::findAll against real files: a test writes host files into the fixture's temporary
 * directory, searches with a mask and an attribute byte, and compares names, order, sizes,
 * attributes or time stamps. find() checks the DOS error code on the way and returns the entries,
 * which names() and sorted() reduce to comparable lists. Masks without a path work because the
 * fixture has already made that directory the working directory.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "pc/cp437.h"

namespace {

using namespace pc::literals;
using pc_test::DosTest;
namespace dos = pc::dos;

std::vector<pc::Text> names(const std::vector<pc::DirEntry>& entries) {
  std::vector<pc::Text> out;
  for (const auto& e : entries) out.push_back(e.name);
  return out;
}

std::vector<pc::Text> sorted(std::vector<pc::Text> v) {
  std::sort(v.begin(), v.end());
  return v;
}

const pc::DirEntry* entryNamed(const std::vector<pc::DirEntry>& entries, const pc::Text& name) {
  for (const auto& e : entries)
    if (e.name == name) return &e;
  return nullptr;
}

void setModificationTime(const std::string& path, int year, int month, int day, int hour,
                         int minute, int second) {
  // tm counts years from 1900 and months from 0, so March 1994 goes in as 94 and 2.
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // -1 lets mktime work out whether summer time applies on that date; a fixed 0 could shift a
  // summer stamp by an hour.
  local.tm_isdst = -1;
  const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

class FindTest : public DosTest {
 protected:
  // A wrong error code is reported but does not end the test, as EXPECT_EQ is not fatal; whatever
  // findAll left in out comes back either way.
  std::vector<pc::DirEntry> find(const pc::Text& mask, std::uint8_t attributes, int expected = 0) {
    std::vector<pc::DirEntry> out;
    EXPECT_EQ(dos.findAll(mask, attributes, out), expected) << mask;
    return out;
  }
};

TEST_F(FindTest, MasksMatchNameAndExtensionAndShowTheDiskSpelling) {
  dir.write("DEMO.DAT", "1");
  dir.write("filme.dat", "22");
  dir.write("README", "333");
  dir.write("notes.txt", "4444");
  EXPECT_EQ(sorted(names(find("*.DAT", 0))), (std::vector<pc::Text>{"DEMO.DAT", "filme.dat"}));
  EXPECT_EQ(sorted(names(find("*.*", 0))),
            (std::vector<pc::Text>{"DEMO.DAT", "README", "filme.dat", "notes.txt"}));
  EXPECT_EQ(names(find("FILME.DAT", 0)), std::vector<pc::Text>{"filme.dat"});
  EXPECT_EQ(find("notes.txt", 0).front().size, 4u);
  find("*.PRN", 0x3F, dos::kNoMoreFiles);
}

// Whatever order the host's directory holds them in: by DOS name without regard to case,
// case twins by their spelling on disk, code page 437 letters after Z.
TEST_F(FindTest, EntriesComeInTheOrderOfTheirNames) {
  for (const char* n : {"Z.DAT", "filme.dat", "b.dat", "Ärger.dat", "FILME.DAT", "A.DAT"})
    dir.write(n, "");
  // Compared without sorted(), as the order itself is under test: b.dat stands before FILME.DAT
  // although 'b' (0x62) is a higher byte than 'F' (0x46).
  EXPECT_EQ(names(find("*.DAT", 0)),
            (std::vector<pc::Text>{"A.DAT", "b.dat", "FILME.DAT", "filme.dat", "Z.DAT",
                                   "Ärger.dat"_cp}));
}

TEST_F(FindTest, DirectoriesOnlyWhenTheirBitIsAsked) {
  dir.write("FILE.DAT", "");
  dir.makeDirectory("ARCHIV.DAT");
  EXPECT_EQ(names(find("*.DAT", 0)), std::vector<pc::Text>{"FILE.DAT"});
  // The directory bit adds directories to the files; it does not filter the files out.
  EXPECT_EQ(sorted(names(find("*.DAT", dos::kDirectory))),
            (std::vector<pc::Text>{"ARCHIV.DAT", "FILE.DAT"}));
  const auto all = find("*.DAT", 0x3F);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(entryNamed(all, "ARCHIV.DAT")->attributes, dos::kDirectory);
  EXPECT_EQ(entryNamed(all, "ARCHIV.DAT")->size, 0u);
  EXPECT_EQ(entryNamed(all, "FILE.DAT")->attributes, 0);
}

TEST_F(FindTest, OnlyNamesDosCouldHoldAreListed) {
  for (const char* good : {"A.DAT", "filme.dat", "ÄRGER.DAT", "_X-1~!.DAT", "NOEXT"})
    dir.write(good, "");
  // Refused for a second dot, a blank, brackets, a plus sign, a leading dot, nine characters
  // before the dot, four after it, and two signs: § sits among the control codes of code page 437
  // (0x15), € is not in it.
  for (const char* bad : {"AB.C.DAT", "A B.DAT", "[1].DAT", "A+B.DAT", ".hidden.dat",
                          "NEUNZEHNZ.DAT", "FILM.DATA", "film\u00A7.dat", "\u20ACURO.DAT"})
    dir.write(bad, "");
  dir.makeDirectory(".cache");
  EXPECT_EQ(sorted(names(find("*.*", 0x27))),  // all but directories
            (std::vector<pc::Text>{"A.DAT", "NOEXT", "_X-1~!.DAT", "filme.dat", "\x8eRGER.DAT"}));
}

TEST_F(FindTest, ReadOnlyFilesAreMarkedAndListedWhateverTheMask) {
  dir.write("LOCKED.PRN", std::string(515, 'x'));
  ASSERT_EQ(::chmod((dir / "LOCKED.PRN").c_str(), 0444), 0);
  // 0x3E is 0x3F without bit 0, the read-only bit: the file is found even when the search does not
  // ask for that attribute.
  for (const std::uint8_t mask : {0x00, 0x3E, 0x3F}) {
    const auto found = find("*.PRN", mask);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].attributes, dos::kReadOnly);
    EXPECT_EQ(found[0].size, 515u);
  }
}

TEST_F(FindTest, DotEntriesAppearFirstInASubdirectoryWhenDirectoriesAreAsked) {
  dir.makeDirectory("SUB");
  dir.write("SUB/X.TXT", "");
  EXPECT_EQ(names(find("SUB\\*.*", dos::kDirectory)), (std::vector<pc::Text>{".", "..", "X.TXT"}));
  EXPECT_EQ(names(find("sub/*.*", 0)), std::vector<pc::Text>{"X.TXT"});
  EXPECT_EQ(names(find("SUB\\*.TXT", dos::kDirectory)), std::vector<pc::Text>{"X.TXT"});
  const auto dots = find("SUB\\*.*", dos::kDirectory);
  EXPECT_EQ(dots[1].attributes & dos::kDirectory, dos::kDirectory);
  std::vector<pc::DirEntry> root;
  // The root directory has no parent and so no dot entries, even with the directory bit set.
  ASSERT_EQ(dos.findAll("\\*.*", dos::kDirectory, root), 0);
  EXPECT_EQ(entryNamed(root, ".."), nullptr);
  EXPECT_EQ(entryNamed(root, "."), nullptr);
}

TEST_F(FindTest, OnlyNamesOfAtMostTwelveCp437CharactersAreListed) {
  dir.write("abcdefgh.txt", "");    // 12
  dir.write("abcdefghi.txt", "");   // 13
  dir.write("Übersich.txt", "");    // 12 characters, 13 bytes of UTF-8
  dir.write("日本.txt", "");
  // Twelve characters, so the tab and not the length keeps this name out.
  dir.write("tab\tname.txt", "");
  dir.write(" lead.txt", "");
  EXPECT_EQ(sorted(names(find("*.TXT", 0x3F))),
            sorted({"abcdefgh.txt", "Übersich.txt"_cp}));
}

TEST_F(FindTest, TimeStampsAreLocalTimeInDosSteps) {
  dir.write("OLD.DAT", "");
  dir.write("ANCIENT.DAT", "");
  setModificationTime(dir / "OLD.DAT", 1994, 3, 9, 8, 5, 7);
  setModificationTime(dir / "ANCIENT.DAT", 1975, 6, 1, 12, 0, 0);
  const auto found = find("*.DAT", 0);
  const pc::DirEntry* old = entryNamed(found, "OLD.DAT");
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->year, 1994);
  EXPECT_EQ(old->month, 3);
  EXPECT_EQ(old->day, 9);
  EXPECT_EQ(old->hour, 8);
  EXPECT_EQ(old->minute, 5);
  EXPECT_EQ(old->second, 6);  // DOS keeps seconds in steps of two
  // A time before 1980 is raised to the first DOS day as a whole: June 1975 gives 1 January 1980,
  // not June 1980.
  const pc::DirEntry* ancient = entryNamed(found, "ANCIENT.DAT");
  ASSERT_NE(ancient, nullptr);
  EXPECT_EQ(ancient->year, 1980);  // the earliest DOS date
  EXPECT_EQ(ancient->month, 1);
  EXPECT_EQ(ancient->day, 1);
}

TEST_F(FindTest, EntriesThatCannotBeExaminedOrOpenedAreSkipped) {
  dir.write("REAL.DAT", "");
  ASSERT_EQ(::symlink("nowhere", (dir / "BROKEN.DAT").c_str()), 0);
  // Opening a FIFO for reading can block until a writer appears, so a pipe must not be listed as a
  // file.
  ASSERT_EQ(::mkfifo((dir / "PIPE.DAT").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("REAL.DAT", (dir / "LINK.DAT").c_str()), 0);
  EXPECT_EQ(sorted(names(find("*.DAT", 0x3F))), (std::vector<pc::Text>{"LINK.DAT", "REAL.DAT"}));
}

TEST_F(FindTest, MissingDirectoriesAndVolumeLabelSearches) {
  dir.write("A.DAT", "");
  find("NODIR\\*.*", 0x3F, dos::kPathNotFound);
  find("A.DAT\\*.*", 0x3F, dos::kPathNotFound);
  // The volume bit alone asks for a label and finds none, though A.DAT fits the mask; with the
  // directory bit added, files are listed again.
  find("*.*", dos::kVolumeLabel, dos::kNoMoreFiles);
  EXPECT_EQ(find("*.DAT", dos::kVolumeLabel | dos::kDirectory).size(), 1u);
}

TEST_F(FindTest, AFindFaultReportsItsErrorAndNoEntries) {
  dir.write("A.DAT", "");
  // The rule is held against the search mask, not the names found: the second search lists A.DAT
  // without a fault.
  plan("find:*.DAT=152");
  find("*.DAT", 0, dos::kDriveNotReady);
  EXPECT_EQ(find("A.*", 0).size(), 1u);
}

}  // namespace
