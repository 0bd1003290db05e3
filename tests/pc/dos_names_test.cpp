/*
 * Checks the rules for DOS names as plain functions, with no fixture and no files: wildcard
 * matching, case folding, cutting to 8.3, refusing new names, splitting paths and converting to
 * and from host names. Names inside DOS are code page 437 bytes, written here with _cp where they
 * hold umlauts or ß, while host names are UTF-8. The wildcard rules run from a table, the others
 * as single tests.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/dos_names.h"
#include "pc/faults.h"

namespace {

using namespace pc::literals;

struct WildcardCase {
  std::string mask;
  std::string name;
  bool matches;
  // GoogleTest finds this by argument-dependent lookup and shows it for a failed row; converting
  // to UTF-8 keeps umlauts readable in its output.
  friend void PrintTo(const WildcardCase& c, std::ostream* os) {
    *os << '"' << pc::cp437ToUtf8(c.mask) << "\" vs \"" << pc::cp437ToUtf8(c.name) << '"';
  }
};

class Wildcard : public ::testing::TestWithParam<WildcardCase> {};

TEST_P(Wildcard, MatchesAsDosDoes) {
  const auto& c = GetParam();
  EXPECT_EQ(pc::dosWildcardMatch(c.mask, c.name), c.matches) << c.mask << " vs " << c.name;
}

// Name and extension are matched as separate fields. ?EMO against EMO fails because ? takes the E
// and the mask's own E then meets M. Extensions are not cut to three characters first: DATX does
// not pass for DAT.
INSTANTIATE_TEST_SUITE_P(
    Table, Wildcard,
    ::testing::Values(
        WildcardCase{"*.DAT", "DEMO.DAT", true}, WildcardCase{"*.DAT", "demo.dat", true},
        WildcardCase{"*.DAT", "DEMO.DATX", false}, WildcardCase{"*.DAT", "DEMO", false},
        WildcardCase{"*.DAT", "DEMO.DA", false}, WildcardCase{"*.*", "README", true},
        WildcardCase{"*.*", "A.B", true}, WildcardCase{"*", "A.B", true},
        WildcardCase{"*.", "README", true}, WildcardCase{"*.", "A.B", false},
        // "?" also matches the padding of a shorter name, as in DOS's blank-filled fields.
        WildcardCase{"DEMO?.DAT", "DEMO.DAT", true}, WildcardCase{"DEMO?.DAT", "DEMO1.DAT", true},
        WildcardCase{"DEMO?.DAT", "DEMO12.DAT", false}, WildcardCase{"?EMO.DAT", "EMO.DAT", false},
        WildcardCase{"*.ST?", "X.ST", true}, WildcardCase{"*.ST?", "X.STRX", false},
        // Whatever follows "*" in a field is ignored, as DOS fills the field with "?".
        WildcardCase{"D*X.DAT", "DEMO.DAT", true}, WildcardCase{"D*X.DAT", "ADEMO.DAT", false},
        WildcardCase{"Temporar.$$$", "TEMPORAR.$$$", true},
        WildcardCase{"Temporar.$$$", "Temporar.$$", false},
        WildcardCase{"*.*", ".", true}, WildcardCase{"*.*", "..", true},
        WildcardCase{"*.DAT", "..", false},
        WildcardCase{"LONGNAMEXYZ.D", "longnamexyz.d", true},
        WildcardCase{"ÄNDERN.DAT"_cp, "ändern.dat"_cp, true},
        WildcardCase{"ÖL?.TXT"_cp, "öLü.txt"_cp, true},
        WildcardCase{"SS.TXT", "ß.TXT"_cp, false}));

TEST(DosNames, FoldingPairsTheGermanUmlautsAndLeavesOtherBytes) {
  EXPECT_EQ(pc::dosname::foldCase(0x84), 0x8E);
  EXPECT_EQ(pc::dosname::foldCase(0x94), 0x99);
  EXPECT_EQ(pc::dosname::foldCase(0x81), 0x9A);
  EXPECT_EQ(pc::dosname::foldCase(0x8E), 0x8E);
  EXPECT_EQ(pc::dosname::foldCase(0xE1), 0xE1);  // ß has no upper case
  // '{' (0x7B) follows 'z' directly, so a range check one too wide would turn it into '['.
  EXPECT_EQ(pc::dosname::foldCase('{'), '{');
  EXPECT_TRUE(pc::dosname::equalFolded("Übersicht.Dat"_cp, "üBERSICHT.dAT"_cp));
  // Trailing blanks count here; dropping them is shortForm's work.
  EXPECT_FALSE(pc::dosname::equalFolded("A.DAT", "A.DAT "));
}

TEST(DosNames, ShortFormDropsTrailingBlanksAndCutsTo8Dot3) {
  EXPECT_EQ(pc::dosname::shortForm("VERYLONGNAME.TEXT"), "VERYLONG.TEX");
  EXPECT_EQ(pc::dosname::shortForm("TEST    "), "TEST");
  EXPECT_EQ(pc::dosname::shortForm("DEMO  .DAT  "), "DEMO.DAT");
  EXPECT_EQ(pc::dosname::shortForm("FOO."), "FOO");
  // A leading dot does not start an extension, or this would come back as .pro.
  EXPECT_EQ(pc::dosname::shortForm(".profile"), ".profile");
  EXPECT_EQ(pc::dosname::shortForm(".."), "..");
  EXPECT_EQ(pc::dosname::shortForm("A.B.C"), "A.B.C");  // left for the check to refuse
}

TEST(DosNames, NewNamesDosWouldRefuse) {
  for (const std::string& bad : std::vector<std::string>{"", ".", "..", ".DAT", "A.B.C", "A*.DAT", "A?", "A\"B", "A<B",
                                "A>B", "A|B", "A:B", "A;B", "A,B", "A+B", "A=B", "A[1]",
                                "MY FILE", std::string("A\x01"), "A\x7F"})
    EXPECT_FALSE(pc::dosname::acceptableNewName(bad)) << bad;
  for (const std::string& good : std::vector<std::string>{"DEMO.DAT", "Temporar.$$$", "NAME.OLD", "A", "_X-1~!.{}@",
                                 "ÄRGER.TXT"_cp, "X.Y"})
    EXPECT_TRUE(pc::dosname::acceptableNewName(good)) << good;
}

TEST(DosNames, PathsSplitAtEitherSeparatorAndKnowOnlyDriveC) {
  auto p = pc::dosname::parsePath("DATEN\\ALT/DEMO.DAT");
  EXPECT_TRUE(p.valid);
  EXPECT_FALSE(p.absolute);
  EXPECT_EQ(p.directories, (std::vector<pc::Text>{"DATEN", "ALT"}));
  EXPECT_EQ(p.finalName, "DEMO.DAT");

  // After a trailing separator the last part is a directory and the final name is empty, not TMP.
  p = pc::dosname::parsePath("c:\\TMP\\");
  EXPECT_TRUE(p.valid);
  EXPECT_TRUE(p.absolute);
  EXPECT_EQ(p.directories, std::vector<pc::Text>{"TMP"});
  EXPECT_EQ(p.finalName, "");

  EXPECT_FALSE(pc::dosname::parsePath("A:DEMO.DAT").valid);
  // An empty part between two separators makes the path invalid.
  EXPECT_FALSE(pc::dosname::parsePath("DATEN\\\\DEMO.DAT").valid);
  EXPECT_EQ(pc::dosname::parsePath("  DEMO.DAT").finalName, "DEMO.DAT");
}

TEST(DosNames, HostNamesConvertOnlyWhenEveryCharacterHasACp437Form) {
  EXPECT_EQ(pc::dosname::toHost("ÄRGER.TXT"_cp), "ÄRGER.TXT");
  EXPECT_EQ(pc::dosname::fromHost("Übung.dat"), std::optional<pc::Text>("Übung.dat"_cp));
  // ☺ is byte 0x01 in code page 437, so it converts here, though acceptableNewName refuses that
  // byte in a new name.
  EXPECT_EQ(pc::dosname::fromHost("☺.txt"), std::optional<pc::Text>("\x01.txt"));
  EXPECT_FALSE(pc::dosname::fromHost("日本.txt").has_value());
  EXPECT_FALSE(pc::dosname::fromHost("a\nb").has_value());
  EXPECT_FALSE(pc::dosname::fromHost("\xC3").has_value());      // cut-off UTF-8
  // The two bytes would decode to 0x41, (1 << 6) + 1, but UTF-8 allows just the one-byte form of
  // it.
  EXPECT_FALSE(pc::dosname::fromHost("\xC1\x81").has_value());  // overlong 'A'
  EXPECT_FALSE(pc::dosname::fromHost("\xFF.dat").has_value());  // Latin-1, not UTF-8
}

}  // namespace
