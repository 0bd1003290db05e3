// The message, busy and yes/no boxes.
#include "tui/boxes.h"

#include "pc/cp437.h"
#include "tui/box_frame.h"

namespace tui {

using namespace pc::literals;
using namespace colour;

namespace {

constexpr std::uint8_t kF1 = pc::scan::F1;

constexpr std::string_view kMessageHelp = " @Hilfe@  │  Taste drücken um fortzufahren "_cp;
constexpr std::string_view kMessageHelpF1 =
    " @Hilfe@  │  @F1@ Hilfe   Taste drücken um fortzufahren "_cp;
constexpr std::string_view kYesNoHelp =
    " @Hilfe@  │   @J@ Abfrage bejahen   @N@ Abfrage verneinen "_cp;
constexpr std::string_view kYesNoHelpF1 =
    " @Hilfe@  │  @F1@ Hilfe  @J@ Abfrage bejahen   @N@ Abfrage verneinen "_cp;
constexpr std::string_view kYesNoFixedHelp =
    " @Hilfe@  │  @J@ Abfrage bejahen   @N@ Abfrage verneinen "_cp;

// The one-line box of showMessage and showBusy, centred on row 13 (frame rows 12 to 14).
int drawMessageBox(Screen& screen, std::string_view title, std::string_view text,
                   int textColour, int background, int frameColour, int frameStyle) {
  // Crt::write puts one byte in one cell, so the size in bytes is the width in columns. For 38
  // characters c is 21: the window opens at column 19 with width 44, and the text covers columns
  // 23 to 60.
  const int length = static_cast<int>(text.size());
  const int c = (80 - length) / 2;
  const int slot =
      screen.openWindow(title, c - 2, 12, length + 6, 1, frameColour, background, frameStyle);
  screen.setColors(textColour, background);
  // gotoXY counts from the corner of the output window, so these are screen positions only while
  // that window is the whole screen.
  screen.crt().gotoXY(c + 2, 13);
  screen.crt().write(text);
  return slot;
}

// The question box and its key loop; onF1 is what F1 does. Only J and N end it.
template <class OnF1>
bool runYesNo(Screen& screen, std::string_view helpLine, std::string_view title,
              std::string_view question, int textColour, int background, int frameColour,
              int frameStyle, OnF1 onF1) {
  // Keys already waiting are thrown away, so that a J typed before the question appeared cannot
  // answer it.
  const int state = box::beginBox(screen, true, helpLine);
  screen.hideCursor();
  screen.setColors(textColour, background);

  // The suffix is added before measuring, so the box has room for it. A question of 24 characters
  // becomes 30: x is 55 - 30 = 25, the box width 34, and the text starts at column 27.
  const Text shown = Text(question) + " [J/N]";
  const int length = static_cast<int>(shown.size());
  const int x = (length + 80) / 2 - length;
  // saveArea and drawFrame take the place of openWindow here; endBox later hands this slot to
  // closeWindow.
  const int slot = screen.saveArea(x, 12, length + 4, 1);
  screen.drawFrame(title, x, 12, length + 4, 1, frameColour, background, frameStyle);
  screen.crt().gotoXY(x + 2, 13);
  screen.crt().write(shown);  // drawFrame left the colours at text colour on background

  std::uint8_t answer = 0;
  while (answer != 'J' && answer != 'N') {
    std::uint8_t scan = 0;
    const std::uint8_t key = box::readKey(screen, scan);
    // A small letter counts as its capital: 'j' is 106 - 97 + 65 = 74, which is 'J'. An extended
    // key gives 0 and keeps the loop going.
    answer = key >= 'a' && key <= 'z' ? static_cast<std::uint8_t>(key - 'a' + 'A') : key;
    if (answer == 0 && scan == kF1) onF1();
  }

  box::endBox(screen, slot, state);
  return answer == 'J';
}

// Runs on top of the open question. The key that closes it is used up here, so a J pressed now
// only closes the help and runYesNo goes on waiting.
void showFixedYesNoHelp(Screen& screen) {
  const int slot = screen.openWindow(" Hilfe "_cp, 15, 11, 57, 3, White, LightGrey, 2);
  screen.writeAt(20, 12, Red, LightGrey, "Es ist eine Entscheidung vom Anwender gefordert."_cp);
  screen.writeAt(20, 13, Black, LightGrey, "Möchten Sie die Abfrage bejahen, so drücken Sie "_cp);
  screen.writeAt(20, 14, Black, LightGrey,
                 "<J>, sonst drücken Sie <N>. Weiter: Taste drücken."_cp);
  screen.waitForKey();
  screen.closeWindow(slot);
}

}  // namespace

void showMessage(Screen& screen, std::string_view title, std::string_view text, int textColour,
                 int background, int frameColour, int frameStyle, std::uint8_t helpPage) {
  // Unlike the yes/no box, this one keeps waiting keys, so a key typed ahead can close the message
  // at once.
  const int state = box::beginBox(screen, false, helpPage != 0 ? kMessageHelpF1 : kMessageHelp);
  screen.hideCursor();
  const int slot =
      drawMessageBox(screen, title, text, textColour, background, frameColour, frameStyle);
  if (helpPage == 0) {
    screen.waitForKey();
  } else {
    for (;;) {
      std::uint8_t scan = 0;
      // readKey must run first, because it fills scan for the second test. An ordinary key, or an
      // extended key other than F1, ends the loop; F1 shows the page and waits again.
      if (box::readKey(screen, scan) != 0 || scan != kF1) break;
      screen.showHelp(helpPage);
    }
  }
  box::endBox(screen, slot, state);
}

// Draws the box and returns without reading a key or touching row 25. The cursor state is put back
// at once, since the box stays open after the return while the caller works.
int showBusy(Screen& screen, std::string_view title, std::string_view text, int textColour,
             int background, int frameColour, int frameStyle) {
  const int state = screen.saveCursorState();
  screen.hideCursor();
  const int slot =
      drawMessageBox(screen, title, text, textColour, background, frameColour, frameStyle);
  screen.restoreCursorState(state);
  return slot;
}

bool askYesNo(Screen& screen, std::string_view title, std::string_view question, int textColour,
              int background, int frameColour, int frameStyle, std::uint8_t helpPage) {
  return runYesNo(screen, helpPage != 0 ? kYesNoHelpF1 : kYesNoHelp, title, question,
                  textColour, background, frameColour, frameStyle,
                  [&] { screen.showHelp(helpPage); });
}

bool askYesNoFixedHelp(Screen& screen, std::string_view title, std::string_view question,
                       int textColour, int background, int frameColour, int frameStyle) {
  return runYesNo(screen, kYesNoFixedHelp, title, question, textColour, background,
                  frameColour, frameStyle, [&] { showFixedYesNoHelp(screen); });
}

}  // namespace tui
