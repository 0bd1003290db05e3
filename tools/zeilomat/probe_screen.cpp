// The screen of the guided probes: the shade background, the instruction and result frames,
// and the input line that waits for Return.
#include <array>

#include "pc/cp437.h"
#include "tools/drivertools/status_lines.h"
#include "tools/zeilomat/zeilomat.h"

namespace zeilomat {

using namespace pc::literals;
using namespace tui::colour;

namespace {

constexpr std::uint8_t kShade = 0xB0;
constexpr std::uint8_t kLightGreyOnBlack = 0x07;
constexpr int kBlinking = 16;  // added to a foreground colour
constexpr std::uint8_t kReturn = 13, kBackspace = 8;
// What one input line holds, as the run-time library's line buffer.
constexpr std::size_t kInputLineLength = 127;

}  // namespace

void drawShadeScreen(Zeilomat& z) {
  for (int cell = 0; cell < pc::kCellsPerPage; ++cell)
    z.machine.video.setCell(0, cell, pc::makeCell(kShade, kLightGreyOnBlack));
  z.screen.writeAt(21, 1, LightGrey, Black, "Drucker-Treiber erstellen mit Zeilomat"_cp);
}

void drawProbeScreen(Zeilomat& z) {
  z.crt.wholeScreen();
  z.screen.setColors(White, Black);
  z.crt.clrScr();
  drawShadeScreen(z);
  z.screen.drawFrame(" Anweisungen an User "_cp, 2, 3, 77, 9, White, Blue, 1);
  z.screen.drawFrame(" Status - Ergebnis "_cp, 2, 16, 77, 6, White, Blue, 2);
}

void startInstructions(Zeilomat& z) {
  z.crt.setWindow(4, 4, 78, 12);
  z.screen.setColors(White, Blue);
  z.crt.clrScr();
}

void writeBlinking(Zeilomat& z, std::string_view text, bool withLineEnd) {
  z.screen.setColors(Yellow + kBlinking, Blue);
  if (withLineEnd)
    z.crt.writeLine(text);
  else
    z.crt.write(text);
  z.screen.setColors(White, Blue);
}

void waitForReturn(Zeilomat& z) {
  std::size_t typed = 0;
  for (;;) {
    const std::uint8_t key = z.machine.readKey();
    if (key == 0) {
      z.machine.readKey();  // an extended key has no place in the line
      continue;
    }
    if (key == kReturn) break;
    if (key == kBackspace) {
      if (typed > 0) {
        --typed;
        z.crt.write("\b \b");
      }
      continue;
    }
    if (key < 32 || typed == kInputLineLength) continue;
    ++typed;
    z.crt.write(std::string(1, static_cast<char>(key)));
  }
  z.crt.writeLine("");
}

void showStatusBits(Zeilomat& z, std::string_view caption) {
  z.crt.setWindow(4, 17, 78, 22);
  const std::array<pc::Text, 6> lines = drivertools::statusLines(z.lastStatus);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    z.crt.write(lines[i] + "  ");
    if (i + 1 < lines.size()) z.crt.writeLine("");
  }
  z.crt.gotoXY(40, 3);
  z.crt.write(std::string(28, ' '));
  z.crt.gotoXY(40, 3);
  z.crt.write(caption);
  z.crt.wholeScreen();
}

}  // namespace zeilomat
