// mkdataset, run as the build and the end-to-end tests run it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "store/film_record.h"
#include "tests/store/store_fixture.h"
#include "tests/support/e2e.h"

namespace {

using namespace pc::literals;
using store_test::Bytes;
using store_test::wordsOf;
using Words = std::vector<std::uint16_t>;

// Besides plain entries this covers what the reader tolerates: a comment line, keys in other cases
// and spellings (LAENGE, cassette, "start bei"), quotes around a value, and repeated keys that
// fill the next line of a group, with or without a number. A blank line starts the next film.
const char* kThreeFilms = R"(# drei Filme
Titel:      Der Himmel über Berlin
Original:   Der Himmel über Berlin
Genre:      Drama
Kurzinfo:   Zwei Engel in Berlin.
Kurzinfo:   Einer will Mensch werden.
Land/Jahr:  BRD/F 1987
Regie:      Wim Wenders
Darsteller: Bruno Ganz
Darsteller: Otto Sander
Darsteller3: Peter Falk
Quelle:     ARD
Länge:      128
Modus:      SP
FSK:        6
Kassette:   12
Start:      0
Frei:       "007"

titel: Zweiter Film
LAENGE: 090
cassette: 12
start bei: 128

Titel: Dritter Film
Gelöscht: ja
)";

class MkDataSet : public ::testing::Test {
 protected:
  e2e::Sandbox box;

  e2e::RunResult run(const std::vector<std::string>& args) {
    return box.run("mkdataset", args, "", {}, 300);
  }
  // Splits the data file so that the index in the result is the physical record number; index 0 is
  // the placeholder record and the films start at 1.
  std::vector<store::FilmRecord> records(const std::string& name) {
    const Bytes data = box.readFile(name + ".DAT");
    // A file of broken length is reported here; the division below then drops the incomplete rest.
    EXPECT_EQ(data.size() % 967, 0u);
    std::vector<store::FilmRecord> out(data.size() / 967);
    for (std::size_t i = 0; i < out.size(); ++i)
      std::copy_n(data.begin() + static_cast<long>(i * 967), 967, out[i].bytes.begin());
    return out;
  }
};

TEST_F(MkDataSet, WritesTheFieldsInCodePage437AtTheirPlaces) {
  box.writeFile("filme.txt", kThreeFilms);
  const auto result = run({"KINO", "filme.txt"});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const auto r = records("KINO");
  // Three films and record 0 in front of them.
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[1].field(store::kTitle), "Der Himmel über Berlin"_cp.view());
  // The input is UTF-8, where ü takes two bytes; index 11 is right only after conversion to one
  // byte per character.
  EXPECT_EQ(static_cast<unsigned char>(r[1].field(store::kTitle)[11]), 0x81);  // ü
  EXPECT_EQ(r[1].field(store::kShortInfo2), "Einer will Mensch werden.");
  EXPECT_EQ(r[1].field(store::kActors1 + 1), "Otto Sander");
  EXPECT_EQ(r[1].field(store::kActors1 + 2), "Peter Falk");
  EXPECT_EQ(r[1].field(store::kAgeRating), "6");
  // The quotes are removed, the leading zeros stay, as the field is a text.
  EXPECT_EQ(r[1].field(store::kFreeMinutes), "007");
  EXPECT_EQ(r[1].bytes[964], 1);  // the age rating's length byte, the record's last field
  EXPECT_EQ(r[2].field(store::kLengthMinutes), "090");
  EXPECT_EQ(r[2].field(store::kStartAt), "128");
  EXPECT_EQ(r[2].field(store::kGenre), "");
  // Record 0 is a copy of the first film, as SPULWERK writes it.
  EXPECT_EQ(r[0].bytes, r[1].bytes);
  // The deleted film is in the data file but not in the control file.
  EXPECT_EQ(r[3].field(store::kTitle), "Dritter Film");
  // Header 2 for two listed films, then their physical numbers. The deleted film keeps record 3.
  EXPECT_EQ(wordsOf(box.readFile("KINO.STR")), (Words{2, 1, 2}));
}

// Options for four synthetic films and the whole control file they should give, header word first.
struct ControlCase {
  std::vector<std::string> options;
  Words words;
};

class ControlFileOptions : public MkDataSet, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlFileOptions, GiveTheControlFile) {
  std::vector<std::string> args = {"--synthetic", "4"};
  for (const auto& o : GetParam().options) args.push_back(o);
  args.push_back("TEST");
  const auto result = run(args);
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  // The same size for each case: these options change only the control file, so deleted or
  // unlisted films stay in the data file.
  EXPECT_EQ(box.readFile("TEST.DAT").size(), 5u * 967u);
  EXPECT_EQ(wordsOf(box.readFile("TEST.STR")), GetParam().words);
}

