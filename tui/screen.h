// One instance of the toolkit's screen layer: cursor-state slots, popup windows, the row-25
// save buffer, the help line, and the BIOS-level helpers every dialog uses.
//
// SPULWERK holds two instances (its own dialogs; the file dialog and the help viewer), the
// other programs one. Both share the program's Crt (attribute, output window) and Machine.
// Columns and rows are 1-based screen coordinates.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/machine.h"
#include "tui/crt.h"

namespace tui {

using pc::Text;

class HelpViewer;

// Colours of the standard text palette.
namespace colour {
inline constexpr int Black = 0, Blue = 1, Green = 2, Cyan = 3, Red = 4, Magenta = 5, Brown = 6,
                     LightGrey = 7, DarkGrey = 8, LightBlue = 9, LightGreen = 10, LightCyan = 11,
                     LightRed = 12, LightMagenta = 13, Yellow = 14, White = 15;
}

struct CursorState {
  std::uint8_t row = 0, column = 0, startLine = 0, endLine = 0, attr = 0;
};

class Screen {
 public:
  static constexpr int kStateSlots = 20;
  static constexpr int kWindowSlots = 5;
  static constexpr int kWindowCells = 2200;

  Screen(pc::Machine& machine, Crt& crt) : machine_(machine), crt_(crt) {}
  pc::Machine& machine() { return machine_; }
  Crt& crt() { return crt_; }

  // The help viewer that serves F1 in this instance's boxes and dialogs (may be null).
  void setHelpViewer(HelpViewer* viewer) { help_ = viewer; }
  // showHelp through the attached viewer; page 0 or no viewer: nothing.
  void showHelp(std::uint8_t page);

  void initScreen();   // detectVideo; frees all slots
  void detectVideo();
  bool colourAdapter() const { return colour_; }

  void hideCursor();
  void normalCursor();
  void blockCursor();
  bool setKeyRepeat(std::uint8_t rateDelay);

  void writeAt(int column, int row, int foreground, int background, std::string_view text);
  void setColors(int foreground, int background);
  static Text wordToText(std::uint16_t value);
  static Text longToText(std::int32_t value);
  static std::uint16_t textToWord(std::string_view text);
  static Text upperCaseGerman(std::string_view text);
  void waitForKey();

  // Returns the StateSlot 1..20. When all 20 are busy, the " Variablen sind belegt !!! "
  // warning is shown (drawn without touching any slot) and kNoStateSlot is returned;
  // restoreCursorState(kNoStateSlot) restores nothing, as does any number outside 1..20 or
  // a slot that is not busy.
  static constexpr int kNoStateSlot = 0;
  int saveCursorState();
  void restoreCursorState(int slot);

  // Goes through the output window (positions relative to it; callers draw frames with the
  // window at the whole screen). A title that would start left of column 1 starts there; a
  // frame style other than 0, 1, 2 draws the blank border of style 0.
  void drawFrame(std::string_view title, int column, int row, int width, int height,
                 int foreground, int background, int frameStyle);
  // Cells of the area that lie off the screen are neither saved nor restored, and at most
  // kWindowCells are kept, so a caller outside the limits damages nothing but its own
  // restore. closeWindow ignores 0, numbers outside 1..5 and slots that are not busy.
  int saveArea(int column, int row, int width, int height);
  int openWindow(std::string_view title, int column, int row, int width, int height,
                 int foreground, int background, int frameStyle);
  void closeWindow(int slot);

  // Row 25 in black on light grey, text between "@" marks in red; the first 78 characters
  // of the text (marks included) are used, so columns 79 and 80 stay blank.
  void writeHelpLine(std::string_view markedText);

  void scrollArea(int left, int top, int right, int bottom, int lines, std::uint8_t attr);
  void scrollAreaDown(int left, int top, int right, int bottom, int lines, std::uint8_t attr);
  void fillCells(std::uint8_t character, std::uint8_t attr, int count);
  void pushKey(std::uint8_t scanCode, std::uint8_t characterCode);

  // Row 25 save buffer of this instance (Parts that open boxes copy the help line here).
  void saveRow25();
  void restoreRow25();
  // Copies of row 25 that a caller keeps itself (the help viewer's local buffer).
  using Row = std::array<pc::Cell, 80>;
  Row copyRow(int row) const;
  void putRow(int row, const Row& cells);

  // Direct video memory (page 0) by 1-based column and row; the menus and cursor bars change
  // attributes in place this way.
  pc::Cell cellAt(int column, int row) const;
  void setCellAt(int column, int row, pc::Cell cell);
  std::uint8_t attrAt(int column, int row) const;
  void setAttrAt(int column, int row, std::uint8_t attr);

  // Slot bookkeeping, for tests and for the "all slots busy" warning.
  bool stateSlotBusy(int slot) const;
  bool windowSlotBusy(int slot) const;

 private:
  struct WindowSlot {
    bool busy = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::array<pc::Cell, kWindowCells> cells{};
  };
  struct StateSlot {
    bool busy = false;
    CursorState state;
  };

  void showSlotsBusyWarning();

  pc::Machine& machine_;
  Crt& crt_;
  HelpViewer* help_ = nullptr;
  bool colour_ = true;
  std::array<StateSlot, kStateSlots + 1> states_{};    // index 1..20
  std::array<WindowSlot, kWindowSlots + 1> windows_{};  // index 1..5
  Row row25_{};
  bool warningShown_ = false;  // guards the "Variablen sind belegt" warning against recursion
};

}  // namespace tui
