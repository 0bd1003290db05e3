/*
 * Fills the bottom row of the screen. showModeStatus chooses a text by mode and view, or leaves it
 * to writeFoundStatus, which puts its own together from the found list and the last search; both
 * end in writeStatusLine. That function walks through the text one character at a time, acting on
 * the marks as it meets them, and saves and restores the cursor state around its output.
 */
#include "browse/status_line.h"

#include <algorithm>
#include <cstddef>

#include "browse/cell_text.h"
#include "pc/cp437.h"
#include "tui/screen.h"

namespace browse {

using namespace pc::literals;

namespace {

constexpr int kStatusRow = 25;
constexpr std::uint8_t kPlain = 0x70;        // black on light grey
constexpr std::uint8_t kHighlighted = 0x74;  // red on light grey
constexpr std::uint8_t kAllRemainingTimes = 12;

}  // namespace

void writeStatusLine(Workspace& ws, std::uint16_t first, std::uint16_t second,
                     std::string_view markedText) {
  tui::Screen& screen = ws.screen;
  const int slot = screen.saveCursorState();
  screen.setColors(tui::colour::Black, tui::colour::LightGrey);
  clearToEndOfRow(screen, 1, kStatusRow, kPlain);

  const auto marks = static_cast<std::size_t>(std::count(markedText.begin(), markedText.end(), '@'));
  const bool expands = markedText.find('$') != std::string_view::npos;
  const std::size_t visible = expands ? 69 : 79;
  std::size_t length = markedText.size();
  // The length counts marks too, so they are added back to the limit: 90 characters with 4 marks
  // leave 86 visible ones and are cut to 4 + 79 = 83.
  if (length - marks > visible) length = marks + visible;

  const pc::Text numbers = tui::Screen::wordToText(first) + "/" + tui::Screen::wordToText(second) +
                           " " + "║"_cp;
  bool highlight = false;
  int column = 1;
  for (std::size_t i = 0; i < length && i < markedText.size(); ++i) {
    // A mark flips the colour for what follows and takes no column. The numbers put in for "$"
    // take the colour in force at that point, and column moves on by what putText returns.
    const char ch = markedText[i];
    const std::uint8_t attr = highlight ? kHighlighted : kPlain;
    if (ch == '@')
      highlight = !highlight;
    else if (ch == '$')
      column = putText(screen, column, kStatusRow, numbers, attr);
    else
      column = putText(screen, column, kStatusRow, std::string_view(&markedText[i], 1), attr);
  }
  screen.restoreCursorState(slot);
}

void writeFoundStatus(Workspace& ws, bool searchedVariant) {
  const store::FoundList& found = ws.found;
  pc::Text text = " Gefunden: "_cp + tui::Screen::wordToText(found.index) + "/" +
                  tui::Screen::wordToText(found.count);
  if (!searchedVariant && ws.lastSearch.field == kAllRemainingTimes)
    text += "  \"Letzte Filme auf Cassette\"   Aktuelle DatensatzNr.: "_cp;
  else
    text += "    Gesucht: \""_cp + ws.lastSearch.text + "\"     Aktuelle DatensatzNr.: "_cp;
  // The index is checked before at() is called; without a held list, or with an index outside 1 to
  // count, the line shows record number 0.
  const bool valid = found.held && found.index >= 1 && found.index <= found.count;
  text += tui::Screen::wordToText(valid ? found.at(found.index) : 0);
  writeStatusLine(ws, 0, 0, text);
}

void showModeStatus(Workspace& ws) {
  if (ws.modes.foundMode) {
    writeFoundStatus(ws, false);
    return;
  }
  if (!ws.modes.readingMode) return;
  // A held list decides the last hint: F8 is offered when there is a list to go to, F7 otherwise.
  const bool held = ws.found.held;
  std::string_view text;
  if (ws.modes.blockView)
    text = held ? " Lesen $  @F1@ Hilfe  @F3@ Ändern  @F6@ Tabelle  @F8@ Gefunden"_cp.view()
                : " Lesen $  @F1@ Hilfe  @F3@ Ändern  @F6@ Tabelle  @F7@ Anhängen"_cp.view();
  else
    text = held ? " Lesen $  @F1@ Hilfe  @F3@ Ändern  @F6@ Block  @F8@ Gefunden"_cp.view()
                : " Lesen $  @F1@ Hilfe  @F3@ Ändern  @F6@ Block  @F7@ Anhängen"_cp.view();
  writeStatusLine(ws, ws.dataSet.currentPosition, ws.dataSet.recordCount, text);
}

}  // namespace browse
