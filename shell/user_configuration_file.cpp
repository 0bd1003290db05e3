/*
 * Turns UserSettings into the text of a configuration file and back. Both directions run over the
 * one table kKeys, which gives for each key its name, its comment, its kind and, for choices and
 * numbers, the way to its field; valueOf writes a value and readValue checks and stores one. The
 * parser goes line by line: signature, version, then keys in any order. It fills a fresh
 * UserSettings, so a missing key keeps its standard value, and it drops everything read so far at
 * the first damaged line.
 */
#include "shell/user_configuration_file.h"

#include <array>
#include <optional>
#include <vector>

namespace shell {

namespace {

constexpr std::string_view kSignature = "SPULWERK-KONFIGURATION";

// Also takes off the "\r" that linesOf leaves at the end of a CR LF line, so files with either
// line ending read alike.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Folds only the letters A to Z; other characters, umlauts among them, must match exactly.
bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<int> number(std::string_view text, int low, int high) {
  // Three digits at most keep the value at 999 or below, so it cannot overflow. Signs and inner
  // blanks are refused; leading zeros pass, so "007" is 7.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// One key of the file: what it holds, how it is written and read, and what it means.
enum class Kind { Choice, Number, Flags, FileName };
// The kind decides which members count: Choice uses the words and flag, Number the range and
// number. Flags and FileName leave both pointers null, and valueOf and readValue reach their
// fields directly.
struct Key {
  std::string_view name;
  std::string_view comment;
  Kind kind;
  std::string_view yes, no;  // Choice: the words for true and false
  int low, high;             // Number
  // Returns the address of the field in the settings given, so one function serves both reading
  // and writing.
  bool* (*flag)(UserSettings&);
  std::uint8_t* (*number)(UserSettings&);
};

constexpr int kDriverNameLength = 12;

Key choice(std::string_view name, std::string_view comment, std::string_view yes,
           std::string_view no, bool* (*flag)(UserSettings&)) {
  return Key{name, comment, Kind::Choice, yes, no, 0, 0, flag, nullptr};
}
Key numberKey(std::string_view name, std::string_view comment, int low, int high,
              std::uint8_t* (*number)(UserSettings&)) {
  return Key{name, comment, Kind::Number, {}, {}, low, high, nullptr, number};
}

// The order here is the order in the written file. The size must match the entries: one entry too
// few would still compile and leave an empty Choice key, whose null flag valueOf would call.
const std::array<Key, 21> kKeys = {{
    choice("Ansicht", "Tabelle oder Block", "Block", "Tabelle",
           [](UserSettings& s) { return &s.blockView; }),
    numberKey("Tabellenlayout", "1, 2 oder 3: die Spalten rechts vom Titel", 1, 3,
              [](UserSettings& s) { return &s.tableLayout; }),
    choice("Titelspalte", "Filmtitel oder Originaltitel", "Originaltitel", "Filmtitel",
           [](UserSettings& s) { return &s.showOriginalTitle; }),
    choice("GrossGleichKlein", "Suchen: ja oder nein", "ja", "nein",
           [](UserSettings& s) { return &s.caseInsensitive; }),
    numberKey("Suchbereich",
              "0 Eingabe manuell, 1 Akt. Satz bis Ende, 2 Anfang bis Akt. Satz, 3 Anfang bis Ende",
              0, 3, [](UserSettings& s) { return &s.searchArea; }),
    choice("NurGanzeWoerter", "Suchen: ja oder nein", "ja", "nein",
           [](UserSettings& s) { return &s.wholeWords; }),
    choice("Sortierung", "aufsteigend oder absteigend", "aufsteigend", "absteigend",
           [](UserSettings& s) { return &s.sortAscending; }),
    choice("Bildschirmschoner", "ein oder aus", "ein", "aus",
           [](UserSettings& s) { return &s.saverEnabled; }),
    numberKey("SchonerMinuten", "1 bis 30: Minuten ohne Taste bis zum Bildschirmschoner", 1, 30,
              [](UserSettings& s) { return &s.saverMinutes; }),
    choice("DruckSatznummer", "Block mit Satznummer: ja oder nein", "ja", "nein",
           [](UserSettings& s) { return &s.print.printRecordNumbers; }),
    Key{"DruckFelder",
        "15 mal 0 oder 1: Titel, Originaltitel, Genre, Kurzinfo, Kritik, Land/Jahr, Regie, "
        "Darsteller, Quelle, FSK, Cassette, Laenge, Start, Modus, Restzeit",
        Kind::Flags, {}, {}, 0, 0, nullptr, nullptr},
    choice("DruckGanzerSatz", "nur ganze Bloecke auf einem Blatt: ja oder nein", "ja", "nein",
           [](UserSettings& s) { return &s.print.completeRecordOnSheet; }),
    numberKey("DruckTitelspalte", "0 Filmtitel, 1 Originaltitel", 0, 1,
              [](UserSettings& s) { return &s.print.tableTitleColumn; }),
    choice("DruckKopfJedeSeite", "Tabellenkopf auf jeder Seite: ja oder nein", "ja", "nein",
           [](UserSettings& s) { return &s.print.tableHeaderOnAllPages; }),
    choice("DruckSeitenzahlen", "ja oder nein", "ja", "nein",
           [](UserSettings& s) { return &s.print.printPageNumbers; }),
    choice("DruckPapier", "Einzelblatt oder Endlos", "Endlos", "Einzelblatt",
           [](UserSettings& s) { return &s.print.continuousPaper; }),
    choice("DruckInDatei", "Ausdruck in eine Datei: ja oder nein", "ja", "nein",
           [](UserSettings& s) { return &s.print.redirectToFile; }),
    choice("DruckMenue", "Druck-Einstellungen vor jedem Druck zeigen: ja oder nein", "ja", "nein",
           [](UserSettings& s) { return &s.print.menuBeforePrint; }),
    numberKey("DruckZeilenJeSeite", "0 bis 99", 0, 99,
              [](UserSettings& s) { return &s.print.linesPerPage; }),
    numberKey("DruckLeerzeilen", "0 bis 99: Leerzeilen nach jedem Block", 0, 99,
              [](UserSettings& s) { return &s.print.blankLinesAfterBlock; }),
    Key{"Druckertreiber", "Name der Treiber-Datei (*.PRN), leer: keiner", Kind::FileName, {}, {},
        0, 0, nullptr, nullptr},
}};

// Takes the settings by value because the field functions need a reference that is not const.
std::string valueOf(const Key& key, UserSettings s) {
  switch (key.kind) {
    case Kind::Choice: return std::string(*key.flag(s) ? key.yes : key.no);
    case Kind::Number: return std::to_string(*key.number(s));
    case Kind::Flags: {
      std::string digits;
      // One digit per field in array order; readValue relies on the same order.
      for (const bool on : s.print.printFields) digits += on ? '1' : '0';
      return digits;
    }
    case Kind::FileName: return s.driverFileName;
  }
  return {};
}

// A DOS file name as the driver dialog gives it: printable, at most 12 characters.
bool plausibleFileName(std::string_view value) {
  // An empty name passes and stands for no driver.
  if (value.size() > kDriverNameLength) return false;
  for (const char c : value) {
    // Without the cast, characters from 0x80 up could be negative where char is signed, and would
    // be refused as control characters.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x21 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos) return false;
  }
  return true;
}

// On false the settings may be partly changed: flags "10x..." store two fields before the "x" is
// met. The caller must then discard them, as parseUserConfiguration does.
bool readValue(const Key& key, std::string_view value, UserSettings& s) {
  switch (key.kind) {
    case Kind::Choice:
      if (sameWord(value, key.yes)) *key.flag(s) = true;
      else if (sameWord(value, key.no)) *key.flag(s) = false;
      else return false;
      return true;
    case Kind::Number: {
      const auto n = number(value, key.low, key.high);
      if (!n) return false;
      *key.number(s) = static_cast<std::uint8_t>(*n);
      return true;
    }
    case Kind::Flags:
      // A shorter or longer row of digits is refused, so no field is left at its standard value
      // unnoticed.
      if (value.size() != s.print.printFields.size()) return false;
      for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '0' && value[i] != '1') return false;
        s.print.printFields[i] = value[i] == '1';
      }
      return true;
    case Kind::FileName:
      if (!plausibleFileName(value)) return false;
      s.driverFileName = pc::Text(value);
      return true;
  }
  return false;
}

// The lines are views into the text, which must outlive them. A line break at the very end adds no
// empty line: "a\nb\n" gives two lines, as does "a\nb".
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

std::string formatUserConfiguration(const UserSettings& settings) {
  std::string text = std::string(kSignature) + "\r\n";
  text += "Version=" + std::to_string(kUserConfigurationVersion) + "\r\n";
  text += "; Benutzer-Konfiguration von Spulwerk (Einstellungen/Benutzer-Konfiguration)\r\n";
  // Writes all keys, those at their standard value too, each below its comment.
  for (const Key& key : kKeys) {
    text += "; " + std::string(key.comment) + "\r\n";
    text += std::string(key.name) + "=" + valueOf(key, settings) + "\r\n";
  }
  return text;
}

ParsedConfiguration parseUserConfiguration(std::string_view text) {
  ParsedConfiguration result;
  // Puts the standard settings back, so that values read before the bad line do not reach the
  // caller.
  const auto damaged = [&result](int line) {
    result.problem = ConfigurationProblem::Damaged;
    result.line = line;
    result.settings = UserSettings{};
    return result;
  };
  const std::vector<std::string_view> lines = linesOf(text);
  // The size is tested because the reader hands over one byte too many for a file that is too
  // large. An empty text has no lines, so that test must come before lines[0].
  if (text.size() > kLargestUserConfiguration || lines.empty() ||
      !sameWord(trim(lines[0]), kSignature)) {
    result.problem = ConfigurationProblem::NotAConfiguration;
    return result;
  }

  bool versionSeen = false;
  std::array<bool, kKeys.size()> seen{};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Index 1 is the second line of the file; skipped comments and empty lines count too, so the
    // number matches what an editor shows.
    const int lineNumber = static_cast<int>(i + 1);
    const std::string_view line = trim(lines[i]);
    if (line.empty() || line.front() == ';') continue;
    // Split at the first "=": a further one belongs to the value.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return damaged(lineNumber);
    const std::string_view key = trim(line.substr(0, equals));
    const std::string_view value = trim(line.substr(equals + 1));
    if (!versionSeen) {
      // The version comes first, so that a newer file is told apart from a damaged one.
      const auto version = number(value, 1, 999);
      if (!sameWord(key, "Version") || !version) return damaged(lineNumber);
      // Stops before any key is read, as a newer version may hold keys this program does not know.
      if (*version > kUserConfigurationVersion) {
        result.problem = ConfigurationProblem::NewerVersion;
        return result;
      }
      versionSeen = true;
      continue;
    }
    std::size_t k = 0;
    while (k < kKeys.size() && !sameWord(key, kKeys[k].name)) ++k;
    // The order of the tests matters: an unknown key leaves k at the table's size, where seen[k]
    // and kKeys[k] would lie outside the arrays. A repeated key is refused before its value is
    // read.
    if (k == kKeys.size() || seen[k] || !readValue(kKeys[k], value, result.settings))
      return damaged(lineNumber);
    seen[k] = true;
  }
  if (!versionSeen) return damaged(static_cast<int>(lines.size()) + 1);
  return result;
}

}  // namespace shell
