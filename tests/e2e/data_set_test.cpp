// Opening, creating and loading data sets in the whole program, and what a failing write
// leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::kLaunchArgument;
using e2e::Sandbox;
using fixtures::words;
using fixtures::wordsOf;

// Past the intro and the help page that every opening shows, into the no-data-set state.
const std::string kToDesk = "<Enter> <Esc> ";
// Datei/Laden, the first entry of the file dialog, and the help page of the opening.
const std::string kLoadFirst = "<Alt-D> l <Enter> <Esc> ";

// The keys name the new data set, fill two fields of its first film and answer j to the save
// question, with a snapshot at each stage; the stored files are then checked byte by byte.
TEST(CreateDataSet, TheFirstFilmIsStoredTwiceAndTheControlFileNamesIt) {
  Sandbox box;
  box.installRuntimeFiles();
  const std::string keys = kToDesk + "<Alt-D> n <snap name> FILME <Enter> <snap form> "
                           "\"Der Pate\" <Enter> \"The Godfather\" <Esc> <snap ask> j <snap shown>";
  const auto r = box.run("spulwerk", {kLaunchArgument}, keys);
  // These keys do not quit the program, and such a run is expected to end with 250; the driver
  // round trip, which leaves by <Alt-X> j, expects 0 instead.
  ASSERT_EQ(r.exitCode, 250) << r.last().dump();

  const auto& name = r.snap("name");
  EXPECT_TRUE(name.rowContains(10, " Neuer Datensatz erstellen ")) << name.dump();
  EXPECT_EQ(SCREEN_AT(name, 20, 11, "Bitte Datensatzname eingeben: "), "Bitte Datensatzname eingeben: ");
  EXPECT_EQ(name.attr(50, 11), 0x1F);

  const auto& form = r.snap("form");
  EXPECT_EQ(SCREEN_AT(form, 1, 2, " Titel .....: "), " Titel .....: ");
  EXPECT_EQ(form.attr(15, 2), 0x1F);
  EXPECT_EQ(SCREEN_AT(form, 1, 25, " 1.Datensatz eingeben "), " 1.Datensatz eingeben ");

  EXPECT_TRUE(r.snap("ask").rowContains(13, " Datensatz speichern ?  [J/N]"));

  const std::string dat = box.readFile("FILME.DAT");
  // Two records of 967 bytes: record 0 is a placeholder holding a copy of the first film, so the
  // films themselves are numbered from 1.
  ASSERT_EQ(dat.size(), 1934u);
  EXPECT_EQ(dat.substr(0, 967), dat.substr(967, 967));
  // A text field starts with its length byte, 8 for "Der Pate". The title occupies that byte plus
  // 40 for text, so the next field has its length at offset 41.
  EXPECT_EQ(dat[0], 8);
  EXPECT_EQ(dat.substr(1, 8), "Der Pate");
  EXPECT_EQ(dat[41], 13);
  EXPECT_EQ(dat.substr(42, 13), "The Godfather");
  // The count comes first, then the record numbers in display order: one film, stored as record 1,
  // each value a 16-bit word with the low byte first.
  EXPECT_EQ(box.readFile("FILME.STR"), words({1, 1}));

  const auto& shown = r.snap("shown");
  EXPECT_EQ(SCREEN_AT(shown, 15, 2, "Der Pate"), "Der Pate");
  EXPECT_EQ(SCREEN_AT(shown, 15, 3, "The Godfather"), "The Godfather");
}

TEST(CreateDataSet, AnExistingNameIsRefused) {
  Sandbox box;
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", fixtures::dataFile(2));
  // The name is typed in lower case and must still clash with FILME.DAT.
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToDesk + "<Alt-D> n filme <Enter> <snap refused> x");
  const auto& s = r.snap("refused");
  // find yields a column and a row, with 0 for text that is not on the screen, so a non-zero
  // column means the message is shown.
  EXPECT_NE(s.find("Datei existiert schon - Bitte anderer Name wählen").first, 0) << s.dump();
  EXPECT_EQ(box.readFile("FILME.DAT"), fixtures::dataFile(2));
}

