// Einstellungen/Benutzer-Konfiguration laden and speichern: the user settings (views, table
// layout, title column, search options, sort direction, screen saver, print settings and the
// printer driver) kept in a NAME.CFG file of the user's choice (format in
// shell/user_configuration_file.h). Loading a configuration that names a printer driver
// loads that driver; one that cannot be loaded is reported and leaves none.
//
// Saving writes the whole file to NAME.$CF beside it, syncs it and renames it over NAME.CFG,
// so the old file stays whole until the new one is complete. Loading takes a file only when
// all of it is right; a missing, unreadable, damaged, foreign or newer file is named in a
// message and changes nothing. Opening a data set applies the standard configuration, as
// always; a loaded configuration holds until then.
#pragma once

#include "shell/user_configuration_file.h"

namespace shell {

class App;

UserSettings currentUserSettings(const App& app);
// Takes the settings over and shows the view they ask for (menu rules included).
void applyUserSettings(App& app, const UserSettings& settings);

void loadUserConfiguration(App& app);
void saveUserConfiguration(App& app);

}  // namespace shell
