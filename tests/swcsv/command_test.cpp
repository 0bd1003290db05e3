// swcsv as a command: its usage, exit codes and messages, what it never overwrites, and the
// check that reports what opening a data set would repair without writing anything.
#include <gtest/gtest.h>

#include <string>

#include "pc/file_lock.h"
#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace {

using e2e::Sandbox;
using fixtures::words;

// Runs swcsv as a separate process in a temporary directory and judges it by exit code, its two
// output streams and the files left behind. Malformed command lines end with 2, refused or failed
// work with 1, success with 0. A data set here is a data file, whose record 0 is no film, and a
// control file of 16-bit words: the number of listed films, then their record numbers in list
// order. Fixtures build both files, so the tests can compare them byte for byte after a run.
TEST(SwcsvCommand, HelpVersionAndMalformedCommandLines) {
  Sandbox box;
  const auto help = box.run("swcsv", {"--help"}, "");
  EXPECT_EQ(help.exitCode, 0);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(help.stdoutText.rfind("Aufruf: swcsv export", 0), 0u) << help.stdoutText;
  const auto version = box.run("swcsv", {"--version"}, "");
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.stdoutText.rfind("swcsv (Spulwerk) ", 0), 0u) << version.stdoutText;
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // An unknown command, too few or too many operands, an option that the command does not take,
  // and a bad option value. The first case passes no argument at all.
  const Case cases[] = {
      {{}, "Es fehlt ein Befehl"},
      {{"zeigen"}, "Unbekannter Befehl 'zeigen'"},
      {{"export"}, "export braucht NAME.DAT"},
      {{"import", "a.csv"}, "import braucht eine CSV-Datei und einen Namen"},
      {{"check", "A.DAT", "B.DAT"}, "check braucht genau einen Datensatz"},
      {{"export", "--truncate", "A.DAT"}, "Unbekannte Angabe '--truncate' für export"},
      {{"import", "--encoding", "ebcdic", "a.csv", "A"}, "Unbekannte Kodierung 'ebcdic'"},
  };
  for (const Case& c : cases) {
    const auto r = box.run("swcsv", c.args, "");
    EXPECT_EQ(r.exitCode, 2) << c.message;
    // Messages belong on standard error, so output redirected to a CSV file never contains them.
    EXPECT_EQ(r.stdoutText, "");
    EXPECT_NE(r.stderrText.find(c.message), std::string::npos) << r.stderrText;
  }
}

TEST(SwcsvCommand, ExportGoesToStandardOutputOrANewFileOnly) {
  Sandbox box;
  box.writeFile("FILME.DAT", fixtures::dataFile(2));
  // Two films, record 2 listed before record 1. The first row exported must therefore be record 2,
  // which shows that the order comes from the control file and not from the data file.
  box.writeFile("FILME.STR", words({2, 2, 1}));
  const auto out = box.run("swcsv", {"export", "FILME.DAT"}, "");
  ASSERT_EQ(out.exitCode, 0) << out.stderrText;
  const std::string header = out.stdoutText.substr(0, out.stdoutText.find("\r\n"));
  EXPECT_EQ(header.rfind("\"Satz\",\"Titel\",\"Originaltitel\",\"Genre\",\"Kurzinfo 1\"", 0), 0u);
  // Step over the header's CR LF to the first film; the 16 characters compared next end just after
  // the empty original title.
  const auto second = out.stdoutText.find("\r\n") + 2;
  EXPECT_EQ(out.stdoutText.substr(second, 16), "\"2\",\"Film 2\",\"\",");

  box.writeFile("liste.csv", "meine Liste");
  const auto refused = box.run("swcsv", {"export", "FILME.DAT", "liste.csv"}, "");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.stderrText.find("liste.csv gibt es schon; --force ersetzt sie"),
            std::string::npos);
  // The refusal must come before the file is opened for writing, or its old content would be gone.
  EXPECT_EQ(box.readFile("liste.csv"), "meine Liste");
  ASSERT_EQ(box.run("swcsv", {"export", "--force", "FILME.DAT", "liste.csv"}, "").exitCode, 0);
  EXPECT_EQ(box.readFile("liste.csv"), out.stdoutText);
  // The name alone finds the data file too.
  EXPECT_EQ(box.run("swcsv", {"export", "FILME"}, "").stdoutText, out.stdoutText);
}

