// The standard configuration: the default of every user setting, applied whenever a data set
// is opened or created and from Einstellungen/Standard-Konfiguration.
#pragma once

namespace shell {

class App;

void applyStandardConfiguration(App& app);
// The menu command: the defaults, the menu rules, and the table view if the block was shown.
void applyStandardConfigurationFromMenu(App& app);

}  // namespace shell
