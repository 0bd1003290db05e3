// The life of a data set in SPULWERK: opening the current one with the check and repair of
// its control file, loading another, creating a new one, and the no-data-set state.
#pragma once

#include <cstdint>

#include "pc/cp437.h"

namespace shell {

class App;

void openDataSet(App& app);
void loadDataSet(App& app);
// The file dialog for "*.DAT" with the format check; name is the chosen file name.
bool selectDataSetFile(App& app, pc::Text& name, std::uint32_t& entries);
bool createDataSet(App& app);
bool askNewDataSetName(App& app, pc::Text& name);
// Waits, with only Laden, Neuer Datensatz and Programm beenden enabled, until a data set is open.
void runNoDataSetState(App& app);
void resetDataSetState(App& app);

// The data set name for a chosen file: without its four-character extension, at most 8.
pc::Text dataSetNameOf(const pc::Text& fileName);

}  // namespace shell
