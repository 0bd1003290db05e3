// The user configuration file (Einstellungen/Benutzer-Konfiguration laden and speichern): the
// user's own choice of the settings that the standard configuration resets, kept in a small
// text file NAME.CFG that the user names.
//
// Format, version 1 (CP437 text, CR LF; LF alone is read too; at most 4096 bytes):
//
//   SPULWERK-KONFIGURATION          first line: the signature
//   Version=1                       second line: the format version
//   ; comment                       lines starting with ";" and empty lines are ignored
//   Ansicht=Tabelle                 Tabelle | Block                     (blockView)
//   Tabellenlayout=1                1 | 2 | 3: the columns right of the title (tableLayout)
//   Titelspalte=Filmtitel           Filmtitel | Originaltitel           (showOriginalTitle)
//   GrossGleichKlein=ja             ja | nein                           (caseInsensitive)
//   Suchbereich=3                   0 Eingabe manuell, 1 Akt. Satz bis Ende,
//                                   2 Anfang bis Akt. Satz, 3 Anfang bis Ende (searchArea)
//   NurGanzeWoerter=nein            ja | nein                           (wholeWords)
//   Sortierung=aufsteigend          aufsteigend | absteigend            (sortAscending)
//   Bildschirmschoner=aus           ein | aus                           (saverEnabled)
//   SchonerMinuten=5                1 .. 30                             (saverDelay / 1080)
//   DruckSatznummer=ja              ja | nein                           (printRecordNumbers)
//   DruckFelder=111111111111111     15 times 0 or 1, the field groups of the block dialog
//                                   in its order                       (printFields)
//   DruckGanzerSatz=ja              ja | nein                        (completeRecordOnSheet)
//   DruckTitelspalte=0              0 Filmtitel, 1 Originaltitel        (tableTitleColumn)
//   DruckKopfJedeSeite=ja           ja | nein                        (tableHeaderOnAllPages)
//   DruckSeitenzahlen=nein          ja | nein                           (printPageNumbers)
//   DruckPapier=Einzelblatt         Einzelblatt | Endlos                (continuousPaper)
//   DruckInDatei=ja                 ja | nein                           (redirectToFile)
//   DruckMenue=ja                   ja | nein                           (menuBeforePrint)
//   DruckZeilenJeSeite=66           0 .. 99                             (linesPerPage)
//   DruckLeerzeilen=2               0 .. 99                          (blankLinesAfterBlock)
//   Druckertreiber=                 a driver file name of up to 12 characters, or nothing
//                                   for none                            (driverFileName)
//
// The printer time-out is not kept: it comes from the PC whenever a data set is opened.
// Keys and values are compared without regard to case; blanks around them are ignored. A key
// that is missing takes its standard value, so that a later version can add keys and files
// of version 1 stay valid. A file whose first line is not the signature is no configuration;
// a version above the one this program writes is refused as newer; an unknown key, a key
// given twice, a value out of range or a line without "=" makes the file damaged. Nothing of
// a file is taken unless all of it is right.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/cp437.h"
#include "print/print_state.h"

namespace shell {

inline constexpr int kUserConfigurationVersion = 1;
inline constexpr std::size_t kLargestUserConfiguration = 4096;

// The settings a user configuration holds, with their standard values.
struct UserSettings {
  bool blockView = false;
  std::uint8_t tableLayout = 1;
  bool showOriginalTitle = false;
  bool caseInsensitive = true;
  std::uint8_t searchArea = 3;
  bool wholeWords = false;
  bool sortAscending = true;
  bool saverEnabled = false;
  std::uint8_t saverMinutes = 5;
  print::PrintSettings print;  // timeOutFactor is not kept
  pc::Text driverFileName;     // empty: no printer driver
};

enum class ConfigurationProblem { None, NotAConfiguration, NewerVersion, Damaged };

struct ParsedConfiguration {
  ConfigurationProblem problem = ConfigurationProblem::None;
  int line = 0;  // the line that is damaged (1-based), for the message
  UserSettings settings;
};

// The file's complete text: signature, version, a comment on each key, the keys.
std::string formatUserConfiguration(const UserSettings& settings);
ParsedConfiguration parseUserConfiguration(std::string_view text);

}  // namespace shell
