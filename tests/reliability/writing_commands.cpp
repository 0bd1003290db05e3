/*
 * Builds the command table that the fault tests run through. A row pairs a program with a function
 * that fills the sandbox, the keys that lead to the command and the command's own keys. Data files
 * are strings of equally long film records with a placeholder as record 0, and the control file
 * beside them holds a count followed by record numbers in listing order. The parameterised test
 * takes the whole table, while writingCommand picks one row by name.
 */
#include "tests/reliability/writing_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/fixtures.h"
#include "tests/support/e2e.h"

namespace reliability {

namespace {

using e2e::Sandbox;

// Index of the genre's length byte; the text itself starts one byte later.
constexpr std::size_t kGenreOffset = 82;

// Overwrites the genre in place as a length byte plus text: "Krimi" puts 5 at 82 and its letters
// at 83 to 87. As many bytes are replaced as inserted, so the record keeps its length and the
// records after it stay aligned.
std::string film(const std::string& title, const std::string& genre) {
  std::string record = fixtures::film(title);
  record[kGenreOffset] = static_cast<char>(genre.size());
  record.replace(kGenreOffset + 1, genre.size(), genre);
  return record;
}

// FILME: five films, the fourth deleted, the others listed out of their order.
void films(const Sandbox& box) {
  box.installRuntimeFiles();
  box.writeFile("FILME.DAT", film("Platzhalter", "") + film("Echo", "Krimi") +
                                 film("Alpha", "Drama") + film("Delta", "Krimi") +
                                 film("Bravo", "Western") + film("Charlie", "Krimi"));
  // Count 4, then Delta, Echo, Charlie, Alpha; record 4, Bravo, is in no entry and so counts as
  // deleted.
  box.writeFile("FILME.STR", fixtures::words({4, 3, 1, 5, 2}));
}

// ANDERS: two films, beside FILME.
void twoDataSets(const Sandbox& box) {
  films(box);
  box.writeFile("ANDERS.DAT", film("Platzhalter", "") + film("Anders 1", "") + film("Anders 2", ""));
  box.writeFile("ANDERS.STR", fixtures::words({2, 2, 1}));
}

void nothing(const Sandbox& box) { box.installRuntimeFiles(); }

void noFiles(const Sandbox&) {}

const std::string kToDesk = "<Enter> <Esc> ";
// Must stay below kToDesk, because strings in one file are constructed in order of definition.
const std::string kToTable = kToDesk + "<Alt-D> l <Enter> <Esc> ";
// Zeilomat's four printer probes with the simulated printer as it is.
const std::string kProbes = "<Enter> x <Enter> x x <Enter> x x <Enter> x x ";

}  // namespace

const std::vector<Command>& writingCommands() {
  static const std::vector<Command> kCommands = {
    {"NewDataSet", "spulwerk", nothing, kToDesk, "<Alt-D> n NEU <Enter> Erster <Esc> j", {"NEU"}, "",
     true},
    {"ChangeFilmF3", "spulwerk", films, kToTable, "<F3> Neu <Esc> j", {"FILME"}, "", false},
    {"AppendFilmF7", "spulwerk", films, kToTable, "<F7> Neu <Esc> j", {"FILME"}, "", false},
    {"InsertFilmEinfg", "spulwerk", films, kToTable, "<Down> <Ins> Neu <Esc> j", {"FILME"}, "",
     false},
    {"DeleteFilmEntf", "spulwerk", films, kToTable, "<Down> <Del> j", {"FILME"}, "", true},
    {"DeleteAllFound", "spulwerk", films, kToTable,
     "<Alt-S> g krimi <Enter> <Enter> <Alt-B> s j", {"FILME"}, "", true},
    {"Sort", "spulwerk", films, kToTable, "<Alt-O> f <Enter>", {"FILME"}, "", true},
    {"Defragment", "spulwerk", films, kToTable, "<Alt-B> d j", {"FILME"}, "", true},
    {"UndoAll", "spulwerk", films, kToTable, "<Alt-D> r j", {"FILME"}, "", true},
    // A KOPIE.OLD that cannot be removed is a stray file beside a complete copy.
    {"SaveAs", "spulwerk", films, kToTable, "<Alt-D> u KOPIE <Enter>", {"FILME", "KOPIE"}, "",
     true, {"remove KOPIE.OLD"}},
    {"Swap", "spulwerk", films, kToTable, "<Alt-B> n 1 <Enter> 3 <Enter>", {"FILME"}, "", true},
    {"DeleteDataSet", "spulwerk", twoDataSets, kToDesk + "<Alt-D> l {FILME.DAT}<Esc> ",
     "<Alt-D> c {ANDERS.DAT}j", {"FILME", "ANDERS"}, "", true},
    {"SaveUserConfiguration", "spulwerk", films, kToTable, "<Alt-E> k MEIN <Enter>", {"FILME"},
     "", true},
    {"PrintIntoFile", "spulwerk", films, kToTable, "<Alt-A> <Enter> LISTE <Enter>", {"FILME"},
     "LISTE.TXT", true},
    {"ZeilomatSavesADriver", "zeilomat", noFiles, kProbes, "Zeile <Esc> TREIBER <Enter>", {}, "",
     false},
};
  return kCommands;
}

// ADD_FAILURE does not stop the test, so an unknown name still needs a row to return: the first
// one.
Command writingCommand(const std::string& name) {
  for (const Command& command : writingCommands())
    if (command.name == name) return command;
  ADD_FAILURE() << "no writing command " << name;
  return writingCommands().front();
}

}  // namespace reliability

