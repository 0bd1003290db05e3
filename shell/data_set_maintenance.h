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
// Menu 2.11 after its question: the shown records in the shown order into a new data file;
// then the system status and the reading view from position 1. A data file that could not
// be put back leaves the no-data-set state.
void defragmentDataSet(App& app);
// Menu 1.3: copies the data set, deleted records included, under a name the user gives, and
// opens the copy.
void saveDataSetAs(App& app);

}  // namespace shell
