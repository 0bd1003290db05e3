// The text format of user configurations: what is written, and which files are taken,
// refused as foreign or newer, or refused as damaged with the line that is wrong.
#include <gtest/gtest.h>

#include <string>

#include "shell/user_configuration_file.h"

namespace {

using shell::ConfigurationProblem;
using shell::parseUserConfiguration;
using shell::UserSettings;

// Feeds the round trip below. A setting left at its standard value would pass there even if the
// parser ignored its key, so a new setting needs a line here with a different value.
UserSettings everyValueChanged() {
  UserSettings s;
  s.blockView = true;
  s.tableLayout = 3;
  s.showOriginalTitle = true;
  s.caseInsensitive = false;
  s.searchArea = 0;
  s.wholeWords = true;
  s.sortAscending = false;
  s.saverEnabled = true;
  s.saverMinutes = 30;
  s.print.printRecordNumbers = false;
  // The first and last of the 15 fields are switched off, so DruckFelder must read 0, thirteen
  // ones, 0; a shifted or shortened string would not match.
  s.print.printFields[0] = false;
  s.print.printFields[14] = false;
  s.print.completeRecordOnSheet = false;
  s.print.tableTitleColumn = 1;
  s.print.tableHeaderOnAllPages = false;
  s.print.printPageNumbers = true;
  s.print.continuousPaper = true;
  s.print.redirectToFile = false;
  s.print.menuBeforePrint = false;
  s.print.linesPerPage = 72;
  s.print.blankLinesAfterBlock = 0;
  s.driverFileName = "EPSON.PRN";
  return s;
}

// Every key is written, so two settings are the same when their files are.
bool same(const UserSettings& a, const UserSettings& b) {
  // Compares through the written text, so a setting that the formatter left out would go unnoticed
  // here.
  return shell::formatUserConfiguration(a) == shell::formatUserConfiguration(b);
}

TEST(UserConfigurationFile, IsWrittenAsDocumentedAndReadBack) {
  const std::string text = shell::formatUserConfiguration(everyValueChanged());
  // 22 characters of signature and 9 of version, each with CR LF, make 35.
  EXPECT_EQ(text.substr(0, 35), "SPULWERK-KONFIGURATION\r\nVersion=1\r\n");
  // The line breaks on both sides make each search match a whole line, so a longer value or key
  // cannot pass by accident.
  for (const char* line : {"\r\nAnsicht=Block\r\n", "\r\nTabellenlayout=3\r\n",
                           "\r\nTitelspalte=Originaltitel\r\n", "\r\nGrossGleichKlein=nein\r\n",
                           "\r\nSuchbereich=0\r\n", "\r\nNurGanzeWoerter=ja\r\n",
                           "\r\nSortierung=absteigend\r\n", "\r\nBildschirmschoner=ein\r\n",
                           "\r\nSchonerMinuten=30\r\n", "\r\nDruckSatznummer=nein\r\n",
                           "\r\nDruckFelder=011111111111110\r\n", "\r\nDruckGanzerSatz=nein\r\n",
                           "\r\nDruckTitelspalte=1\r\n", "\r\nDruckKopfJedeSeite=nein\r\n",
                           "\r\nDruckSeitenzahlen=ja\r\n", "\r\nDruckPapier=Endlos\r\n",
                           "\r\nDruckInDatei=nein\r\n", "\r\nDruckMenue=nein\r\n",
                           "\r\nDruckZeilenJeSeite=72\r\n", "\r\nDruckLeerzeilen=0\r\n",
                           "\r\nDruckertreiber=EPSON.PRN\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
  // The parser refuses files that are too long, so the writer's own output has to stay within the
  // limit.
  EXPECT_LE(text.size(), shell::kLargestUserConfiguration);
  const auto parsed = parseUserConfiguration(text);
  ASSERT_EQ(parsed.problem, ConfigurationProblem::None);
  EXPECT_TRUE(same(parsed.settings, everyValueChanged()));
  EXPECT_TRUE(same(parseUserConfiguration(shell::formatUserConfiguration({})).settings, {}));
}

// Also covers bare LF line ends, an empty line and a comment starting with a semicolon. An empty
// Druckertreiber is valid and means no driver file, unlike an empty GrossGleichKlein, which counts
// as damage further down.
TEST(UserConfigurationFile, MissingKeysTakeTheirStandardValuesAndCaseAndBlanksDoNotMatter) {
  const auto parsed = parseUserConfiguration(
      "spulwerk-konfiguration\nversion = 1\n\n; nur zwei Werte\n  ANSICHT = block \n"
      "schonerminuten=12\n");
  ASSERT_EQ(parsed.problem, ConfigurationProblem::None);
  UserSettings expected;
  expected.blockView = true;
  expected.saverMinutes = 12;
  EXPECT_TRUE(same(parsed.settings, expected));
  const auto empty = parseUserConfiguration("SPULWERK-KONFIGURATION\nVersion=1\nDruckertreiber=\n");
  ASSERT_EQ(empty.problem, ConfigurationProblem::None);
  EXPECT_TRUE(empty.settings.driverFileName.empty());
}

// The last text has a correct signature and version followed by one comment line of 5000
// semicolons, so its length alone is the reason to refuse it.
TEST(UserConfigurationFile, AFileWithoutTheSignatureIsNoConfiguration) {
  for (const std::string& text :
       {std::string(), std::string("Ansicht=Block\r\n"), std::string("\x01\x02\x03", 3),
        std::string("SPULWERK-KONFIGURATION\r\nVersion=1\r\n") + std::string(5000, ';')}) {
    EXPECT_EQ(parseUserConfiguration(text).problem, ConfigurationProblem::NotAConfiguration)
        << text.substr(0, 30);
  }
}

TEST(UserConfigurationFile, ANewerVersionIsRefusedAsSuch) {
  const auto parsed =
      parseUserConfiguration("SPULWERK-KONFIGURATION\r\nVersion=2\r\nDruckseiten=72\r\n");
  EXPECT_EQ(parsed.problem, ConfigurationProblem::NewerVersion);
}

TEST(UserConfigurationFile, ADamagedLineIsNamedAndNothingIsTaken) {
  struct Case {
    std::string body;  // after the signature line
    int line;
  };
  const Case cases[] = {
      {"Ansicht=Block\r\n", 2},                      // no version
      {"Version=x\r\n", 2},
      {"Version=1\r\nAnsicht=Kacheln\r\n", 3},
      {"Version=1\r\nTabellenlayout=4\r\n", 3},
      {"Version=1\r\nTabellenlayout=0\r\n", 3},
      {"Version=1\r\nSuchbereich=4\r\n", 3},
      {"Version=1\r\nSchonerMinuten=0\r\n", 3},
      {"Version=1\r\nSchonerMinuten=31\r\n", 3},
      {"Version=1\r\nSchonerMinuten=-5\r\n", 3},
      {"Version=1\r\nAnsicht=Block\r\n; gut\r\nFarbe=rot\r\n", 5},
      {"Version=1\r\nAnsicht=Block\r\nAnsicht=Tabelle\r\n", 4},
      {"Version=1\r\nAnsicht Block\r\n", 3},
      {"Version=1\r\nGrossGleichKlein=\r\n", 3},
      {"Version=1\r\nDruckFelder=11111111111111\r\n", 3},
      {"Version=1\r\nDruckFelder=1111111111111112\r\n", 3},
      {"Version=1\r\nDruckZeilenJeSeite=100\r\n", 3},
      {"Version=1\r\nDruckTitelspalte=2\r\n", 3},
      {"Version=1\r\nDruckertreiber=..\\EPSON.PRN\r\n", 3},
      {"Version=1\r\nDruckertreiber=SEHRLANGERNAME.PRN\r\n", 3},
      {"", 2},
  };
  for (const Case& c : cases) {
    const auto parsed = parseUserConfiguration("SPULWERK-KONFIGURATION\r\n" + c.body);
    EXPECT_EQ(parsed.problem, ConfigurationProblem::Damaged) << c.body;
    EXPECT_EQ(parsed.line, c.line) << c.body;
    // Good lines before the bad one must not leak through: Ansicht=Block precedes Farbe=rot, yet
    // the result equals the standard settings.
    EXPECT_TRUE(same(parsed.settings, {})) << c.body;
  }
}

}  // namespace
