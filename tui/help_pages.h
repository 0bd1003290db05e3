// Page numbers of SPULWERK.HLP. Callers name their F1 page here instead of writing the bare
// byte, so that the help file source (data/help/spulwerk_hilfe.txt) and the code agree on one
// list; the tests check that every page listed in kAllPages has its text in the built file.
// Pages whose number is a printable character are traditionally written as that character;
// the character is given in the comment.
#pragma once

#include <array>
#include <cstdint>

namespace tui::help {

// --- Printing (files, printer, ranges) ---
inline constexpr std::uint8_t kPrintFileDialog = 1;      // Drucken: file dialog for *.TXT
inline constexpr std::uint8_t kCacheGivenUp = 2;         // extended memory too small, records read from disk
inline constexpr std::uint8_t kOnlyRecordLeft = 4;       // Entf on the only record (reading mode)
inline constexpr std::uint8_t kPrintFileExists = 5;      // "Datei existiert schon !!! Überschreiben ?"
inline constexpr std::uint8_t kPrintFileNotCreated = 6;  // print file cannot be created
inline constexpr std::uint8_t kOneRecordNotToFile = 7;   // current record into a file from the table view
inline constexpr std::uint8_t kPrintLineFailed = 8;      // " Fehler aufgetreten - Drucken abgebrochen "
inline constexpr std::uint8_t kCancelPrinting = 9;       // key pressed during a print job: abort?
inline constexpr std::uint8_t kPrintCancelled = 10;      // print job aborted by the user
// Shared by two boxes: "Zu wenig Speicher !!!" before sorting by items 1 to 9, and
// "Ausruck in Datei erfolgreich umgeleitet" after a file job; the page explains both.
inline constexpr std::uint8_t kSortMemoryOrFileDone = 11;
inline constexpr std::uint8_t kSortMemoryCassette = 12;  // "Zu wenig Speicher !!!" before sorting by cassette

// --- Searching and the found list ---
inline constexpr std::uint8_t kCancelSearch = 13;        // key pressed during a search: abort?
inline constexpr std::uint8_t kSearchResult = 14;        // " Gefunden " / "Es wurden n Sätze gefunden"
inline constexpr std::uint8_t kCassetteSearchMemory = 15;  // not enough memory for a remaining-time search
inline constexpr std::uint8_t kNothingWouldRemain = 16;  // Alles löschen would delete every record
inline constexpr std::uint8_t kDeleteAllFound = 17;      // Bearbeiten/Alles löschen: confirm

// --- Record editing ---
inline constexpr std::uint8_t kSaveChanges = 18;         // F3: "Änderungen speichern ?"
inline constexpr std::uint8_t kOnlyRecordLeftFound = 19;  // Entf in found mode with one record in the data set
inline constexpr std::uint8_t kDeleteRecord = 20;        // Entf: "Diesen Datensatz wirklich löschen ?"
inline constexpr std::uint8_t kSaveNewRecord = 21;       // F7, Einfg, new data set: "Datensatz speichern ?"
inline constexpr std::uint8_t kPrintRangeCancelled = 22;  // Mehrere Sätze drucken: " Keine Eingabe - Abbruch "

// --- Data sets: loading, creating, saving, maintenance ---
inline constexpr std::uint8_t kWrongFormat = 23;         // Datei/Laden: " Datei besitzt falsches Format "
inline constexpr std::uint8_t kFileExists = 24;          // new name exists; Speichern unter: overwrite?
inline constexpr std::uint8_t kNameNotUsable = 25;       // " Fehler - Bitte anderer Name wählen"
inline constexpr std::uint8_t kControlFileFatal = 26;    // control file cannot be created: program ends
inline constexpr std::uint8_t kControlFileRebuilt = 27;  // "Fehler in Kontroll-Datei !!!"
inline constexpr std::uint8_t kSaveAsFailed = 29;        // Speichern unter: target cannot be created
inline constexpr std::uint8_t kSaveAsDone = 30;          // Speichern unter: copy written
inline constexpr std::uint8_t kDefragTargetFailed = 31;  // Defragmentieren: "Temporar.$$$" cannot be created
inline constexpr std::uint8_t kDefragFailed = 32;        // Defragmentieren: write, close, rename or reopen failed
inline constexpr std::uint8_t kDefragCacheGivenUp = 33;  // Defragmentieren: cache refill incomplete
inline constexpr std::uint8_t kDefragDone = 34;          // Defragmentieren: success
inline constexpr std::uint8_t kConfirmExit = 35;         // '#' Programm beenden: confirm
inline constexpr std::uint8_t kLeaveDataSet = 37;        // '%' Datei/Neuer Datensatz: leave the open data set?
inline constexpr std::uint8_t kSaverSwitchedOff = 38;    // '&' Einstellungen/Bildschirmschoner: switched off
inline constexpr std::uint8_t kSaverSwitchedOn = 39;     // '\'' Einstellungen/Bildschirmschoner: switched on
inline constexpr std::uint8_t kUndoAllDeletions = 40;    // '(' Datei/Alles Rückgängig: confirm
inline constexpr std::uint8_t kConfirmDefragment = 41;   // ')' Bearbeiten/Defragmentieren: confirm

// --- Print settings dialogs ---
inline constexpr std::uint8_t kGeneralPrintSettings = 42;  // Drucken/Konfiguration (" Druck - allgemein ")
inline constexpr std::uint8_t kBlockPrintSettings = 43;    // Drucken/Druck-Konfiguration Block
inline constexpr std::uint8_t kTablePrintSettings = 44;    // Drucken/Druck-Konfiguration Tabelle

// --- Dialogs and views ---
inline constexpr std::uint8_t kSortDirection = 45;       // '-' Sortieren: ascending or descending
// '.' Shared by the first record of a new data set and the search criterion dialog (text
// field and options): both are "type into the blue fields" pages.
inline constexpr std::uint8_t kEntryFields = 46;
inline constexpr std::uint8_t kRecordForm = 47;          // '/' F3/F7/Einfg: the record form
inline constexpr std::uint8_t kNewDataSetName = 48;      // '0' Datei/Neuer Datensatz: name entry
inline constexpr std::uint8_t kSearchField = 49;         // '1' F5: choice of the field to search
inline constexpr std::uint8_t kSystemStatus = 50;        // '2' Datei/Info zu System-Status window
inline constexpr std::uint8_t kSearchRange = 51;         // '3' search area "Eingabe manuell": start and end
inline constexpr std::uint8_t kChooseByNumber = 52;      // '4' F4: record number entry
inline constexpr std::uint8_t kPrintFrom = 53;           // Mehrere Sätze drucken: first record
inline constexpr std::uint8_t kPrintTo = 54;             // Mehrere Sätze drucken: last record
inline constexpr std::uint8_t kSaverMinutes = 55;        // '7' Bildschirmschoner: minutes until it starts
inline constexpr std::uint8_t kSwapRecords = 56;         // '8' Bearbeiten/Tauschen per Satznummer
inline constexpr std::uint8_t kReadingBlock = 57;        // '9' block view, reading mode
inline constexpr std::uint8_t kReadingTable = 58;        // ':' table view, reading mode
inline constexpr std::uint8_t kFoundBlock = 59;          // ';' block view, found mode
inline constexpr std::uint8_t kFoundTable = 60;          // '<' table view, found mode
inline constexpr std::uint8_t kLoadDataSet = 61;         // '=' Datei/Laden: file dialog for *.DAT
// '?' Datei/Speichern unter: file dialog for *.DAT; also what F1 shows in the name field of
// every file dialog, whichever page the list itself has.
inline constexpr std::uint8_t kFileName = 63;

// --- Printer driver and printer status ---
inline constexpr std::uint8_t kDriverWrongFormat = 64;   // driver file not 515 bytes
inline constexpr std::uint8_t kDriverUnreadable = 65;    // driver file cannot be opened or read
inline constexpr std::uint8_t kPrinterError = 66;        // printer refuses a line, no driver or unknown status
inline constexpr std::uint8_t kPrinterPaperOut = 67;     // driver's paper-out status
inline constexpr std::uint8_t kPrinterOffline = 68;      // driver's off-line status
inline constexpr std::uint8_t kPrinterSwitchedOff = 69;  // driver's switched-off status

inline constexpr std::uint8_t kWelcome = 74;             // 'J' shown at every opening of a data set
inline constexpr std::uint8_t kDataSetReadOnly = 75;     // Datei/Laden: the files cannot be written
inline constexpr std::uint8_t kDeleteDataSet = 76;       // Datei/Löschen: question and its messages
// Laden, Löschen: another program holds the data set, its control file exists but cannot be
// read, or its file names are ambiguous
inline constexpr std::uint8_t kDataSetNotOpened = 77;
inline constexpr std::uint8_t kLoadConfiguration = 78;   // Einstellungen/Benutzer-Konfiguration laden
inline constexpr std::uint8_t kSaveConfiguration = 79;   // Einstellungen/Benutzer-Konfiguration speichern
// Opening: the partial record that an interrupted append left at the end of NAME.DAT was cut
inline constexpr std::uint8_t kPartialRecordCut = 80;

inline constexpr std::array kAllPages = {
    kPrintFileDialog,     kCacheGivenUp,        kOnlyRecordLeft,       kPrintFileExists,
    kPrintFileNotCreated, kOneRecordNotToFile,  kPrintLineFailed,      kCancelPrinting,
    kPrintCancelled,      kSortMemoryOrFileDone, kSortMemoryCassette,  kCancelSearch,
    kSearchResult,        kCassetteSearchMemory, kNothingWouldRemain,  kDeleteAllFound,
    kSaveChanges,         kOnlyRecordLeftFound, kDeleteRecord,         kSaveNewRecord,
    kPrintRangeCancelled, kWrongFormat,         kFileExists,           kNameNotUsable,
    kControlFileFatal,    kControlFileRebuilt,  kSaveAsFailed,         kSaveAsDone,
    kDefragTargetFailed,  kDefragFailed,        kDefragCacheGivenUp,   kDefragDone,
    kConfirmExit,         kLeaveDataSet,        kSaverSwitchedOff,     kSaverSwitchedOn,
    kUndoAllDeletions,    kConfirmDefragment,   kGeneralPrintSettings, kBlockPrintSettings,
    kTablePrintSettings,  kSortDirection,       kEntryFields,          kRecordForm,
    kNewDataSetName,      kSearchField,         kSystemStatus,         kSearchRange,
    kChooseByNumber,      kPrintFrom,           kPrintTo,              kSaverMinutes,
    kSwapRecords,         kReadingBlock,        kReadingTable,         kFoundBlock,
    kFoundTable,          kLoadDataSet,         kFileName,             kDriverWrongFormat,
    kDriverUnreadable,    kPrinterError,        kPrinterPaperOut,      kPrinterOffline,
    kPrinterSwitchedOff,  kWelcome,             kDataSetReadOnly,      kDeleteDataSet,
    kDataSetNotOpened,    kLoadConfiguration,   kSaveConfiguration,    kPartialRecordCut,
};

}  // namespace tui::help
