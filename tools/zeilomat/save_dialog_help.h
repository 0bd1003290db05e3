// The help page that F1 shows in the name field of Zeilomat's save dialog. Zeilomat loads no
// help file, so the page is built in; the dialog asks for page "?". Lines stay below the
// viewer's 65 columns (a full line would wrap into an empty one), screens below 17 lines.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/cp437.h"

namespace zeilomat {

inline constexpr std::uint8_t kSaveDialogHelpPage = '?';

inline std::string_view saveDialogHelpText() {
  using namespace pc::literals;
  static constexpr std::string_view text =
      "Drucker-Treiber speichern\r\n"
      "─────────────────────────\r\n"
      "Hier geben Sie dem neuen Drucker-Treiber seinen Namen. Er\r\n"
      "enthält die vier Drucker-Signale, die Zeilomat eben ermittelt\r\n"
      "hat, und Ihre Angaben zu kompatiblen Druckern.\r\n"
      "\r\n"
      "Im Namensfeld:\r\n"
      "- Tippen Sie bis zu 8 Zeichen, z.B. LASERJT4, und drücken Sie\r\n"
      "  <Return>. Ohne Endung wird .PRN angehängt (LASERJT4.PRN).\r\n"
      "  Eine andere Endung als .PRN speichert nichts.\r\n"
      "- <Tab> wechselt in die Liste der vorhandenen *.PRN-Dateien:\r\n"
      "  mit den Pfeiltasten wählen, <Return> übernimmt den Namen,\r\n"
      "  <Tab> führt zurück ins Namensfeld.\r\n"
      "- <Esc> bricht ab; Zeilomat fragt dann, ob der Treiber nicht\r\n"
      "  doch gespeichert werden soll (J: zurück in diesen Dialog,\r\n"
      "  N: Ende ohne Speichern).\r\n"
      "~\r\n"
      "Gibt es die Datei schon, fragt Zeilomat, ob sie überschrieben\r\n"
      "werden soll; mit N wählen Sie einen anderen Namen.\r\n"
      "\r\n"
      "Die Datei wird als Ganzes geschrieben: eine vorhandene Datei\r\n"
      "bleibt unverändert, bis der neue Treiber vollständig auf der\r\n"
      "Platte steht.\r\n"
      "\r\n"
      "Danach:\r\n"
      "- PRNCHECK NAME.PRN zeigt, was der Treiber enthält.\r\n"
      "- In SPULWERK lädt Einstellungen/Drucker-Treiber laden ihn;\r\n"
      "  die Fragen bei Druckerfehlern (kein Papier, OFF-LINE,\r\n"
      "  ausgeschaltet) richten sich dann nach ihm.\r\n"
      "\r\n"
      "<Esc> schließt diese Hilfe, jede andere Taste blättert.\r\n"_cp;
  return text;
}

}  // namespace zeilomat
