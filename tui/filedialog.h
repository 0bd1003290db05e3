// The file selection dialog: lists the entries of the current directory that match a mask
// and lets the user pick one (" Laden "), or pick one or type a name (" Speichern unter... ").
// It runs on the second toolkit instance, whose FieldEditor tables serve the typed name.
//
// The directory is read once when the dialog opens, into a list of at most 200 entries that
// is charged to the heap while the dialog is open (an overflow is run-time error 203, as for
// every unchecked allocation). When more entries match, the first 200 in directory order are
// listed. The list moves one entry at a time (cursor up/down); Return picks, ESC cancels, F1
// shows the caller's help page, Tab switches to the name field (save form).
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/dos.h"
#include "tui/form_tables.h"
#include "tui/screen.h"

namespace tui {

// The chosen entry's name (a directory with its trailing "\"), or empty for ESC or an empty
// list. attributes is the DOS search mask (SPULWERK: 3Fh all entries, 3Eh all but read-only
// files); helpPage 0 means none.
Text selectFileToLoad(Screen& screen, std::string_view mask, std::uint8_t attributes,
                      std::uint8_t helpPage);

// As selectFileToLoad, starting in the name field (columns 37..44 of row 3): the typed name
// is returned as typed (at most 8 characters, no extension added). F1 in the name field shows
// help page "?" whatever helpPage is. form is the instance's FieldEditor tables; line 1 is
// borrowed for the name and given back afterwards.
Text selectFileToSave(Screen& screen, FormTables& form, std::string_view mask,
                      std::uint8_t attributes, std::uint8_t helpPage);

// True with the size in bytes when the file is found (in the current directory or the path
// the name contains) and can be opened for reading; false with size 0 when it is found but
// cannot be opened; false (size untouched) when it is not found. Wild cards find, but never
// open.
bool findFileSize(pc::Dos& dos, std::string_view name, std::uint32_t& size);

}  // namespace tui