// Unless --header sets it, the header is the number of entries: "4,4" lists one film twice and
// gets 2. Deleting film 1 and reversing leaves 4, 3, 2, and --header 1 replaces the 3. With
// --control-raw the words are written as given, without a header being added, and 1-2 is expanded
// to 1, 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlFileOptions,
    ::testing::Values(ControlCase{{}, {4, 1, 2, 3, 4}},
                      ControlCase{{"--order", "3,1,2"}, {3, 3, 1, 2}},
                      ControlCase{{"--order", "4,4"}, {2, 4, 4}},
                      ControlCase{{"--reverse"}, {4, 4, 3, 2, 1}},
                      ControlCase{{"--delete", "2,4"}, {2, 1, 3}},
                      ControlCase{{"--delete", "1", "--reverse", "--header", "1"}, {1, 4, 3, 2}},
                      ControlCase{{"--control-raw", "9,0,7,1-2"}, {9, 0, 7, 1, 2}},
                      ControlCase{{"--control-raw", ""}, {}}));

TEST_F(MkDataSet, PlaceholderChoices) {
  ASSERT_EQ(run({"--synthetic", "3", "--placeholder", "zero", "NULL"}).exitCode, 0);
  const auto zero = records("NULL");
  for (const auto b : zero[0].bytes) ASSERT_EQ(b, 0);
  // A number makes record 0 a copy of that film, here record 2 instead of the usual first one.
  ASSERT_EQ(run({"--synthetic", "3", "--placeholder", "2", "ZWEI"}).exitCode, 0);
  const auto r = records("ZWEI");
  EXPECT_EQ(r[0].bytes, r[2].bytes);
  // Without films only the placeholder remains: a data set that SPULWERK removes on opening.
  ASSERT_EQ(run({"LEER"}).exitCode, 0);
  EXPECT_EQ(box.readFile("LEER.DAT"), Bytes(967, '\0'));
  EXPECT_EQ(wordsOf(box.readFile("LEER.STR")), (Words{0}));
}

TEST_F(MkDataSet, NoControlFileAndReplacingOnlyWithForce) {
  // This run also leaves a DATEN.STR, which matters for the last check.
  ASSERT_EQ(run({"--synthetic", "2", "DATEN"}).exitCode, 0);
  const Bytes before = box.readFile("DATEN.DAT");
  const auto again = run({"--synthetic", "5", "DATEN"});
  EXPECT_EQ(again.exitCode, 1);
  // The complaint has to name the option that allows replacing.
  EXPECT_NE(again.stderrText.find("--force"), std::string::npos);
  EXPECT_EQ(box.readFile("DATEN.DAT"), before);
  ASSERT_EQ(run({"--force", "--no-control", "--synthetic", "5", "DATEN"}).exitCode, 0);
  EXPECT_EQ(box.readFile("DATEN.DAT").size(), 6u * 967u);
  // With --no-control the old control file has to go as well. Otherwise its entries for two films
  // would lie beside a data file with five.
  EXPECT_FALSE(box.exists("DATEN.STR"));
}

// DOS does not distinguish letter case in file names, but the host's file system may, so the check
// for existing files has to look for other spellings too.
TEST_F(MkDataSet, OtherSpellingsOfTheNameCountAsTheSameFile) {
  box.writeFile("daten.dat", "alt");
  EXPECT_EQ(run({"--synthetic", "1", "DATEN"}).exitCode, 1);
  EXPECT_EQ(box.readFile("daten.dat"), "alt");
  ASSERT_EQ(run({"--force", "--synthetic", "1", "DATEN"}).exitCode, 0);
  // The old spelling is removed, not left beside the new file; two data files differing only in
  // case could make the choice ambiguous when names are resolved.
  EXPECT_FALSE(box.exists("daten.dat"));
  EXPECT_EQ(box.readFile("DATEN.DAT").size(), 2u * 967u);
}

struct BadInput {
  std::string text;
  std::string message;  // part of the complaint
};

class RefusedInput : public MkDataSet, public ::testing::WithParamInterface<BadInput> {};