TEST(LoadDataSet, AFileOfTheWrongSizeIsRefusedWithItsMessage) {
  Sandbox box;
  box.installRuntimeFiles();
  // 1000 bytes are one record of 967 and 33 left over, so the file cannot consist of whole
  // records.
  box.writeFile("KAPUTT.DAT", std::string(1000, 'x'));
  const auto r = box.run("spulwerk", {kLaunchArgument},
                         kToDesk + "<Alt-D> l <Enter> <snap refused> x <snap after>");
  const auto& s = r.snap("refused");
  EXPECT_TRUE(s.rowContains(13, " Datei besitzt falsches Format ")) << s.dump();
  EXPECT_EQ(r.snap("after").text(1, 25, 21), " Kein Datensatz aktiv");
  EXPECT_EQ(box.readFile("KAPUTT.DAT"), std::string(1000, 'x'));
}

TEST(LoadDataSet, TheTableShowsTheFilmsInControlFileOrder) {
  Sandbox box;
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", fixtures::dataFile(3));
  // Three films, to be shown as records 3, 1, 2. The order differs from that of the data file, so
  // a table that ignored the control file would start with Film 1 and fail.
  box.writeFile("FILME.STR", words({3, 3, 1, 2}));
  const auto r = box.run("spulwerk", {kLaunchArgument}, kToDesk + kLoadFirst + "<snap table>");
  const auto& s = r.snap("table");
  EXPECT_EQ(SCREEN_AT(s, 1, 4, "Film 3"), "Film 3");
  EXPECT_EQ(SCREEN_AT(s, 1, 5, "Film 1"), "Film 1");
  EXPECT_EQ(SCREEN_AT(s, 1, 6, "Film 2"), "Film 2");
  EXPECT_EQ(s.attr(1, 4), 0x3F);  // the cursor bar on line 1
  EXPECT_EQ(s.attr(1, 5), 0x0F);
  EXPECT_EQ(SCREEN_AT(s, 1, 25, " Lesen 1/3 "), " Lesen 1/3 ");
  EXPECT_EQ(box.readFile("FILME.STR"), words({3, 3, 1, 2}));
}

TEST(LoadDataSet, AMissingOrEmptyControlFileIsRebuiltWithoutAMessage) {
  struct Case {
    const char* what;
    bool present;
    std::string bytes;
  };
  // In the last case the count claims 7 films but no entries follow. The rebuilt file must say 3,
  // which is the four records of FILME.DAT less the placeholder.
  const Case cases[] = {
      {"missing", false, ""},
      {"empty", true, ""},
      {"only the header", true, words({7})},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.installRuntimeFiles();
    box.writeFile("FILME.DAT", fixtures::dataFile(3));
    if (c.present) box.writeFile("FILME.STR", c.bytes);
    const auto r = box.run("spulwerk", {kLaunchArgument}, kToDesk + kLoadFirst + "<snap table>");
    const auto& s = r.snap("table");
    EXPECT_EQ(SCREEN_AT(s, 1, 4, "Film 1"), "Film 1") << c.what << "\n" << s.dump();
    EXPECT_EQ(SCREEN_AT(s, 1, 6, "Film 3"), "Film 3") << c.what;
    EXPECT_EQ(box.readFile("FILME.STR"), words({3, 1, 2, 3})) << c.what;
  }
}

