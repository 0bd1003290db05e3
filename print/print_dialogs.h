// The three print settings dialogs of the Drucken menu: Konfiguration (" Druck - allgemein "),
// Druck-Konfiguration Tabelle and Druck-Konfiguration Block.
#pragma once

#include "pc/heap.h"
#include "pc/machine.h"
#include "print/print_state.h"
#include "tui/form_tables.h"
#include "tui/screen.h"

namespace print {

struct SettingsDialog {
  tui::Screen& screen;
  tui::FormTables& form;      // line 1 is borrowed for the number entry and given back
  pc::HeapBlock& optionTable;  // the program's 1260-byte OptionTable
  PrintSettings& settings;
};

// True when closed with Return (settings stored, the time-out written to the BIOS data area
// and the PC state file); false when cancelled (nothing changed).
bool editGeneralPrintSettings(SettingsDialog& dialog);
void editTablePrintSettings(SettingsDialog& dialog);
void editBlockPrintSettings(SettingsDialog& dialog);

}  // namespace print