// Neither file may exist afterwards, even where the lines before the faulty one were in order.
TEST_P(RefusedInput, NamesTheLineAndWritesNothing) {
  box.writeFile("in.txt", GetParam().text);
  const auto result = run({"FEHLER", "in.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.stderrText.find(GetParam().message), std::string::npos) << result.stderrText;
  EXPECT_FALSE(box.exists("FEHLER.DAT"));
  EXPECT_FALSE(box.exists("FEHLER.STR"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedInput,
    ::testing::Values(
        BadInput{"Titel: A\nGenre: " + std::string(21, 'g') + "\n", "in.txt:2: \"Genre\" has 21"},
        BadInput{"Titel: A\n\nTitle: B\n", "in.txt:3: unknown key \"Title\""},
        BadInput{"Titel: A\nFSK: 1a\n", "in.txt:2: \"FSK\" takes digits only"},
        BadInput{"Titel: 5 \xE2\x82\xAC\n", "in.txt:1: \"\xE2\x82\xAC\" is not in code page 437"},
        BadInput{"Titel: A\nTitel: B\n", "in.txt:2: \"Titel\" given twice"},
        BadInput{"Titel: A\nKritik: 1\nKritik: 2\nKritik: 3\n", "in.txt:4: too many lines"},
        BadInput{"Titel A\n", "in.txt:1: expected \"Key: value\""},
        BadInput{"Titel: A\nGelöscht: vielleicht\n", "in.txt:2: expected \"ja\" or \"nein\""}));

TEST_F(MkDataSet, CutShortensOverlongTextsToTheirField) {
  // The same kind of overlong text that is refused without --cut; here the first 20 of 60
  // characters are kept.
  box.writeFile("in.txt", "Genre: " + std::string(60, 'g') + "\n");
  ASSERT_EQ(run({"--cut", "LANG", "in.txt"}).exitCode, 0);
  EXPECT_EQ(records("LANG")[1].field(store::kGenre), std::string(20, 'g'));
}

// Exit code 1 stands for options that are understood but do not fit the films or the limits, 2 for
// a command line that is itself wrong.
struct BadOptions {
  std::vector<std::string> args;
  int exitCode;
};

class RefusedOptions : public MkDataSet, public ::testing::WithParamInterface<BadOptions> {};

TEST_P(RefusedOptions, WriteNothing) {
  const auto result = run(GetParam().args);
  EXPECT_EQ(result.exitCode, GetParam().exitCode) << result.stderrText;
  EXPECT_FALSE(result.stderrText.empty());
  EXPECT_FALSE(box.exists("X.DAT"));
}

// With three films, order 1,4 and placeholder 4 name a film that does not exist, and order 2 names
// one that was just deleted. NEUNZEHN9 has nine characters, one more than a DOS file name allows.
// A word as a number, the backward range 3-1, an order without a control file, an unknown option
// and a missing name give 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOptions,
    ::testing::Values(BadOptions{{"--synthetic", "3", "--order", "1,4", "X"}, 1},
                      BadOptions{{"--synthetic", "3", "--order", "0", "X"}, 1},
                      BadOptions{{"--synthetic", "3", "--delete", "2", "--order", "2", "X"}, 1},
                      BadOptions{{"--synthetic", "3", "--placeholder", "4", "X"}, 1},
                      BadOptions{{"--synthetic", "10001", "X"}, 1},
                      BadOptions{{"--synthetic", "3", "NEUNZEHN9"}, 1},
                      BadOptions{{"--synthetic", "x", "X"}, 2},
                      BadOptions{{"--order", "3-1", "X"}, 2},
                      BadOptions{{"--no-control", "--order", "1", "X"}, 2},
                      BadOptions{{"--frobnicate", "X"}, 2},
                      BadOptions{{}, 2}));

TEST_F(MkDataSet, TenThousandSyntheticFilmsOpenAsAFullDataSet) {
  const auto result = run({"--synthetic", "10000", "VOLL"});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  // checkOpens gets a bare name, so the sandbox has to be the working directory.
  store_test::WorkingDirectory cwd(box.dir());
  const auto check = store_test::checkOpens("VOLL");
  ASSERT_TRUE(check.opens) << check.problem;
  // Both files count 10001, for different reasons: record 0 and 10000 films here, the header and
  // 10000 entries in the control file.
  EXPECT_EQ(check.dataRecords, 10001u);
  ASSERT_EQ(check.controlWords.size(), 10001u);
  EXPECT_EQ(check.controlWords[0], 10000);
  EXPECT_EQ(check.controlWords[10000], 10000);
  // More films are fine as long as the control file lists at most 10000.
  ASSERT_EQ(run({"--synthetic", "10005", "--delete", "1-5", "MEHR"}).exitCode, 0);
  EXPECT_EQ(box.readFile("MEHR.STR").size(), 20002u);
}

// The cassette data of a table: films of one cassette follow each other from the counter's
// zero, and all of them name the tape time left behind the last one.
struct Cassette {
  std::vector<std::pair<int, int>> films;  // start, length
  // A set, so that films of one cassette agreeing on the value leave exactly one element; the same
  // goes for the modes.
  std::set<std::string> free;
  std::set<std::string> modes;
};

std::map<std::string, Cassette> cassettesOf(const std::vector<store::FilmRecord>& records) {
  std::map<std::string, Cassette> out;
  // Starts at 1, because record 0 may be a copy of a film, which would then count twice on its
  // cassette.
  for (std::size_t p = 1; p < records.size(); ++p) {
    const auto& r = records[p];
    Cassette& c = out[r.field(store::kCassette)];
    // std::stoi throws on a text without a number, so each film needs a start and a length here.
    c.films.push_back({std::stoi(r.field(store::kStartAt)), std::stoi(r.field(store::kLengthMinutes))});
    c.free.insert(r.field(store::kFreeMinutes));
    c.modes.insert(r.field(store::kRecordingMode));
  }
  return out;
}

void expectTapesAddUp(const std::map<std::string, Cassette>& cassettes) {
  // Bound by value: the films are sorted below, and the map itself is const.
  for (auto [number, c] : cassettes) {
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_EQ(c.free.size(), 1u) << "cassette " << number;
    ASSERT_EQ(c.modes.size(), 1u) << "cassette " << number;
    // Pairs sort by start first, so the films may stand in any order in the data file.
    std::sort(c.films.begin(), c.films.end());
    int counter = 0;
    for (const auto& [start, length] : c.films) {
      // Each film has to begin where the one before it ended, without gap or overlap: one of 128
      // minutes from 0 puts the next start at 128.
      EXPECT_EQ(start, counter) << "cassette " << number;
      counter = start + length;
    }
    // The end of the last film plus the free time is the length of the tape. Films up to minute
    // 218 with 22 free make 240, which fits SP; LP doubles the time, so 360 and 480 are the
    // lengths allowed there.
    const int tape = counter + std::stoi(*c.free.begin());
    const bool lp = *c.modes.begin() == "LP";
    EXPECT_TRUE(lp ? (tape == 360 || tape == 480) : (tape == 180 || tape == 240))
        << "cassette " << number << ": " << tape << " minutes in " << *c.modes.begin();
  }
}

TEST_F(MkDataSet, SyntheticFilmsFillTheirCassettesConsistently) {
  ASSERT_EQ(run({"--synthetic", "50", "SYN"}).exitCode, 0);
  const auto r = records("SYN");
  EXPECT_EQ(r[1].field(store::kTitle), "Testfilm 00001");
  EXPECT_EQ(r[50].field(store::kTitle), "Testfilm 00050");
  expectTapesAddUp(cassettesOf(r));
}

TEST_F(MkDataSet, TheDemoCatalogueIsComplete) {
  const auto result = run({"DEMO", std::string(SPULWERK_SOURCE_DIR) + "/data/demo_films.txt"});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const auto r = records("DEMO");
  // Record 0 is included, so the bounds stand for 45 to 60 films.
  ASSERT_GE(r.size(), 46u);
  ASSERT_LE(r.size(), 61u);
  std::set<std::string> titles;
  for (std::size_t p = 1; p < r.size(); ++p) {
    const std::string title = r[p].field(store::kTitle);
    // insert reports false in second when the title is already in the set.
    EXPECT_TRUE(titles.insert(title).second) << "twice: " << title;
    for (const int line : {store::kOriginalTitle, store::kGenre, store::kShortInfo1,
                           store::kShortInfo2, store::kCritique1, store::kCritique2,
                           store::kCountryYear, store::kDirector, store::kActors1, store::kSource,
                           store::kLengthMinutes, store::kRecordingMode, store::kAgeRating})
      EXPECT_FALSE(r[p].field(line).empty()) << title << ", line " << line;
    const std::string fsk = r[p].field(store::kAgeRating);
    EXPECT_TRUE(fsk == "0" || fsk == "6" || fsk == "12" || fsk == "16" || fsk == "18") << title;
  }
  expectTapesAddUp(cassettesOf(r));
  // The header word balances record 0, so equal sizes mean that the control file has as many
  // entries as there are films.
  EXPECT_EQ(wordsOf(box.readFile("DEMO.STR")).size(), r.size());
}

}  // namespace
