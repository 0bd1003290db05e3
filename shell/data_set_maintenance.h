// The commands that work on the open data set as a whole: Datei/Alles Rückgängig,
// Bearbeiten/Tauschen per Satznummer, Bearbeiten/Defragmentieren and Datei/Speichern unter.
#pragma once

namespace shell {

class App;

// Asks first; true when every record of the data file is listed again (reading mode,
// position 1). The caller redraws the view.
bool undoAllDeletions(App& app);
// Menu 1.5: undoAllDeletions, then the view from position 1.
void undoAllDeletionsFromMenu(App& app);
// Asks for two positions and exchanges them; redraws the view with the current position on
// top. Reading mode only.
void swapRecords(App& app);

}  // namespace shell
