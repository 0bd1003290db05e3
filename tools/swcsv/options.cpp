/*
 * Turns the argument list into an Options value and holds the help and version texts that main
 * prints. The first argument settles the command, and that choice decides which options the loop
 * accepts and how many operands must remain at the end. Options and operands may be mixed in any
 * order after the command. Parsing stops at the first mistake with a German message in error, and
 * options is then only partly filled, so it must not be used after a false result.
 */
#include "tools/swcsv/options.h"

namespace swcsv {

// A const at namespace scope is private to its source file by default; the extern declaration in
// options.h is what lets main.cpp link to it.
const char* const kUsage =
    "Aufruf: swcsv export [--all] [--force] NAME.DAT [DATEI.csv]\n"
    "       swcsv import [--encoding KODIERUNG] [--truncate] [--replace-unknown] [--force]\n"
    "                    DATEI.csv NAME\n"
    "       swcsv check NAME.DAT\n"
    "\n"
    "Bringt die Filme eines Spulwerk-Datensatzes (NAME.DAT, NAME.STR) als CSV-Tabelle\n"
    "(RFC 4180, UTF-8) heraus und eine solche Tabelle als neuen Datensatz hinein.\n"
    "\n"
    "  export     schreibt die Filme in der Reihenfolge der Kontrolldatei nach DATEI.csv\n"
    "             (ohne DATEI auf die Standardausgabe)\n"
    "  import     macht aus DATEI.csv den neuen Datensatz NAME.DAT/NAME.STR\n"
    "  check      sagt, was SPULWERK beim Öffnen reparieren würde; schreibt nichts\n"
    "\n"
    "  --all              export: auch gelöschte Sätze (Spalte \"Gelöscht\")\n"
    "  --force            eine vorhandene Datei oder einen vorhandenen Datensatz ersetzen\n"
    "  --encoding K       import: Kodierung der Tabelle, utf-8 (Vorgabe), latin1 oder cp437\n"
    "  --truncate         import: zu lange Werte auf ihr Feld kürzen statt abzulehnen\n"
    "  --replace-unknown  import: Zeichen, die Codepage 437 nicht kennt, als \"?\" übernehmen\n"
    "  --help             diese Hilfe\n"
    "  --version          die Version\n"
    "\n"
    "Spalten: Satz, Titel, Originaltitel, Genre, Kurzinfo 1, Kurzinfo 2, Kritik 1, Kritik 2,\n"
    "Land/Jahr, Regie, Darsteller 1 bis Darsteller 10, Quelle, Länge, Modus, FSK, Kassette,\n"
    "Start, Frei; dazu Gelöscht, Rohbytes und Kopfwort (siehe man swcsv).\n"
    "\n"
    "Ende mit 0: erledigt; 1: fehlerhafte Daten oder Dateien, nichts geschrieben;\n"
    "2: falscher Aufruf.\n";

// The three parts are joined at compile time, so SPULWERK_VERSION must be defined as a string
// literal.
const char* const kVersion = "swcsv (Spulwerk) " SPULWERK_VERSION "\n";

bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  // Clears whatever the caller's object held, so operands from an earlier call cannot add to the
  // count checked at the end.
  options = Options{};
  std::size_t i = 0;
  if (args.empty()) {
    error = "Es fehlt ein Befehl: export, import oder check.";
    return false;
  }
  const std::string& first = args[0];
  if (first == "--help" || first == "-h") {
    options.command = Command::Help;
    return true;
  }
  if (first == "--version") {
    options.command = Command::Version;
    return true;
  }
  if (first == "export") {
    options.command = Command::Export;
  } else if (first == "import") {
    options.command = Command::Import;
  } else if (first == "check") {
    options.command = Command::Check;
  } else {
    error = "Unbekannter Befehl '" + first + "'.";
    return false;
  }
  for (i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool isExport = options.command == Command::Export;
    const bool isImport = options.command == Command::Import;
    // Help wins over the operand count: "export --help" succeeds without a file. A mistake further
    // left is still reported first, because the arguments are read in order.
    if (a == "--help" || a == "-h") {
      options.command = Command::Help;
      return true;
    } else if (a == "--all" && isExport) {
      options.all = true;
    } else if (a == "--force" && (isExport || isImport)) {
      options.force = true;
    } else if (a == "--truncate" && isImport) {
      options.truncate = true;
    } else if (a == "--replace-unknown" && isImport) {
      options.replaceUnknown = true;
    } else if ((a == "--encoding" || a.rfind("--encoding=", 0) == 0) && isImport) {
      std::string value;
      if (a == "--encoding") {
        if (i + 1 >= args.size()) {
          error = "--encoding braucht eine Kodierung: utf-8, latin1 oder cp437.";
          return false;
        }
        // The pre-increment consumes the next argument as the value, so the loop does not take it
        // for an operand, even if it starts with a dash.
        value = args[++i];
      } else {
        // "--encoding=" has 11 characters, so "--encoding=latin1" leaves "latin1". Nothing after
        // the sign leaves an empty value, which encodingNamed refuses.
        value = a.substr(11);
      }
      const auto e = encodingNamed(value);
      if (!e) {
        error = "Unbekannte Kodierung '" + value + "': utf-8, latin1 oder cp437.";
        return false;
      }
      // A repeated --encoding overrides the earlier one.
      options.encoding = *e;
    } else if (a == "--") {
      // The inner loop uses up the remaining arguments, which also ends the outer one. This is the
      // way to name a file that begins with a dash.
      for (++i; i < args.size(); ++i) options.files.push_back(args[i]);
    } else if (a.size() > 1 && a[0] == '-') {
      // Options of another command end here too: "check --force" is refused because the branches
      // above test the command as well as the spelling.
      error = "Unbekannte Angabe '" + a + "' für " + first + ".";
      return false;
    } else {
      // A lone "-" counts as an ordinary operand, with no special meaning here.
      options.files.push_back(a);
    }
  }
  const std::size_t n = options.files.size();
  // Help and Version have returned by now, so the last branch can only be check.
  const bool fits = options.command == Command::Export   ? (n == 1 || n == 2)
                    : options.command == Command::Import ? n == 2
                                                         : n == 1;
  if (!fits) {
    error =
        options.command == Command::Export ? "export braucht NAME.DAT und höchstens eine CSV-Datei."
        : options.command == Command::Import ? "import braucht eine CSV-Datei und einen Namen."
                                             : "check braucht genau einen Datensatz (NAME.DAT).";
    return false;
  }
  return true;
}

}  // namespace swcsv
