#include "shell/user_configuration_file.h"

#include <array>
#include <optional>
#include <vector>

namespace shell {

namespace {

constexpr std::string_view kSignature = "SPULWERK-KONFIGURATION";

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<int> number(std::string_view text, int low, int high) {
  if (text.empty() || text.size() > 3) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// One key of the file: how it is written, read and explained.
struct Key {
  std::string_view name;
  std::string_view comment;
  std::string (*write)(const UserSettings&);
  bool (*read)(std::string_view value, UserSettings&);
};

// A setting of two named values: first means true.
template <bool UserSettings::*Field>
bool readChoice(std::string_view value, std::string_view yes, std::string_view no,
                UserSettings& s) {
  if (sameWord(value, yes)) s.*Field = true;
  else if (sameWord(value, no)) s.*Field = false;
  else return false;
  return true;
}

template <std::uint8_t UserSettings::*Field, int Low, int High>
bool readNumber(std::string_view value, UserSettings& s) {
  const auto n = number(value, Low, High);
  if (!n) return false;
  s.*Field = static_cast<std::uint8_t>(*n);
  return true;
}

template <std::uint8_t UserSettings::*Field>
std::string writeNumber(const UserSettings& s) {
  return std::to_string(s.*Field);
}

const std::array<Key, 9> kKeys = {{
    {"Ansicht", "Tabelle oder Block",
     [](const UserSettings& s) { return std::string(s.blockView ? "Block" : "Tabelle"); },
     [](std::string_view v, UserSettings& s) {
       return readChoice<&UserSettings::blockView>(v, "Block", "Tabelle", s);
     }},
    {"Tabellenlayout", "1, 2 oder 3: die Spalten rechts vom Titel",
     writeNumber<&UserSettings::tableLayout>, readNumber<&UserSettings::tableLayout, 1, 3>},
    {"Titelspalte", "Filmtitel oder Originaltitel",
     [](const UserSettings& s) {
       return std::string(s.showOriginalTitle ? "Originaltitel" : "Filmtitel");
     },
     [](std::string_view v, UserSettings& s) {
       return readChoice<&UserSettings::showOriginalTitle>(v, "Originaltitel", "Filmtitel", s);
     }},
    {"GrossGleichKlein", "Suchen: ja oder nein",
     [](const UserSettings& s) { return std::string(s.caseInsensitive ? "ja" : "nein"); },
     [](std::string_view v, UserSettings& s) {
       return readChoice<&UserSettings::caseInsensitive>(v, "ja", "nein", s);
     }},
    {"Suchbereich",
     "0 Eingabe manuell, 1 Akt. Satz bis Ende, 2 Anfang bis Akt. Satz, 3 Anfang bis Ende",
     writeNumber<&UserSettings::searchArea>, readNumber<&UserSettings::searchArea, 0, 3>},
    {"NurGanzeWoerter", "Suchen: ja oder nein",
     [](const UserSettings& s) { return std::string(s.wholeWords ? "ja" : "nein"); },
     [](std::string_view v, UserSettings& s) {
       return readChoice<&UserSettings::wholeWords>(v, "ja", "nein", s);
     }},
    {"Sortierung", "aufsteigend oder absteigend",
     [](const UserSettings& s) { return std::string(s.sortAscending ? "aufsteigend" : "absteigend"); },
     [](std::string_view v, UserSettings& s) {
       return readChoice<&UserSettings::sortAscending>(v, "aufsteigend", "absteigend", s);
     }},
    {"Bildschirmschoner", "ein oder aus",
     [](const UserSettings& s) { return std::string(s.saverEnabled ? "ein" : "aus"); },
     [](std::string_view v, UserSettings& s) {
       return readChoice<&UserSettings::saverEnabled>(v, "ein", "aus", s);
     }},
    {"SchonerMinuten", "1 bis 30: Minuten ohne Taste bis zum Bildschirmschoner",
     writeNumber<&UserSettings::saverMinutes>, readNumber<&UserSettings::saverMinutes, 1, 30>},
}};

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
  for (const Key& key : kKeys) {
    text += "; " + std::string(key.comment) + "\r\n";
    text += std::string(key.name) + "=" + key.write(settings) + "\r\n";
  }
  return text;
}

ParsedConfiguration parseUserConfiguration(std::string_view text) {
  ParsedConfiguration result;
  const auto damaged = [&result](int line) {
    result.problem = ConfigurationProblem::Damaged;
    result.line = line;
    result.settings = UserSettings{};
    return result;
  };
  const std::vector<std::string_view> lines = linesOf(text);
  if (text.size() > kLargestUserConfiguration || lines.empty() ||
      !sameWord(trim(lines[0]), kSignature)) {
    result.problem = ConfigurationProblem::NotAConfiguration;
    return result;
  }

  bool versionSeen = false;
  std::array<bool, kKeys.size()> seen{};
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int lineNumber = static_cast<int>(i + 1);
    const std::string_view line = trim(lines[i]);
    if (line.empty() || line.front() == ';') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return damaged(lineNumber);
    const std::string_view key = trim(line.substr(0, equals));
    const std::string_view value = trim(line.substr(equals + 1));
    if (!versionSeen) {
      // The version comes first, so that a newer file is told apart from a damaged one.
      const auto version = number(value, 1, 999);
      if (!sameWord(key, "Version") || !version) return damaged(lineNumber);
      if (*version > kUserConfigurationVersion) {
        result.problem = ConfigurationProblem::NewerVersion;
        return result;
      }
      versionSeen = true;
      continue;
    }
    std::size_t k = 0;
    while (k < kKeys.size() && !sameWord(key, kKeys[k].name)) ++k;
    if (k == kKeys.size() || seen[k] || !kKeys[k].read(value, result.settings))
      return damaged(lineNumber);
    seen[k] = true;
  }
  if (!versionSeen) return damaged(static_cast<int>(lines.size()) + 1);
  return result;
}

}  // namespace shell
