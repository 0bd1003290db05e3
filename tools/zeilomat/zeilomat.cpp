#include "tools/zeilomat/zeilomat.h"

#include "pc/cp437.h"
#include "tui/boxes.h"

namespace zeilomat {

using namespace pc::literals;
using namespace tui::colour;

void runZeilomat(Zeilomat& z) {
  removeAbandonedDriverFile(z);
  // A write to a printer that is not ready must fail quickly; the value stays after the end.
  setLptTimeOut(z, 1);
  drawProbeScreen(z);
  probeSwitchedOff(z);
  probeOnline(z);
  probeOffline(z);
  probePaperOut(z);

  drawShadeScreen(z);
  tui::showMessage(z.screen, " Information "_cp, " Ermittlung der Übertragussbits beendet"_cp,
                   Black, LightGrey, Black, 1, 0);
  askCompatibility(z);
  z.driver.headerText = print::standardDriverHeader();
  for (std::size_t i = 0; i < print::kCompatibilityLineCount; ++i)
    z.driver.compatibilityLines[i] = z.form.lines[i + 1];

  const pc::Text name = askDriverFileName(z);
  if (!name.empty()) writeDriverFile(z, name);

  z.crt.wholeScreen();
  z.screen.setColors(White, Black);
  z.crt.clrScr();
  z.machine.halt(0);
}

}  // namespace zeilomat