TEST(SwcsvCommand, ImportNeverReplacesADataSetUnlessForced) {
  Sandbox box;
  box.writeFile("t.csv", "Titel\nNeuer Film\n");
  // Lower case on disk, upper case on the command line: the import has to find the existing set
  // regardless of case, or it would put a second one beside it.
  box.writeFile("filme.dat", fixtures::dataFile(3));
  box.writeFile("filme.str", words({3, 1, 2, 3}));
  const auto refused = box.run("swcsv", {"import", "t.csv", "FILME"}, "");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.stderrText.find("gibt es schon; --force ersetzt ihn"), std::string::npos)
      << refused.stderrText;
  EXPECT_EQ(box.readFile("filme.dat"), fixtures::dataFile(3));
  EXPECT_FALSE(box.exists("FILME.DAT"));

  const auto forced = box.run("swcsv", {"import", "--force", "t.csv", "FILME"}, "");
  ASSERT_EQ(forced.exitCode, 0) << forced.stderrText;
  // Replaced where it is, under its spelling on disk: one data set of that name.
  EXPECT_FALSE(box.exists("FILME.DAT"));
  EXPECT_FALSE(box.exists("FILME.STR"));
  // One film makes two records of 967 bytes, record 0 and the film, so 1934 bytes replace the four
  // records of before.
  EXPECT_EQ(box.readFile("filme.dat").size(), 2u * 967);
  EXPECT_EQ(box.readFile("filme.str"), words({1, 1}));
  // No file under these names may remain beside the data set after a successful replacement.
  for (const char* stray : {"filme.$DN", "filme.$SN"}) EXPECT_FALSE(box.exists(stray));

  const auto bad = box.run("swcsv", {"import", "t.csv", "ZU_LANGER_NAME"}, "");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.stderrText.find("ist kein Name für einen Datensatz"), std::string::npos);
  const auto missing = box.run("swcsv", {"import", "fehlt.csv", "NEU"}, "");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.stderrText.find("fehlt.csv läßt sich nicht lesen"), std::string::npos);
  // --force only permits replacing a data set; a table with a bad value is still refused, and
  // before anything is written.
  box.writeFile("kaputt.csv", "Titel,FSK\nA,zwölf\n");
  const auto refusedData = box.run("swcsv", {"import", "--force", "kaputt.csv", "FILME"}, "");
  EXPECT_EQ(refusedData.exitCode, 1);
  EXPECT_NE(refusedData.stderrText.find("kaputt.csv: Zeile 2, Spalte 2 (FSK)"), std::string::npos)
      << refusedData.stderrText;
  EXPECT_EQ(box.readFile("filme.str"), words({1, 1}));  // the data set as it was
}

TEST(SwcsvCheck, ReportsWhatOpeningWouldRepairAndWritesNothing) {
  struct Case {
    const char* what;
    std::string data;
    std::string control;  // "-": no control file
    int exitCode;
    std::string report;  // part of standard output
  };
  std::string longGenre = fixtures::film("Film 2");
  // In a record, byte 82 is the length byte of the Genre field, which holds 20 characters. Setting
  // it to 30 damages that byte alone.
  longGenre[82] = 30;
  // Deleted films are only a hint and keep exit code 0; damage gives 1. Positions in the reports
  // count from 1 after the header word: in {3, 1, 7, 3} position 2 holds 7, but the records end at
  // 3, and in {3, 2, 1, 2} record 2 is at positions 1 and 3. With {2, 4, 1} over four films,
  // records 2 and 3 are unlisted and so count as deleted. dataFile(1) holds records 0 and 1, which
  // makes the appended longGenre record 2.
  const Case cases[] = {
      {"sound", fixtures::dataFile(3), words({3, 1, 2, 3}), 0, "FILME.DAT: in Ordnung, 3 Sätze."},
      {"deleted films", fixtures::dataFile(4), words({2, 4, 1}), 0,
       "Hinweis: 2 gelöschte Sätze (nicht in der Kontrolldatei): 2, 3."},
      {"no control file", fixtures::dataFile(3), "-", 1, "Die Kontrolldatei fehlt"},
      {"an entry beyond the data file", fixtures::dataFile(3), words({3, 1, 7, 3}), 1,
       "die Positionen 2 nennen keinen Satz der Datendatei (1 bis 3)"},
      {"a film listed twice", fixtures::dataFile(3), words({3, 2, 1, 2}), 1,
       "Satz 2 steht mehrfach in der Kontrolldatei (Positionen 1, 3)."},
      {"a length byte beyond its field", fixtures::dataFile(1) + longGenre, words({2, 1, 2}), 1,
       "Satz 2, Feld Genre: Längenbyte 30 über der Kapazität 20"},
      {"half a record", fixtures::dataFile(2) + "x", words({2, 1, 2}), 1,
       "Datei besitzt falsches Format"},
      {"half a word", fixtures::dataFile(2), words({2, 1, 2}) + "x", 1,
       "endet in einem halben Wort"},
  };
  for (const Case& c : cases) {
    // A new directory for each case, or the control file of an earlier case would still be there
    // for the one that needs none.
    Sandbox box;
    box.writeFile("FILME.DAT", c.data);
    if (c.control != "-") box.writeFile("FILME.STR", c.control);
    const auto r = box.run("swcsv", {"check", "FILME.DAT"}, "");
    EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.stdoutText << r.stderrText;
    // Findings are the result of a check, so they go to standard output even when the exit code is
    // 1. A data file that does not exist is an error and is reported on standard error, as tested
    // below.
    EXPECT_NE(r.stdoutText.find(c.report), std::string::npos) << c.what << "\n" << r.stdoutText;
    EXPECT_EQ(box.readFile("FILME.DAT"), c.data) << c.what;
    // A missing control file must not be created by the check either.
    EXPECT_EQ(box.exists("FILME.STR"), c.control != "-") << c.what;
    if (c.control != "-") {
      EXPECT_EQ(box.readFile("FILME.STR"), c.control) << c.what;
    }
  }
  Sandbox box;
  const auto missing = box.run("swcsv", {"check", "FEHLT.DAT"}, "");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.stderrText.find("Die Datendatei FEHLT.DAT gibt es nicht."), std::string::npos);
}

