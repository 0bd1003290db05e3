// The life of a data set in SPULWERK: opening the current one with the check and repair of
// its control file, loading another, creating a new one, and the no-data-set state.
#pragma once

#include <cstdint>

#include "pc/cp437.h"
#include "store/data_set_names.h"

namespace shell {

class App;

void openDataSet(App& app);
void loadDataSet(App& app);
// The file dialog for "*.DAT" with the format check; names are those of the chosen data set
// (store/data_set_names.h). Refuses, with a message and nothing changed, a data set whose
// names are ambiguous, that another program holds, whose control file exists but cannot be
// read, or whose files cannot be written.
bool selectDataSetFile(App& app, store::DataSetNames& names, std::uint32_t& entries);
bool createDataSet(App& app);
bool askNewDataSetName(App& app, pc::Text& name);
// Waits, with only Laden, Neuer Datensatz and Programm beenden enabled, until a data set is open.
void runNoDataSetState(App& app);
void resetDataSetState(App& app);

// The data set name for a chosen file: without its four-character extension, at most 8.
pc::Text dataSetNameOf(const pc::Text& fileName);

}  // namespace shell
