#include "tui/fieldeditor.h"

#include <algorithm>

#include "tui/fieldeditor_keyhelp.h"
#include "tui/marked_text.h"

namespace tui {

namespace {

constexpr std::uint8_t kBackspace = 8, kTab = 9, kReturn = 13, kEscape = 27,
                       kCtrlBackspace = 127;
constexpr int kTabStep = 4;

// Printable ASCII and the letters of code page 437: 80h..9Ah (accents and umlauts), A0h..A5h
// (á í ó ú ñ Ñ) and E1h (ß, which German titles need). Box-drawing characters and the other
// symbols are no text a form takes.
bool editableCharacter(std::uint8_t ch) {
  return (ch >= 32 && ch <= 126) || (ch >= 0x80 && ch <= 0x9A) || (ch >= 0xA0 && ch <= 0xA5) ||
         ch == 0xE1;
}

// One run of editFields: the current line and cursor, overwrite mode, and the key actions.
class EditSession {
 public:
  EditSession(Screen& screen, FormTables& form, int fieldCount, int exitKey, bool returnOnF1,
              bool formattingKeys)
      : screen_(screen), crt_(screen.crt()), machine_(screen.machine()), form_(form),
        fieldCount_(std::clamp(fieldCount, 1, FormTables::kLines)), exitKey_(exitKey),
        returnOnF1_(returnOnF1), formattingKeys_(formattingKeys) {}

  int run();

 private:
  enum class Step { Continue, Completed, Cancelled, Help };

  Text& text() { return form_.lines[static_cast<std::size_t>(line_)]; }
  int length() { return static_cast<int>(text().size()); }
  const FieldLayout& layout() const { return form_.layout[static_cast<std::size_t>(line_)]; }
  // The field length, never beyond what a form line can hold.
  int width() const {
    return std::min<int>(layout().length, static_cast<int>(FormTables::kLineCapacity));
  }
  void placeCursor() { gotoScreen(crt_, layout().column + cursor_, layout().row); }
  void redrawLine(bool trailingBlank);
  void warningSound();

  Step characterKey(std::uint8_t ch);
  Step extendedKey(std::uint8_t scan);
  void typeCharacter(std::uint8_t ch);
  void tabKey();
  void changeLine(int newLine) {
    line_ = newLine;
    cursor_ = std::min(cursor_, length() + 1);
  }
  void formatKey(bool format);

