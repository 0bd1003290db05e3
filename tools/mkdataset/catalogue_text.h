// The film table that mkdataset reads: UTF-8 text, one block of "Key: value" lines per film,
// blank lines between films, "#" starting a comment line.
//
//   Titel:      Das Boot
//   Original:   Das Boot
//   Genre:      Kriegsfilm
//   Kurzinfo:   first line of the short description
//   Kurzinfo:   second line
//   Kritik:     first line of the critique
//   Kritik:     second line
//   Land/Jahr:  BRD 1981
//   Regie:      Wolfgang Petersen
//   Darsteller: Jürgen Prochnow          (up to ten lines)
//   Quelle:     ARD
//   Länge:      149
//   Modus:      SP
//   FSK:        12
//   Kassette:   7
//   Start:      0
//   Frei:       31
//   Gelöscht:   ja                       (optional: the film is left out of NAME.STR)
//
// Keys are matched without regard to case; "ae", "oe", "ue" stand for the umlauts. A key of
// several lines (Kurzinfo, Kritik, Darsteller) fills its next free line; Kurzinfo1, Kritik2,
// Darsteller7 and the like name one line. Other accepted spellings: Originaltitel, Regisseur,
// Filmlänge, Rec-Modus, Start bei, Noch frei. Values are trimmed; a value in double quotes is
// taken as it stands between them, blanks included. Missing keys are empty fields.
//
// Every value must be in code page 437 and fit its field (40 characters for the titles, 20 for
// the genre, ...; see store/film_record.h); Länge, FSK and Frei take digits only, as the
// program's form does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/film_record.h"

namespace mkdataset {

struct Film {
  store::FilmRecord record;
  bool deleted = false;
  int line = 0;  // where its block starts, 0 for generated films
};

struct ParseOptions {
  bool cutLongValues = false;  // cut to the capacity instead of refusing
};

// Appends the films of text to films. Returns false with one message per fault ("LINE: ...")
// in errors; films is then unchanged.
bool parseCatalogue(std::string_view utf8, const ParseOptions& options, std::vector<Film>& films,
                    std::vector<std::string>& errors);

// UTF-8 to CP437, refusing characters CP437 lacks and control characters.
bool toCp437(std::string_view utf8, std::string& out, std::string& error);

}  // namespace mkdataset
