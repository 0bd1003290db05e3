// Saving the driver: the save dialog with its name rules, and writing the file in one piece.
//
// The file is written under a temporary name in the target's directory, synced, and renamed
// over the chosen name, so that the chosen name only ever holds a complete driver: a failed
// write leaves an existing file as it was and no partial file behind.
#include <cstdint>

#include "pc/cp437.h"
#include "pc/dos.h"
#include "tools/zeilomat/zeilomat.h"
#include "tui/boxes.h"
#include "tui/filedialog.h"

namespace zeilomat {

using namespace pc::literals;
using namespace tui::colour;
using pc::Text;

namespace {

constexpr std::size_t kNameLength = 12;  // a DOS 8.3 name, with its directory
constexpr std::uint8_t kAllEntries = 0x3F;
constexpr std::string_view kDriverExtension = ".PRN";
constexpr std::string_view kTemporaryName = "ZEILOMAT.$$$";

struct NameParts {
  Text directory;  // up to and with the last "\", "/" or ":"
  Text base;
  Text extension;  // from the last "." of the file name on, with the dot
};

NameParts splitName(const Text& name) {
  NameParts parts;
  const std::size_t slash = name.find_last_of("\\/:");
  const std::size_t fileStart = slash == Text::npos ? 0 : slash + 1;
  parts.directory = name.substr(0, fileStart);
  const Text file = name.substr(fileStart);
  const std::size_t dot = file.rfind('.');
  parts.base = file.substr(0, dot);
  if (dot != Text::npos) parts.extension = file.substr(dot);
  return parts;
}

bool askAgain(Zeilomat& z, std::string_view question, int frameColour) {
  return tui::askYesNoFixedHelp(z.screen, " Achtung "_cp, question, Black, LightGrey,
                                frameColour, 2);
}

void showWriteError(Zeilomat& z, std::string_view text) {
  tui::showMessage(z.screen, " Fehler "_cp, text, Black, LightGrey, Black, 2, 0);
}

}  // namespace

Text askDriverFileName(Zeilomat& z) {
  for (;;) {
    const Text chosen =
        tui::selectFileToSave(z.screen, z.form, "*.PRN"_cp, kAllEntries, 0).substr(0, kNameLength);
    if (chosen.empty()) {
      if (askAgain(z, "Neuer Drucker-Treiber nicht doch speichern ? "_cp, Black)) continue;
      return {};
    }
    NameParts parts = splitName(chosen);
    parts.extension = tui::Screen::upperCaseGerman(parts.extension);
    Text name = parts.directory + parts.base + parts.extension;
    if (parts.extension.empty()) name = (name + Text(kDriverExtension)).substr(0, kNameLength);
    // Another extension (also one cut short above) saves nothing.
    if (tui::Screen::upperCaseGerman(splitName(name).extension) != kDriverExtension) return {};
    std::uint32_t size = 0;
    if (tui::findFileSize(z.machine.dos, name, size) &&
        !askAgain(z, "Datei existiert schon - Datei überschreiben ?"_cp, White))
      continue;
    return name;
  }
}

void removeAbandonedDriverFile(Zeilomat& z) { z.machine.dos.removeAbandoned(Text(kTemporaryName)); }

void writeDriverFile(Zeilomat& z, const Text& name) {
  pc::Dos& dos = z.machine.dos;
  const Text temporary = splitName(name).directory + Text(kTemporaryName);
  const print::DriverFileBytes bytes = print::encodeDriverFile(z.driver);
  pc::DosFile file;
  if (dos.create(temporary, file) != pc::dos::kOk) {
    showWriteError(z, "Fehler beim Öffnen der Zieldatei - Abbruch"_cp);
    return;
  }
  // Held while it is written, so that the start-up of another Zeilomat leaves it alone.
  if (file.lockForThisProgram() != pc::dos::kOk ||
      file.write(bytes.data(), bytes.size()) != pc::dos::kOk || file.commit() != pc::dos::kOk) {
    file.close();
    dos.remove(temporary);
    showWriteError(z, "Fehler beim Schreiben der Zieldatei - Abbruch"_cp);
    return;
  }
  if (file.close() != pc::dos::kOk) {
    dos.remove(temporary);
    showWriteError(z, "Fehler beim Schließen der Zieldatei - Abbruch"_cp);
    return;
  }
  // The chosen name cannot take the file (a read-only file of that name, a name DOS
  // refuses): the target could not be opened for writing.
  if (dos.rename(temporary, name) != pc::dos::kOk) {
    dos.remove(temporary);
    showWriteError(z, "Fehler beim Öffnen der Zieldatei - Abbruch"_cp);
    return;
  }
  if (dos.syncDirectoryOf(name) != pc::dos::kOk) {
    showWriteError(z, "Fehler beim Schließen der Zieldatei - Abbruch"_cp);
    return;
  }
  tui::showMessage(z.screen, " Information "_cp,
                   "Neuer Druckertreiber unter <"_cp + name + "> gespeichert"_cp, Black,
                   LightGrey, Black, 1, 0);
}

}  // namespace zeilomat
