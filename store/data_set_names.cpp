/*
 * Turns the data file name a user chose into the spellings of all files of its data set, or
 * refuses when letter case leaves more than one candidate. resolveDataSetNames settles the data
 * file first, because the control file is then looked for by the name part of that file's spelling
 * on disk. Every filled result is put together by namesFor, which plainDataSetNames also uses
 * without looking at the disk. The output stays empty unless the result is Resolved.
 */
#include "store/data_set_names.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "pc/dos_names.h"
#include "pc/dos_resolve.h"

namespace store {

namespace {

// Every kind of file, but no directory: a directory is never part of a data set.
constexpr std::uint8_t kFiles =
    pc::dos::kReadOnly | pc::dos::kHidden | pc::dos::kSystem | pc::dos::kArchive;

struct SplitName {
  Text directory;  // with its closing separator, or empty
  Text file;
};

SplitName splitDirectory(const Text& name) {
  const Text file = pc::dosBaseName(name);
  return {name.substr(0, name.size() - file.size()), file};
}

Text namePart(std::string_view fileName) {
  return Text(pc::dosname::splitExtension(fileName).base);
}

// Looks at a to z only, so accented CP437 letters do not count as lower case.
bool hasLowerCaseLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The files in directory whose names match mask without regard to case, as spelt on disk.
std::vector<Text> filesMatching(pc::Dos& dos, const Text& directory, const Text& mask) {
  std::vector<pc::DirEntry> found;
  std::vector<Text> names;
  // A failed search, whatever its error, looks to the caller like one that found nothing.
  if (dos.findAll(directory + mask, kFiles, found) != pc::dos::kOk) return names;
  for (const pc::DirEntry& entry : found) names.push_back(entry.name);
  return names;
}

DataSetNames namesFor(const Text& directory, const Text& dataFile, const Text& controlFile) {
  const Text base = namePart(dataFile);
  const bool lower = hasLowerCaseLetter(pc::dosname::splitExtension(dataFile).extension);
  DataSetNames names;
  // Only the shown name is cut to 8 characters; the temporaries keep the whole base, so two long
  // names that begin alike do not share them.
  names.name = base.size() > 8 ? base.substr(0, 8) : base;
  names.dataFile = directory + dataFile;
  names.controlFile = directory + controlFile;
  names.controlTemp = directory + base + (lower ? ".$st" : ".$ST");
  names.dataTemp = directory + base + (lower ? ".$da" : ".$DA");
  return names;
}

}  // namespace

NamesResult resolveDataSetNames(pc::Dos& dos, const Text& dataFileName, DataSetNames& out) {
  out = DataSetNames();
  const SplitName given = splitDirectory(dataFileName);
  if (given.file.empty()) return NamesResult::DataFileMissing;

  const std::vector<Text> dataFiles = filesMatching(dos, given.directory, given.file);
  Text dataFile;
  // An exact spelling wins over other matches: with "filme.dat" and "FILME.DAT" both there,
  // "filme.dat" resolves but "Filme.dat" is ambiguous.
  if (std::find(dataFiles.begin(), dataFiles.end(), given.file) != dataFiles.end())
    dataFile = given.file;
  else if (dataFiles.size() == 1)
    dataFile = dataFiles.front();
  else
    return dataFiles.empty() ? NamesResult::DataFileMissing : NamesResult::Ambiguous;

  const Text base = namePart(dataFile);
  const std::vector<Text> controlFiles = filesMatching(dos, given.directory, base + ".STR");
  std::vector<Text> spelledAlike;
  for (const Text& name : controlFiles)
    if (namePart(name) == base) spelledAlike.push_back(name);
  // More than one can be left, since only the name part was compared: "filme.str" and "filme.STR"
  // both count.
  if (spelledAlike.size() == 1) {
    out = namesFor(given.directory, dataFile, spelledAlike.front());
    return NamesResult::Resolved;
  }
  if (spelledAlike.size() > 1) return NamesResult::Ambiguous;

  if (controlFiles.empty()) {
    const bool lower = hasLowerCaseLetter(pc::dosname::splitExtension(dataFile).extension);
    out = namesFor(given.directory, dataFile, base + (lower ? ".str" : ".STR"));
    return NamesResult::Resolved;
  }
  // A control file spelt otherwise is this data set's only when no other data file (of the
  // same name in another case) is spelt like it.
  const std::vector<Text> siblings = filesMatching(dos, given.directory, base + ".DAT");
  const Text& only = controlFiles.front();
  // With "filme.dat", "FILME.DAT" and only "FILME.STR" there, choosing "filme.dat" is refused,
  // because the control file is spelt like the other data file.
  const bool ownedByOther = std::any_of(siblings.begin(), siblings.end(), [&](const Text& s) {
    return s != dataFile && namePart(s) == namePart(only);
  });
  if (controlFiles.size() > 1 || ownedByOther) return NamesResult::Ambiguous;
  out = namesFor(given.directory, dataFile, only);
  return NamesResult::Resolved;
}

DataSetNames plainDataSetNames(const Text& name) {
  return namesFor({}, name + ".DAT", name + ".STR");
}

}  // namespace store
