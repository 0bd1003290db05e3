/*
 * Fills the menu bar from constant tables, switches its items on and off to suit the program's
 * modes, and maps six Alt keys to commands. An entry's place in its table fixes its number, and
 * the main loop's dispatcher, the enabling rules and the key mapping all rely on these numbers.
 * buildMenus has to run first, because the no-data-set rules loop over the counts it stores.
 * applyMenuRules can then be called after any change of state, as it works out the flags afresh
 * instead of adjusting old ones.
 */
#include "shell/menu_rules.h"

#include <array>
#include <span>
#include <string_view>

#include "pc/cp437.h"
#include "pc/machine.h"
#include "shell/app.h"
#include "tui/menu.h"

namespace shell {

using namespace pc::literals;

namespace {

// The tildes in a caption enclose the one letter that is set off from the rest. They are part of
// the string, so they count in its size but are not meant as text.
struct ItemText {
  std::string_view caption;
  std::string_view help;
};

// The index plus one is the item number: Programm beenden stands sixth and is therefore 1.6, the
// number used by dispatchDatei, directCommand and enableNoDataSetItems.
constexpr std::array kDatei = {
    ItemText{"~L~aden"_cp, "Ein bestehender Datensatz wird geladen "_cp},
    ItemText{"Lös~c~hen"_cp, "Ein Datensatz wird von der Festplatte gelöscht"_cp},
    ItemText{"Speichern ~u~nter"_cp,
             "Der aktuelle Datensatz wird unter einem anderen Namen gespeichert"_cp},
    ItemText{"~N~euer Datensatz"_cp, "Ein neuer Datensatz wird erstellt"_cp},
    ItemText{"Alles ~R~ückgängig"_cp, "Alle Löschungen Rückgängig machen"_cp},
    ItemText{"Programm ~b~eenden       Alt-X   "_cp, "Programm beenden"_cp},
    ItemText{"Info zu ~S~ystem-Status"_cp,
             "Gibt Informationen zum aktuellen Datensatz und System-Status aus"_cp},
    ItemText{"Programm-~I~nfo          Alt-I"_cp, "Gibt Informationen zum Programm aus"_cp},
};

// The key names at the right are only text; changing one does not change the key. Both views show
// F6, as just one of the two items is enabled at a time.
constexpr std::array kBearbeiten = {
    ItemText{"Datensatz ~a~nhängen         F7"_cp,
             "Neuer Datensatz eingeben und an Datensatzende anhängen"_cp},
    ItemText{"Datensatz ~e~infügen         Einfg"_cp,
             "Neuer Datensatz eingeben und an akt. Position einfügen"_cp},
    ItemText{"Datensatz ~ä~ndern           F3"_cp, "Aktueller Datensatz ändern"_cp},
    ItemText{"Datensatz an~w~ählen         F4"_cp, "Datensatz über die Datensatznummer anwählen"_cp},
    ItemText{"Datensatz ~z~ufällig         Alt-Z"_cp, "Datensatz über Zufallsfunktion anwählen"_cp},
    ItemText{"Tauschen per Satz~n~ummer"_cp,
             "Zwei Datensätze über deren Datensatznummer vertauschen"_cp},
    ItemText{"Akt. Datensatz ~l~öschen     Entf"_cp, "Aktueller Datensatz löschen"_cp},
    ItemText{"Alle~s~ löschen"_cp, "Alle gefundenen Datensätze löschen"_cp},
    ItemText{"Ansicht: ~T~abelle  F6"_cp, "Tabellarische Ansicht der Datensätze"_cp},
    ItemText{"Ansicht: ~B~lock    F6"_cp, "Datensätze in Block-Form darstellen"_cp},
    ItemText{"~D~efragmentieren"_cp, "Datensätze laut Kontrolldatei auf Diskette schreiben"_cp},
};

// The first twelve entries double as the search numbers given to browse::searchRecords, so a new
// search cannot be inserted among them without renumbering there and in dispatchSuchen.
constexpr std::array kSuchen = {
    ItemText{"~F~ilmname/Originaltitel"_cp, "Filmname/Originaltitel eines Films suchen"_cp},
    ItemText{"~L~and"_cp, "Drehland eines Films suchen"_cp},
    ItemText{"~G~enre"_cp, "Filmgebiet suchen"_cp},
    ItemText{"~J~ahr"_cp, "Drehjahr suchen"_cp},
    ItemText{"~R~egisseur"_cp, "Regisseur suchen"_cp},
    ItemText{"~D~arsteller"_cp, "Darsteller suchen"_cp},
    ItemText{"Aufnahme~q~uelle"_cp, "Aufnahmequellen suchen"_cp},
    ItemText{"Filml~ä~nge"_cp, "Filme mit bestimmter Länge suchen"_cp},
    ItemText{"F~S~K"_cp, "Filme mit bestimmter Altersfreigabe suchen"_cp},
    ItemText{"~C~assette"_cp, "Cassetten-Nummer suchen"_cp},
    ItemText{"Rest~z~eit"_cp, "Cassetten mit bestimmten Restzeiten suchen"_cp},
    ItemText{"~A~lle Restzeiten"_cp, "Alle zuletzt aufgenommene Filme einer Cassette"_cp},
    ItemText{"Zu Gef~u~nden          F8"_cp, "Gefundene Datensätze wieder durchsehen"_cp},
    ItemText{"~Z~urück zu Lesen      F8"_cp, "Zurück zu Datensätze lesen"_cp},
};

// The item number goes straight to browse::sortRecords as the choice of sort field, so this order
// is bound to the one used there.
constexpr std::array kSortieren = {
    ItemText{"~F~ilmname"_cp, "Nach Filmname sortieren"_cp},
    ItemText{"~O~riginaltitel"_cp, "Nach Originaltitel sortieren"_cp},
    ItemText{"~G~enre"_cp, "Nach Filmgebiet sortieren"_cp},
    ItemText{"~L~and"_cp, "Nach Drehland sortieren"_cp},
    ItemText{"~J~ahr"_cp, "Nach Drehjahr sortieren"_cp},
    ItemText{"~R~egisseur"_cp, "Nach Regiesseuren sortieren"_cp},
    ItemText{"Aufnahme~q~uelle"_cp, "Nach Aufnahmequelle sortieren"_cp},
    ItemText{"Filml~ä~nge"_cp, "Nach Filmlänge sortieren"_cp},
    ItemText{"F~S~K"_cp, "Nach Altersfreigabe sortieren"_cp},
    ItemText{"~C~assette"_cp, "Nach Cassetten-Nummer sortieren"_cp},
};

// The keys shown for items 5 to 7 are bound in directCommand; Strg+Druck for item 4 is left to the
// views.
constexpr std::array kDrucken = {
    ItemText{"~K~onfiguration"_cp, "Druck-Einstellungen verändern"_cp},
    ItemText{"Druck-Konfiguration ~T~abelle"_cp,
             "Druck-Einstellungen für Tabellen-Ausgabe verändern"_cp},
    ItemText{"Druck-Konfiguration ~B~lock"_cp, "Druck-Einstellungen für Block-Ausgabe verändern"_cp},
    ItemText{"Akt. Satz ~d~rucken           Strg+Druck"_cp, "Der aktuelle Datensatz wird gedruckt"_cp},
    ItemText{"~M~ehrere Sätze drucken       Alt-M"_cp,
             "Mehrere, anzugebende, Datensätze werden gedruckt"_cp},
    ItemText{"~A~lles drucken               Alt-A"_cp, "Alle aktuellen Datensätze drucken"_cp},
    ItemText{"Tabellenk~o~pf ausdrucken     Alt-K"_cp, "Ausdruck des Tabellenkopfes auf Drucker"_cp},
};

// The caption names what choosing the item will do, not the present state, so the text for a saver
// that is on reads Ausschalten.
constexpr auto kSaverOn = "~B~ildschirmschoner Ausschalten"_cp;
constexpr auto kSaverOff = "~B~ildschirmschoner Einschalten"_cp;

// The first caption is a placeholder that applyMenuRules replaces with kSaverOn or kSaverOff.
constexpr std::array kEinstellungen = {
    ItemText{"~B~ildschirmschoner"_cp, "Bildschirmschoner-Funktion ein/ausschalten"_cp},
    ItemText{"~S~tandard-Konfiguration"_cp, "Standard-Einstellungen des Programms aktivieren"_cp},
    ItemText{"Benutzer-Konfiguration ~l~aden"_cp, "Benutzer-definierte Einstellung laden"_cp},
    ItemText{"Benutzer-~K~onfiguration speichern"_cp, "Benutzer-definierte Einstellung speichern"_cp},
    ItemText{"~D~rucker-Treiber laden"_cp, "Drucker-Treiber von Festplatte laden"_cp},
};

// A span lets menus of 5 to 14 items share one table without padding; it borrows the constant
// arrays above, which last for the whole run.
struct MenuText {
  std::string_view title;
  std::span<const ItemText> items;
};

// The order must match the case labels in dispatchCommand: Datei is 1 and Einstellungen is 6.
const std::array<MenuText, 6> kMenus = {{
    {"~D~atei  "_cp, kDatei},
    {"~B~earbeiten  "_cp, kBearbeiten},
    {"~S~uchen (F5) "_cp, kSuchen},
    {"S~o~rtieren  "_cp, kSortieren},
    {"Dr~u~cken  "_cp, kDrucken},
    {"~E~instellungen  "_cp, kEinstellungen},
}};

// Both numbers count from 1 and are used as indexes without a range check, so callers must pass
// numbers that exist in the tables.
void enable(tui::MenuBar& bar, int menu, int item, bool on) {
  bar.menus[menu].items[item].enabled = on;
}

// Both ends are included: 1 to 12 covers twelve items.
void enableRange(tui::MenuBar& bar, int menu, int first, int last, bool on) {
  for (int item = first; item <= last; ++item) enable(bar, menu, item, on);
}

}  // namespace

void buildMenus(tui::MenuBar& bar) {
  bar.menuCount = static_cast<std::uint8_t>(kMenus.size());
  for (std::size_t m = 0; m < kMenus.size(); ++m) {
    // The tables count from 0 and the bar from 1, so kMenus[0] fills menus[1]. Slot 0 is left
    // alone, which keeps menu number 0 free to mean no command.
    auto& menu = bar.menus[m + 1];
    menu.title = pc::Text(kMenus[m].title);
    menu.itemCount = static_cast<std::uint8_t>(kMenus[m].items.size());
    for (std::size_t i = 0; i < kMenus[m].items.size(); ++i) {
      auto& item = menu.items[i + 1];
      item.caption = pc::Text(kMenus[m].items[i].caption);
      item.helpText = pc::Text(kMenus[m].items[i].help);
      item.enabled = true;
    }
  }
}

void applyMenuRules(App& app) {
  auto& bar = app.menuBar;
  const auto& modes = app.modes;
  const bool held = app.found.held;
  // A held found list can be entered only from reading mode and left only from found mode. While
  // reading with a list held, 3.13 is on and 3.14 off; with no list both are off.
  enable(bar, 3, 13, held && modes.readingMode);
  enable(bar, 3, 14, held && modes.foundMode);
  // Only the view that is not showing is offered.
  enable(bar, 2, 9, modes.blockView);
  enable(bar, 2, 10, !modes.blockView);
  bar.menus[6].items[1].caption = pc::Text(app.saver.saverEnabled ? kSaverOn : kSaverOff);
  const bool reading = modes.readingMode;
  // Appending, inserting, swapping and sorting belong to reading mode, while deleting all found
  // records (2.8) needs found mode.
  for (int item : {1, 2, 6}) enable(bar, 2, item, reading);
  enable(bar, 2, 8, !reading);
  enableRange(bar, 4, 1, 10, reading);
  // These items do not depend on the mode, but they must still be switched on here, because
  // enableNoDataSetItems may have turned them off before a data set was opened.
  enableRange(bar, 1, 1, 8, true);
  for (int item : {3, 4, 5, 7, 11}) enable(bar, 2, item, true);
  enableRange(bar, 3, 1, 12, true);
  enableRange(bar, 5, 1, 7, true);
  enableRange(bar, 6, 1, 5, true);
  // Preparing and drawing come last so that both work from the final flags and the new caption of
  // 6.1.
  tui::prepareMenus(bar);
  tui::drawMenuBar(app.screen, bar);
}

void enableNoDataSetItems(tui::MenuBar& bar) {
  // Everything goes off first and the three exceptions come on afterwards; the reverse order would
  // lose them. Only flags change here, so unlike applyMenuRules this leaves the drawing to the
  // caller.
  for (int m = 1; m <= bar.menuCount; ++m)
    enableRange(bar, m, 1, bar.menus[m].itemCount, false);
  for (int item : {1, 4, 6}) enable(bar, 1, item, true);
}

// The pairs repeat table positions by hand and must follow any reordering: Alt+M gives 5 and 5,
// which dispatchDrucken takes as printing several records. The enabled flags are not consulted,
// and any other scan code yields nullopt.
std::optional<MenuCommand> directCommand(std::uint8_t scanCode) {
  using pc::scan::alt;
  if (scanCode == alt('Z')) return MenuCommand{2, 5};
  if (scanCode == alt('X')) return MenuCommand{1, 6};
  if (scanCode == alt('M')) return MenuCommand{5, 5};
  if (scanCode == alt('A')) return MenuCommand{5, 6};
  if (scanCode == alt('K')) return MenuCommand{5, 7};
  if (scanCode == alt('I')) return MenuCommand{1, 8};
  return std::nullopt;
}

}  // namespace shell
