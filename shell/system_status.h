// The system status window (Datei/Info zu System-Status, and after a defragmentation): the
// open data set's name and counts, disk and memory use, the extended memory, the screen
// saver and the printer driver. Waits for a key; F1 shows its help page.
#pragma once

namespace shell {

class App;

void showSystemStatus(App& app);

}  // namespace shell
