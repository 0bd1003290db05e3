// The FieldEditor's key help (F1 when the caller does not handle it).
#pragma once

#include "tui/screen.h"

namespace tui {

// Opens the " Tastenkombinationen " box over the form, waits for a key and closes it; the
// cursor, the colours and the output window are as before afterwards.
void showEditorKeyHelp(Screen& screen, bool formattingKeys);

}  // namespace tui
