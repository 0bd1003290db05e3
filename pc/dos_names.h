// DOS file names on a POSIX file system: case folding, the DOS form of a name, the names DOS
// refuses, and the conversion between CP437 names and the UTF-8 names on disk.
//
// A DOS name is compared without regard to case, the way DOS compares them after folding both
// to upper case: ASCII letters and the CP437 letters that have both cases (ä/Ä, ö/Ö, ü/Ü,
// é/É, å/Å, æ/Æ, ç/Ç, ñ/Ñ). Other characters compare as they are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/cp437.h"

namespace pc::dosname {

std::uint8_t foldCase(std::uint8_t ch);
bool equalFolded(std::string_view a, std::string_view b);

// "." and ".." stand for directories, never for files with a name and an extension.
bool isDotEntry(std::string_view component);

// The extension is what follows the last dot; a name of dots only has none.
struct NameParts {
  std::string_view base;
  std::string_view extension;
  bool hasDot = false;
};
NameParts splitExtension(std::string_view name);

// The name as DOS keeps it: blanks that end the name or the extension are dropped and the
// two parts are cut to 8 and 3 characters, as DOS cuts every longer name it is given.
Text shortForm(std::string_view component);

// Whether DOS would create a file or directory entry with this (short-form) name: a
// non-empty base, at most one dot, and none of the characters DOS keeps for itself
// (control characters, blanks, " * + , / : ; < = > ? [ \ ] |).
bool acceptableNewName(std::string_view shortName);

// A DOS path split into its parts. "C:" names the one drive of this PC; another drive
// letter makes the path unusable.
struct ParsedPath {
  bool valid = true;     // false: an unknown drive or an empty component inside the path
  bool absolute = false; // started with "\" or "/": from the root of the file system
  std::vector<Text> directories;
  Text finalName;        // may be empty ("DATEN\")
};
ParsedPath parsePath(std::string_view dosName);

// The on-disk spelling of a CP437 name (UTF-8).
std::string toHost(std::string_view cp437Name);
// The CP437 spelling of an on-disk name, or nothing when some character has no CP437 form
// (or the name is not UTF-8 at all).
std::optional<Text> fromHost(std::string_view hostName);

}  // namespace pc::dosname
