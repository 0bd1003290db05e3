/*
 * Translates a run-time error number into a German text by searching a constant table. The texts
 * are named constants whose suffix is the error number, and the table pairs each number with its
 * constant. Nothing is allocated or changed at run time, so the lookup has no state that an
 * earlier failure could have disturbed. The texts are CP437 bytes, ready for the program's screen
 * but not for output that expects UTF-8.
 */
#include "shell/runtime_errors.h"

#include <array>
#include <utility>

#include "pc/cp437.h"

namespace shell {

using namespace pc::literals;

namespace {

// The number is stored with the text because the numbers have wide gaps; the view borrows one of
// the constants below, which last for the whole run.
struct ErrorText {
  int number;
  std::string_view text;
};

// The texts carry the run-time library's own wording (and its small slips) unchanged, since
// users quote them in their error notes.
constexpr auto k1 = "Ungültiger DOS-Funktionscode (Invalid function number)"_cp;
// Numbers 1 to 18 are DOS errors. Those without a constant here, such as 7 to 11, have no text and
// are reported as empty.
constexpr auto k2 = "Datei nicht gefunden (File not found)"_cp;
constexpr auto k3 = "Pfad nicht gefunden (Path not found)"_cp;
constexpr auto k4 = "Zu viele Dateien geöffnet (Too many open files)"_cp;
constexpr auto k5 = "Zugriff auf Datei verweigert (File access denied)"_cp;
constexpr auto k6 = "Ungültiges Datei-Handle (Invalid file handle)"_cp;
constexpr auto k12 = "Ungültiger Zugriffscode (Invalid file access code)"_cp;
constexpr auto k15 = "Ungültiges Laufwerk (Invalid drive number)"_cp;
constexpr auto k16 = "Aktuelles Verzeichnis kann nicht gelöscht werden)"_cp;
// With 76 characters this is the longest text; a longer one could outgrow an 80-column line.
constexpr auto k17 = "Umbenennen über Laufwerke hinweg nicht erlaubt (Cannot rename across drives)"_cp;
constexpr auto k18 = "Keine weiteren Dateien (No more files)"_cp;
// Numbers 100 to 106 are I/O errors, raised by the run-time library's own file handling rather
// than returned by DOS.
constexpr auto k100 = "Lesefehler von Diskette/Platte (Disk read error)"_cp;
constexpr auto k101 = "Schreibfehler auf Diskette/Platte (Disk : WriteLn error)"_cp;
constexpr auto k102 = "Dateivariable ist keiner Datei zugeordnet (File not assigned)"_cp;
constexpr auto k103 = "Datei nicht geöffnet (File not open)"_cp;
constexpr auto k104 = "Datei nicht für Eingabe geöffnet (File not open for input)"_cp;
constexpr auto k105 = "Datei nicht für Ausgabe geöffnet (File not open for output)"_cp;
constexpr auto k106 = "Ungültiges numerisches Format (Invalid numeric format)"_cp;
// Numbers 150 to 162 are critical errors, which concern the device itself: a write-protected disk,
// a drive that is not ready, a printer without paper. There is no text for 153 and 155.
constexpr auto k150 = "Diskette ist schreibgeschützt (Disk is : WriteLn-protected)"_cp;
constexpr auto k151 = "Peripheriegerät nicht bekannt/nicht angeschlossen)"_cp;
constexpr auto k152 = "Laufwerk nicht bereit (Drive not ready)"_cp;
constexpr auto k154 = "CRC-Fehler in Daten (CRC error in data)"_cp;
constexpr auto k156 = "Seek-Fehler auf Diskette/Platte (Disk seek error)"_cp;
constexpr auto k157 = "Unbekanntes Sektorformat (Unknown media type)"_cp;
constexpr auto k158 = "Sektor nicht gefunden (Sector Not Found)"_cp;
constexpr auto k159 = "Drucker hat kein Papier (Printer out of paper)"_cp;
constexpr auto k160 = "Fehler beim Schreiben auf Peripheriegerät (Device : WriteLn fault)"_cp;
constexpr auto k161 = "Fehler beim Lesen von einem Peripheriegerät (Device read fault)"_cp;
constexpr auto k162 = "Hardware-Fehler (Hardware failure)"_cp;
// Numbers from 200 on are errors of the running program itself, such as a bad division, a range
// violation or exhausted memory, and this group has no gaps up to 216.
constexpr auto k200 = "Division durch Null (Division by zero)"_cp;
constexpr auto k201 = "Bereichsüberschreitung (Range check error)"_cp;
constexpr auto k202 = "Stack-Überlauf (Stack overflow error)"_cp;
constexpr auto k203 = "Heap-Überlauf (Heap overflow error)"_cp;
constexpr auto k204 = "Ungültige Zeiger-Operation (Invalid pointer operation)"_cp;
constexpr auto k205 = "Überlauf bei Gleitkomma-Operation (Floating point overflow)"_cp;
constexpr auto k206 = "Unterlauf bei Gleitkomma-Operation (Floating point underflow)"_cp;
constexpr auto k207 = "Fehler bei Gleitkomma-Operation (Invalid floating point operation)"_cp;
constexpr auto k208 = "Overlay-Manager nicht installiert (Overlay manager not installed)"_cp;
constexpr auto k209 = "Lesefehler bei Overlay-Datei (Overlay file read error)"_cp;
constexpr auto k210 = "Objekt nicht initialisiert (Object not initialized)"_cp;
constexpr auto k211 = "Aufruf einer abstrakten Methode (Call to abstract method)"_cp;
constexpr auto k212 = "Fehler bei Stream-Registrierung (Stream registration error)"_cp;
constexpr auto k213 = "Collection-Index außerhalb des gültigen Bereichs)"_cp;
constexpr auto k214 = "Collection-Überlauf (Collection overflow error)"_cp;
constexpr auto k215 = "Arithmetik-Überlauf (Arithmetic overflow error)"_cp;
constexpr auto k216 = "Schutzfehler (General Protection fault)"_cp;

// A new text needs both its constant above and an entry here, since the lookup sees only this
// table. The 46 entries are in ascending order for the reader's sake; the search does not depend
// on it. Each number is written twice, in the entry and in the constant's name, and nothing checks
// that the two agree.
constexpr std::array kTexts = {
    ErrorText{1, k1},     ErrorText{2, k2},     ErrorText{3, k3},     ErrorText{4, k4},
    ErrorText{5, k5},     ErrorText{6, k6},     ErrorText{12, k12},   ErrorText{15, k15},
    ErrorText{16, k16},   ErrorText{17, k17},   ErrorText{18, k18},   ErrorText{100, k100},
    ErrorText{101, k101}, ErrorText{102, k102}, ErrorText{103, k103}, ErrorText{104, k104},
    ErrorText{105, k105}, ErrorText{106, k106}, ErrorText{150, k150}, ErrorText{151, k151},
    ErrorText{152, k152}, ErrorText{154, k154}, ErrorText{156, k156}, ErrorText{157, k157},
    ErrorText{158, k158}, ErrorText{159, k159}, ErrorText{160, k160}, ErrorText{161, k161},
    ErrorText{162, k162}, ErrorText{200, k200}, ErrorText{201, k201}, ErrorText{202, k202},
    ErrorText{203, k203}, ErrorText{204, k204}, ErrorText{205, k205}, ErrorText{206, k206},
    ErrorText{207, k207}, ErrorText{208, k208}, ErrorText{209, k209}, ErrorText{210, k210},
    ErrorText{211, k211}, ErrorText{212, k212}, ErrorText{213, k213}, ErrorText{214, k214},
    ErrorText{215, k215}, ErrorText{216, k216},
};

}  // namespace

std::string_view runtimeErrorText(int number) {
  // A plain scan from the front is enough for so short a table that is read once per error. The
  // first match wins, so a second entry with the same number would never be found. For 203 the
  // scan returns the heap overflow text.
  for (const auto& entry : kTexts)
    if (entry.number == number) return entry.text;
  // Numbers without an entry, for example 0 or 153, give an empty view, so the caller has to test
  // for that before showing a text.
  return {};
}

}  // namespace shell
