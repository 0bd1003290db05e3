/*
 * Turns the loaded image of a data set into two lists of German messages, faults and notes,
 * without changing the image. checkDataSet goes from the outside in: traces of an interrupted
 * change, the control file's structure, the films it lists, and last the length bytes inside the
 * records. filmsShownOnOpening supplies the order of films and says whether the control file would
 * be rebuilt, which decides if the list itself is worth examining.
 */
#include "tools/swcsv/check.h"

#include <map>

#include "store/data_set.h"
#include "tools/swcsv/columns.h"

namespace swcsv {

namespace {

// Lists at most 20 numbers, then the total: 25 numbers end in ", ... (25 in allem)".
std::string numberList(const std::vector<std::size_t>& numbers) {
  std::string out;
  const std::size_t shown = std::min<std::size_t>(numbers.size(), 20);
  for (std::size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + std::to_string(numbers[i]);
  if (numbers.size() > shown) out += ", ... (" + std::to_string(numbers.size()) + " in allem)";
  return out;
}

}  // namespace

CheckReport checkDataSet(const DataSetImage& image) {
  CheckReport report;
  for (const std::string& t : image.strayTemporaries)
    report.faults.push_back("Übrig gebliebene temporäre Datei " + t +
                            " (eine unterbrochene Änderung): Öffnen entfernt sie.");
  if (image.pendingControl)
    report.faults.push_back("Ersetzen des Datensatzes unterbrochen, die neue Datendatei ist "
                            "schon an ihrem Platz: Öffnen macht " + *image.pendingControl +
                            " zur Kontrolldatei.");
  ShownFilms shown;
  std::string error;
  if (!filmsShownOnOpening(image, shown, error)) {
    report.faults.push_back(error);
    // An error alone does not end the check. It stops only when the data file is no whole number
    // of records or holds no record besides the placeholder, because the later steps count on
    // records 1 to n - 1.
    if (image.dataBytes % store::kRecordSize != 0 || image.records.size() < 2) return report;
  }
  const std::size_t n = image.records.size();

  if (!image.controlPath) {
    report.faults.push_back("Die Kontrolldatei fehlt: Öffnen legt sie neu an, alle " +
                            std::to_string(n - 1) + " Sätze in der Reihenfolge der Datendatei.");
  } else {
    if (image.controlOddByte)
      report.faults.push_back("Die Kontrolldatei endet in einem halben Wort (ungerade Länge).");
    // Word 0 is the header, so the entries start at word 1 and their index is also the position
    // named in messages.
    const std::size_t entries = image.controlWords.empty() ? 0 : image.controlWords.size() - 1;
    if (entries == 0) {
      report.faults.push_back("Die Kontrolldatei nennt keinen Film: Öffnen baut sie neu auf.");
    } else {
      std::vector<std::size_t> outside;
      // Collects positions, not the bad values. With n = 5 and the words 3, 1, 7, 4, entry 2 holds
      // 7, which is no record from 1 to 4, so position 2 is reported.
      for (std::size_t i = 1; i <= entries; ++i)
        if (image.controlWords[i] < 1 || image.controlWords[i] >= n) outside.push_back(i);
      if (!outside.empty())
        report.faults.push_back(
            "Fehler in Kontroll-Datei: die Positionen " + numberList(outside) +
            " nennen keinen Satz der Datendatei (1 bis " + std::to_string(n - 1) +
            "). Öffnen baut sie neu auf: gelöschte Filme kommen zurück, die Reihenfolge geht "
            "verloren.");
    }
  }

  // Skipped for a control file that would be rebuilt, since shown.order then no longer reflects
  // what the file lists.
  if (!shown.controlRebuilt) {
    std::map<std::uint16_t, std::vector<std::size_t>> positions;
    // Maps each record to its positions, counted from 1. For the order 3, 1, 3 and n = 5, record 3
    // is reported at positions 1 and 3, and records 2 and 4 are noted as deleted.
    for (std::size_t i = 0; i < shown.order.size(); ++i) positions[shown.order[i]].push_back(i + 1);
    for (const auto& [p, at] : positions)
      if (at.size() > 1)
        report.faults.push_back("Satz " + std::to_string(p) +
                                " steht mehrfach in der "
                                "Kontrolldatei (Positionen " +
                                numberList(at) + ").");
    std::vector<std::size_t> deleted;
    for (std::size_t p = 1; p < n; ++p)
      if (!positions.count(static_cast<std::uint16_t>(p))) deleted.push_back(p);
    if (!deleted.empty())
      report.notes.push_back(
          std::to_string(deleted.size()) +
          " gelöschte Sätze (nicht in der Kontrolldatei): " + numberList(deleted) + ".");
  }

  // Starts at 0 so that the placeholder is checked as well, unlike the search for deleted records.
  for (std::size_t p = 0; p < n; ++p) {
    for (int line = 1; line <= 26; ++line) {
      const store::FieldPlace field = store::kFieldByFormLine[static_cast<std::size_t>(line)];
      // The byte at the field's offset is the text's length; the text itself follows it.
      const int length = image.records[p].bytes[field.offset];
      if (length > field.capacity)
        report.faults.push_back("Satz " + std::to_string(p) + ", Feld " +
                                std::string(fieldName(line)) + ": Längenbyte " +
                                std::to_string(length) + " über der Kapazität " +
                                std::to_string(field.capacity) + " (gelesen werden " +
                                std::to_string(field.capacity) + " Zeichen).");
    }
  }
  return report;
}

}  // namespace swcsv