TEST(LoadDataSet, AControlFileNamingARecordOutsideTheDataFileIsRebuiltWithAMessage) {
  // Both lists have the right count and one bad entry. Valid numbers are 1 to 3: 0 is the
  // placeholder, and 9 lies past the last record.
  for (const auto& entries : {std::vector<std::uint16_t>{3, 2, 0, 1},
                              std::vector<std::uint16_t>{3, 1, 9, 2}}) {
    Sandbox box;
    box.installRuntimeFiles();
    box.writeFile("FILME.DAT", fixtures::dataFile(3));
    box.writeFile("FILME.STR", words(entries));
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToDesk + kLoadFirst + "<snap message> x <snap table>");
    const auto& m = r.snap("message");
    EXPECT_TRUE(m.rowContains(13, "Fehler in Kontroll-Datei !!! - Erstelle neue Kontroll-Datei"))
        << m.dump();
    EXPECT_EQ(r.snap("table").text(1, 4, 6), "Film 1");
    EXPECT_EQ(box.readFile("FILME.STR"), words({3, 1, 2, 3}));
  }
}

// A write that fails while a film is inserted ends the program through the fatal-error report;
// the data set opens again afterwards, with at most the film in flight missing.
TEST(WriteFailures, AFailingWriteDuringAnInsertLosesNothingElse) {
  struct Case {
    // Operation, file pattern, an optional #n for the nth matching call, and after the equals sign
    // the error number to report or crash.
    const char* fault;
    int exitCode;  // -1: the process was killed
  };
  const Case cases[] = {
      {"write:*.DAT#1=101", 101},  // the new record
      {"write:*#2=101", 101},      // the control file after the record
      {"commit:*.DAT#1=101", 101},
      {"write:*#1=crash", -1},
      {"write:*#2=crash", -1},
      {"rename:*#1=crash", -1},
  };
  for (const auto& c : cases) {
    Sandbox box;
    box.installRuntimeFiles();
    box.writeFile("FILME.DAT", fixtures::dataFile(3));
    box.writeFile("FILME.STR", words({3, 1, 2, 3}));
    const auto r = box.run("spulwerk", {kLaunchArgument},
                           kToDesk + kLoadFirst + "<Ins> Neu <Esc> j", {{"PC_FAULTS", c.fault}});
    // The -1 is only a marker and is not compared: a killed run may end with any code except 0 and
    // 250.
    if (c.exitCode > 0) {
      ASSERT_EQ(r.exitCode, c.exitCode) << c.fault << "\n" << r.last().dump();
      const auto& s = r.last();
      EXPECT_TRUE(s.rowContains(1, "Schreibfehler auf Diskette/Platte (Disk : WriteLn error)"))
          << s.dump();
      EXPECT_EQ(s.attr(1, 1), 0x8C);
      EXPECT_NE(s.find("Fehler-Nummer: 101 an Position ").first, 0) << s.dump();
    } else {
      EXPECT_NE(r.exitCode, 0) << c.fault;
      EXPECT_NE(r.exitCode, 250) << c.fault;
    }

    // Whatever happened, the data set opens and shows its three films in their order, and at
    // most the new one in front of them.
    const auto again = box.run("spulwerk", {kLaunchArgument}, kToDesk + kLoadFirst + "<snap table>");
    const auto& t = again.snap("table");
    // Read after the second run, which had no fault set, so these words include whatever loading
    // repaired.
    const auto control = wordsOf(box.readFile("FILME.STR"));
    ASSERT_GE(control.size(), 4u) << c.fault;
    // Five words are the count and four entries, so the new film survived: it takes row 4 and
    // pushes Film 1 to row 5. With four words Film 1 stays on row 4.
    const bool inserted = control.size() == 5;
    const int first = inserted ? 5 : 4;
    EXPECT_EQ(t.text(1, first, 6), "Film 1") << c.fault << "\n" << t.dump();
    EXPECT_EQ(t.text(1, first + 2, 6), "Film 3") << c.fault;
    if (inserted) {
      EXPECT_EQ(SCREEN_AT(t, 1, 4, "Neu"), "Neu") << c.fault;
    }
    EXPECT_EQ(box.readFile("FILME.DAT").size() % 967, 0u) << c.fault;
  }
}

}  // namespace