  Screen& screen_;
  Crt& crt_;
  pc::Machine& machine_;
  FormTables& form_;
  const int fieldCount_;
  const int exitKey_;
  const bool returnOnF1_;
  const bool formattingKeys_;
  int line_ = 1;
  int cursor_ = 1;  // 1..length + 1
  bool overwrite_ = false;
};

int EditSession::run() {
  line_ = 1;
  cursor_ = length() + 1;
  placeCursor();
  for (;;) {
    const Key key = readKey(machine_);
    const Step step = key.extended() ? extendedKey(key.scan) : characterKey(key.character);
    const bool isExitKey = key.code() == exitKey_;
    if (isExitKey) return edit_result::kExitKey;
    switch (step) {
      case Step::Completed: return edit_result::kCompleted;
      case Step::Cancelled: return edit_result::kCancelled;
      case Step::Help: return edit_result::kHelp;
      case Step::Continue: break;
    }
    placeCursor();
  }
}

void EditSession::redrawLine(bool trailingBlank) {
  gotoScreen(crt_, layout().column + 1, layout().row);
  crt_.write(text());
  if (trailingBlank) crt_.write(" ");
}

void EditSession::warningSound() {
  for (int i = 0; i < 2; ++i) {
    machine_.warningBell();
    machine_.sound(4000);
    machine_.delay(15);
    machine_.sound(1500);
    machine_.delay(15);
    machine_.noSound();
    machine_.delay(15);
  }
}

EditSession::Step EditSession::characterKey(std::uint8_t ch) {
  if (editableCharacter(ch)) {
    typeCharacter(ch);
    return Step::Continue;
  }
  switch (ch) {
    case kBackspace:
      if (length() > 0 && cursor_ >= 2) {
        text().erase(static_cast<std::size_t>(cursor_ - 2), 1);
        redrawLine(true);
        --cursor_;
      }
      break;
    case kCtrlBackspace:
      text().clear();
      gotoScreen(crt_, layout().column + 1, layout().row);
      crt_.write(Text(static_cast<std::size_t>(layout().length), ' '));
      cursor_ = 1;
      break;
    case kReturn:
      if (line_ == fieldCount_) return Step::Completed;
      ++line_;
      cursor_ = length() + 1;
      break;
    case kTab:
      if (exitKey_ != kTab) tabKey();
      break;
    case kEscape:
      return Step::Cancelled;
    default:
      break;  // other control characters and 155..255 ("ß", box characters) are ignored
  }
  return Step::Continue;
}

void EditSession::typeCharacter(std::uint8_t ch) {
  if (form_.digitsOnly[static_cast<std::size_t>(line_)] && (ch < '0' || ch > '9')) return;
  const int n = length();
  const int w = width();
  if (!(n < w || (overwrite_ && cursor_ < w))) {
    warningSound();
    return;
  }
  const char c = static_cast<char>(ch);
  if (cursor_ > n) {
    text().push_back(c);
    crt_.write(std::string_view(&c, 1));
  } else if (overwrite_) {
    text()[static_cast<std::size_t>(cursor_ - 1)] = c;
    crt_.write(std::string_view(&c, 1));
  } else {
    text().insert(static_cast<std::size_t>(cursor_ - 1), 1, c);
    redrawLine(false);
  }
  ++cursor_;
}

void EditSession::tabKey() {
  const int n = length();
  if (overwrite_) {
    if (cursor_ + kTabStep <= n + 1) cursor_ += kTabStep;
  } else if (cursor_ <= n && n + kTabStep <= width() - 1) {
    // Five blanks: the step of four plus the character the cursor stands on moves along.
    text().insert(static_cast<std::size_t>(cursor_ - 1), kTabStep + 1, ' ');
    redrawLine(false);
  }
}

EditSession::Step EditSession::extendedKey(std::uint8_t scan) {
  const int n = length();
  switch (scan) {
    case pc::scan::Home: cursor_ = 1; break;
    case pc::scan::End: cursor_ = n + 1; break;
    case pc::scan::PgUp:
      line_ = 1;
      cursor_ = 1;
      break;
    case pc::scan::PgDn:
      line_ = fieldCount_;
      cursor_ = 1;
      break;
    case pc::scan::Up: changeLine(line_ == 1 ? fieldCount_ : line_ - 1); break;
    case pc::scan::Down: changeLine(line_ == fieldCount_ ? 1 : line_ + 1); break;
    case pc::scan::Left: cursor_ = cursor_ <= 1 ? n + 1 : cursor_ - 1; break;
    case pc::scan::Right: cursor_ = cursor_ >= n + 1 ? 1 : cursor_ + 1; break;
    case pc::scan::Ins:
      overwrite_ = !overwrite_;
      if (overwrite_)
        screen_.blockCursor();
      else
        screen_.normalCursor();
      break;
    case pc::scan::Del:
      if (cursor_ <= n) {
        text().erase(static_cast<std::size_t>(cursor_ - 1), 1);
        redrawLine(true);
      }
      break;
    case pc::scan::F1:
      if (returnOnF1_) return Step::Help;
      showEditorKeyHelp(screen_, formattingKeys_);
      break;
    case pc::scan::F2: formatKey(true); break;
    case pc::scan::F3: formatKey(false); break;
    default: break;
  }
  return Step::Continue;
}

void EditSession::formatKey(bool format) {
  // The block lives in lines 10..19 of the record form. A shorter form (a one-line input
  // inside some dialog) has no block: painting ten stale lines over that dialog would leave
  // them on the screen after it closes, so the keys do nothing there.
  if (!formattingKeys_ || fieldCount_ < text_block::kLastLine) return;
  if (format)
    formatTextBlock(form_);
  else
    unformatTextBlock(form_);
  for (int k = text_block::kFirstLine; k <= text_block::kLastLine; ++k) {
    const Text& lineText = form_.lines[static_cast<std::size_t>(k)];
    gotoScreen(crt_, text_block::kColumn, k + text_block::kRowOffset);
    crt_.write(lineText);
    if (static_cast<int>(lineText.size()) < text_block::kWidth)
      crt_.write(Text(static_cast<std::size_t>(text_block::kWidth) - lineText.size(), ' '));
  }
  // The current line may have become shorter (F3 takes the dots out again).
  cursor_ = std::min(cursor_, length() + 1);
}

}  // namespace

int editFields(Screen& screen, FormTables& form, int fieldCount, int exitKey, int foreground,
               int background, bool returnOnF1, int& result, bool formattingKeys) {
  const int state = screen.saveCursorState();
  screen.setColors(foreground, background);
  screen.normalCursor();
  EditSession session(screen, form, fieldCount, exitKey, returnOnF1, formattingKeys);
  result = session.run();
  screen.restoreCursorState(state);
  return result;
}

}  // namespace tui
