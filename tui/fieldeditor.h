// The FieldEditor: edits the one-line fields of a form in place on the screen.
//
// The caller draws the form (labels and current contents), fills the instance's FormTables
// (lines, layout, digits-only flags) and calls editFields; the edited texts are in
// form.lines afterwards. Only what a key changes is redrawn.
//
// Keys: printable characters (32..126) and the letters of code page 437 (128..154, 160..165,
// 225 "ß") insert or overwrite; Backspace, Entf, Strg+Backspace delete; Return goes to the next
// line and ends on the last; Tab indents; Pos1/Ende/Bild↑/Bild↓/cursor keys move; Einfg toggles
// overwrite mode; ESC cancels; F1 shows the key help or returns to the caller; F2/F3 format
// and unformat the ten-line free-text block of the record form (lines 10..19, shown at column
// 15, rows 11..20).
#pragma once

#include <string_view>

#include "tui/form_tables.h"
#include "tui/screen.h"

namespace tui {

namespace edit_result {
inline constexpr int kCompleted = 0;  // Return on the last line
inline constexpr int kCancelled = 1;  // ESC
inline constexpr int kHelp = 2;       // F1 with returnOnF1
inline constexpr int kExitKey = 3;    // the caller's exit key (wins over every other meaning)
}  // namespace edit_result

// Edits lines 1..fieldCount (clamped to 1..26) and returns the result, which is also stored
// in `result`. Editing always starts on line 1 behind its last character, whatever `result`
// held on entry.
//
// exitKey: a character code, or the scan code of an extended key, compared with every key
// after its action (a character and a scan code of the same value both match).
// foreground/background: the colours of everything the editor writes.
// returnOnF1: F1 ends with edit_result::kHelp; otherwise F1 shows the key help.
// formattingKeys: false for the file dialog and Zeilomat: F2/F3 do nothing and the key help
// lacks their two lines.
//
// A field never holds more than FormTables::kLineCapacity characters, whatever its layout
// length says.
int editFields(Screen& screen, FormTables& form, int fieldCount, int exitKey, int foreground,
               int background, bool returnOnF1, int& result, bool formattingKeys = true);

// The free-text block of the record form that F2 and F3 work on.
namespace text_block {
inline constexpr int kFirstLine = 10;
inline constexpr int kLastLine = 19;
inline constexpr int kWidth = 55;
inline constexpr int kColumn = 15;       // screen column of the block's first character
inline constexpr int kRowOffset = 1;     // line k is shown on row k + 1
}  // namespace text_block

// F2: in lines 10..19, the text after each line's first "@" is moved right with dot leaders
// so that the longest such text ends in column 55 of the block; the "@" is dropped. A line
// whose left part leaves no room for a leader keeps its "@" and stays as it is.
void formatTextBlock(FormTables& form);
// F3: in lines 10..19, the first run of two or more dots becomes an "@" again.
void unformatTextBlock(FormTables& form);

}  // namespace tui
