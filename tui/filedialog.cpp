#include "tui/filedialog.h"

#include <algorithm>

#include "tui/directory_list.h"
#include "tui/fieldeditor.h"
#include "tui/file_list_view.h"

namespace tui {

using namespace pc::literals;

namespace {

constexpr std::uint8_t kTabScan = 0x0F, kTabCharacter = 9;
constexpr std::uint8_t kNameFieldHelpPage = '?';

// What both forms share: the cursor state, the charged list, the window and the list view,
// set up in the dialog's order and taken down in reverse.
class FileDialog {
 public:
  FileDialog(Screen& screen, std::string_view mask, std::uint8_t attributes, bool saveForm)
      : screen_(screen), view_(screen, list_) {
    state_ = screen.saveCursorState();
    listMemory_ = screen.machine().allocate(DirectoryList::kHeapBytes);
    screen.hideCursor();
    readDirectory(screen.machine().dos, mask, attributes, list_);
    if (saveForm)
      slot_ = screen.openWindow(" Speichern unter... "_cp, 10, 2, 60, 20, colour::White,
                                colour::LightGrey, 1);
    else
      slot_ = screen.openWindow(" Laden "_cp, 10, 3, 60, 19, colour::White, colour::LightGrey,
                                1);
    screen.setColors(colour::Black, colour::LightGrey);
    // A mask too long for the row is cut at the screen's edge rather than wrapped below.
    Text directoryLine = "Akt Verzeichnis: "_cp + mask;
    directoryLine.resize(std::min<std::size_t>(directoryLine.size(), 80 - 15 + 1));
    screen.writeAt(15, 21, colour::Black, colour::LightGrey, directoryLine);
    if (saveForm) {
      screen.writeAt(13, 3, colour::White, colour::LightGrey, "Datei speichern unter: "_cp);
      screen.writeAt(37, 3, colour::White, colour::Blue, "        ");
    }
    view_.draw();
  }

  ~FileDialog() {
    screen_.crt().wholeScreen();
    screen_.closeWindow(slot_);
    screen_.restoreCursorState(state_);
  }

  FileDialog(const FileDialog&) = delete;
  FileDialog& operator=(const FileDialog&) = delete;

  FileListView& view() { return view_; }

  // showHelp, then back to the list as it was (the viewer leaves the whole screen as output
  // window behind).
  void showHelp(std::uint8_t page) {
    screen_.showHelp(page);
    view_.setListWindow();
  }

 private:
  Screen& screen_;
  int state_ = 0;
  int slot_ = 0;
  pc::HeapBlock listMemory_;
  DirectoryList list_;
  FileListView view_;
};

// The name field of the save form: editFields on line 1 until Return, ESC or Tab; F1 shows
// help page "?" and edits on.
int editName(Screen& screen, FormTables& form) {
  int result = edit_result::kHelp;
  while (result == edit_result::kHelp) {
    result = 0;
    editFields(screen, form, 1, kTabCharacter, colour::White, colour::Blue, true, result, false);
    if (result == edit_result::kHelp) screen.showHelp(kNameFieldHelpPage);
  }
  return result;
}

}  // namespace

Text selectFileToLoad(Screen& screen, std::string_view mask, std::uint8_t attributes,
                      std::uint8_t helpPage) {
  FileDialog dialog(screen, mask, attributes, false);
  for (;;) {
    switch (dialog.view().run()) {
      case FileListView::Outcome::Choose: return dialog.view().currentName();
      case FileListView::Outcome::Cancel: return {};
      case FileListView::Outcome::Help: dialog.showHelp(helpPage); break;
      case FileListView::Outcome::Tab: break;
    }
  }
}

Text selectFileToSave(Screen& screen, FormTables& form, std::string_view mask,
                      std::uint8_t attributes, std::uint8_t helpPage) {
  // Line 1 of the instance's editor becomes the name field; its text is given back at the
  // end (after the dialog's window has closed).
  const Text borrowedLine = form.lines[1];
  form.lines[1].clear();
  form.digitsOnly[1] = false;
  form.layout[1] = FieldLayout{36, 3, 8};

  Text name;
  {
    FileDialog dialog(screen, mask, attributes, true);
    screen.pushKey(kTabScan, kTabCharacter);  // start in the name field
    for (bool running = true; running;) {
      switch (dialog.view().run()) {
        case FileListView::Outcome::Choose:
          name = dialog.view().currentName();
          running = false;
          break;
        case FileListView::Outcome::Cancel: running = false; break;
        case FileListView::Outcome::Help: dialog.showHelp(helpPage); break;
        case FileListView::Outcome::Tab: {
          screen.crt().wholeScreen();
          screen.normalCursor();
          const int result = editName(screen, form);
          if (result == edit_result::kCompleted) {
            name = form.lines[1];
            running = false;
          } else if (result == edit_result::kCancelled) {
            running = false;
          } else {
            screen.hideCursor();
            dialog.view().setListWindow();
          }
          break;
        }
      }
    }
  }
  form.lines[1] = borrowedLine;
  return name;
}

}  // namespace tui
