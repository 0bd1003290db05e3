// The Drucken menu, Ctrl+PrtSc in the views and Einstellungen/Drucker-Treiber laden: the
// shell's side of printing (what to print from, and the redraw afterwards).
#pragma once

namespace shell {

class App;

// Items 5.1 .. 5.7.
void dispatchDrucken(App& app, int item);
// Akt. Satz drucken: the menu item and the views' Ctrl+PrtSc.
void printCurrentRecord(App& app);
// Einstellungen/Drucker-Treiber laden.
void loadPrinterDriverFromMenu(App& app);

}  // namespace shell