TEST(SwcsvCheck, TwoControlFilesThatDifferOnlyInCaseAreRefused) {
  Sandbox box;
  box.writeFile("Filme.DAT", fixtures::dataFile(2));
  box.writeFile("FILME.STR", words({2, 1, 2}));
  // Neither control file is spelt like Filme.DAT, and they list different films, so choosing one
  // would be a guess. The test needs a file system that distinguishes case; elsewhere this write
  // would replace FILME.STR.
  box.writeFile("filme.str", words({1, 2}));
  const auto r = box.run("swcsv", {"export", "Filme.DAT"}, "");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.stderrText.find("sind nicht eindeutig"), std::string::npos) << r.stderrText;
  box.writeFile("Filme.STR", words({1, 2}));  // now one is spelt like the data file
  const auto ok = box.run("swcsv", {"export", "Filme.DAT"}, "");
  EXPECT_EQ(ok.exitCode, 0) << ok.stderrText;
  // Each row ends in one line feed. FILME.STR lists two films and would give 3.
  EXPECT_EQ(std::count(ok.stdoutText.begin(), ok.stdoutText.end(), '\n'), 2);  // header, film 2
}

TEST(SwcsvCommand, ADataSetThatAnotherProgramHoldsIsLeftAlone) {
  Sandbox box;
  box.writeFile("FILME.DAT", fixtures::dataFile(2));
  box.writeFile("FILME.STR", words({2, 1, 2}));
  box.writeFile("t.csv", "Titel\nNeu\n");
  {
    // The test process holds the lock itself while swcsv runs as another process. The braces end
    // the lock's life before the runs below, which expect the data set to be free.
    pc::HostFileLock heldBySpulwerk;
    ASSERT_EQ(heldBySpulwerk.acquire(box.path("FILME.DAT")), pc::LockResult::Locked);
    // Even check, which writes nothing, has to stop here, and --force does not override the lock.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"check", "FILME.DAT"}, {"export", "FILME.DAT"},
          {"import", "--force", "t.csv", "FILME"}}) {
      const auto r = box.run("swcsv", args, "");
      EXPECT_EQ(r.exitCode, 1) << args[0];
      EXPECT_EQ(r.stdoutText, "") << args[0];
      EXPECT_NE(r.stderrText.find("wird gerade von einem anderen Programm benutzt"),
                std::string::npos)
          << r.stderrText;
    }
    EXPECT_EQ(box.readFile("FILME.DAT"), fixtures::dataFile(2));
    EXPECT_EQ(box.readFile("FILME.STR"), words({2, 1, 2}));
  }
  // Once the other program has ended, the data set is free again; an absolute path is fine.
  EXPECT_EQ(box.run("swcsv", {"check", box.path("FILME.DAT")}, "").exitCode, 0);
  // The import takes the path without .DAT; the control file {1, 1} shows that the one film of
  // t.csv replaced the two.
  EXPECT_EQ(box.run("swcsv", {"import", "--force", "t.csv", box.path("FILME")}, "").exitCode, 0);
  EXPECT_EQ(box.readFile("FILME.STR"), words({1, 1}));
}

}  // namespace
