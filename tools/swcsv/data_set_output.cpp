/*
 * Writes finished bytes to disk so that a failure leaves the old files in place wherever possible.
 * writeFileSafely handles a single file: a temporary beside the target is written and synced,
 * renamed over it, and the directory synced. writeDataSet handles the pair of a data set: it
 * checks the name, finds the target files, takes the lock, settles an earlier interrupted
 * replacement and then drives a DataSetReplacement up to its commit. Without force, both refuse an
 * existing target before anything is changed.
 */
#include "tools/swcsv/data_set_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "pc/dos_names.h"
#include "pc/file_lock.h"
#include "store/data_set_files.h"
#include "store/data_set_names.h"
#include "store/data_set_replacement.h"
#include "store/film_record.h"
#include "tools/hostfiles/host_files.h"

namespace swcsv {

namespace {

namespace fs = std::filesystem;
using Step = store::DataSetReplacement::Step;

// Reads errno when called, so no other call that may change it can come between the failure and
// this one.
std::string because(const std::string& what) { return what + ": " + std::strerror(errno); }

// The step returned says where writing stopped and picks the message; the partly written file is
// left for writeTemporary to remove.
bool writeWhole(const fs::path& path, std::string_view bytes, std::string& error) {
  switch (hostfiles::writeAndSync(path.string(), bytes, true)) {
    case hostfiles::WriteStep::None: return true;
    case hostfiles::WriteStep::Create:
      error = because("Die Datei " + path.string() + " läßt sich nicht anlegen");
      break;
    case hostfiles::WriteStep::Write:
      error = because("Schreiben in " + path.string() + " mißlang");
      break;
    case hostfiles::WriteStep::Sync:
      error = because("Die Datei " + path.string() + " läßt sich nicht sichern (fsync)");
      break;
    case hostfiles::WriteStep::Close:
      error = because("Die Datei " + path.string() + " läßt sich nicht schließen");
      break;
  }
  return false;
}

bool syncDirectory(const fs::path& dir, std::string& error) {
  switch (hostfiles::syncDirectoryEntries(dir.string())) {
    case hostfiles::DirectoryStep::None: return true;
    case hostfiles::DirectoryStep::Open:
      error = because("Das Verzeichnis " + dir.string() + " läßt sich nicht öffnen");
      break;
    case hostfiles::DirectoryStep::Sync:
      error = because("Das Verzeichnis " + dir.string() + " läßt sich nicht sichern");
      break;
  }
  return false;
}

// A bare file name has an empty parent path, which can't be opened or tested as a directory; "."
// stands in for it.
fs::path directoryOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// "out/films.csv" gets "out/.films.csv.swcsv". It lies in the target's own directory because
// rename can't move a file to another file system.
fs::path temporaryFor(const fs::path& target) {
  return directoryOf(target) / ("." + target.filename().string() + ".swcsv");
}

// Writes the temporary of target; a stale one of an earlier interrupted run goes first.
bool writeTemporary(const fs::path& target, std::string_view bytes, std::string& error) {
  std::error_code ec;
  fs::remove(temporaryFor(target), ec);
  if (writeWhole(temporaryFor(target), bytes, error)) return true;
  // The message is complete by now, so the removal can't spoil its errno; a failed removal is
  // ignored.
  fs::remove(temporaryFor(target), ec);
  return false;
}

bool renameIntoPlace(const fs::path& target, std::string& error) {
  // rename replaces an existing target in one step: a reader finds the old file or the new one,
  // never a part.
  if (::rename(temporaryFor(target).c_str(), target.c_str()) == 0) return true;
  error = because("Die Datei " + target.string() + " läßt sich nicht ersetzen");
  return false;
}

// The files the new data set goes to: an existing data set's as SPULWERK finds them, so that
// it is replaced under its spelling on disk, else NAME.DAT and NAME.STR spelt as given.
bool targetNames(pc::Dos& dos, const std::string& given, const pc::Text& path,
                 const pc::Text& name, bool force, store::DataSetNames& names,
                 std::string& error) {
  // Returns false in every case, so that "force || refuseExisting(...)" either allows the target
  // or leaves the message behind.
  const auto refuseExisting = [&](const pc::Text& file) {
    error = "Den Datensatz " + dos.hostPath(file) + " gibt es schon; --force ersetzt ihn.";
    return false;
  };
  switch (store::resolveDataSetNames(dos, path + ".DAT", names)) {
    case store::NamesResult::Resolved:
      return force || refuseExisting(names.dataFile);
    case store::NamesResult::Ambiguous:
      error = "Die Dateien des Datensatzes " + given +
              " sind nicht eindeutig: es gibt mehrere, die sich nur in der Schreibung "
              "unterscheiden.";
      return false;
    case store::NamesResult::DataFileMissing:
      break;
  }
  // No data file was found. The names are taken as given, with the bare name in place of the path;
  // a control file without its data file still counts as existing and needs force.
  names = store::plainDataSetNames(path);
  names.name = name;
  return force || !store::fileExists(dos, names.controlFile) || refuseExisting(names.controlFile);
}

}  // namespace

bool writeFileSafely(const std::string& path, std::string_view bytes, bool force,
                     std::string& error) {
  const fs::path target(path);
  std::error_code ec;
  if (!force && fs::exists(target, ec)) {
    error = "Die Datei " + path + " gibt es schon; --force ersetzt sie.";
    return false;
  }
  // The contents are synced before the rename and the directory after it. The other way round, a
  // crash could leave the new name on a file whose contents never reached the disk.
  if (!writeTemporary(target, bytes, error)) return false;
  if (!renameIntoPlace(target, error)) {
    fs::remove(temporaryFor(target), ec);
    return false;
  }
  // If this fails the result is false although the new file is already in place.
  return syncDirectory(directoryOf(target), error);
}

bool writeDataSet(pc::Dos& dos, const std::string& name, std::string_view dataFile,
                  std::string_view controlFile, bool force, std::string& error) {
  const fs::path given(name);
  const std::string base = given.filename().string();
  const auto cp437Base = pc::dosname::fromHost(base);
  // Measured in CP437, where an umlaut is one character. A dot is refused because the endings are
  // added later: "FILME" is accepted, "FILME.DAT" is not.
  if (!cp437Base || cp437Base->empty() || cp437Base->size() > 8 ||
      cp437Base->find('.') != std::string::npos || !pc::dosname::acceptableNewName(*cp437Base)) {
    error = "\"" + base +
            "\" ist kein Name für einen Datensatz: 1 bis 8 Zeichen eines "
            "DOS-Dateinamens, ohne Endung.";
    return false;
  }
  const fs::path dir = directoryOf(given);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    error = "Das Verzeichnis " + dir.string() + " gibt es nicht.";
    return false;
  }
  const auto cp437Name = pc::dosname::fromHost(given.string());
  if (!cp437Name) {
    error = "Der Name " + name + " läßt sich in Codepage 437 nicht schreiben.";
    return false;
  }
  store::DataSetNames names;
  // Decides about force before the lock and the clean-up below, so a refused data set stays
  // untouched, leftovers included.
  if (!targetNames(dos, name, *cp437Name, *cp437Base, force, names, error)) return false;
  // A data set that SPULWERK has open is left alone; the lock is held until the new data
  // file, locked by the replacement itself, has taken the old one's place.
  pc::HostFileLock lock;
  const std::string dataPath = dos.hostPath(names.dataFile);
  if (lock.acquire(dataPath) == pc::LockResult::InUse) {
    error = "Der Datensatz " + dataPath + " wird gerade von einem anderen Programm benutzt.";
    return false;
  }
  // A replacement cut short before is finished or undone first, as opening does: a NAME.$SN
  // left alone belongs to a data file already in place, and beside this replacement's
  // NAME.$DN a crash would have opening throw it away.
  if (!store::finishInterruptedReplacement(dos, names)) {
    error = "Eine unterbrochene Änderung des Datensatzes " + dataPath +
            " läßt sich nicht abschließen; SPULWERK schließt sie beim Öffnen ab.";
    return false;
  }
  store::DataSetReplacement replacement(dos, names);
  int failure = replacement.createData();
  // Appends one record at a time and stops at the first failure. Three films and record 0 make
  // 3868 bytes, appended from 0, 967, 1934 and 2901; min shortens the last piece if the size is no
  // multiple.
  for (std::size_t at = 0; failure == pc::dos::kOk && at < dataFile.size();
       at += store::kRecordSize)
    failure = replacement.appendData(dataFile.data() + at,
                                     std::min(store::kRecordSize, dataFile.size() - at));
  // The data file is finished before the control file is written, and both before commit; each
  // step runs only if the one before succeeded.
  if (failure == pc::dos::kOk) failure = replacement.finishData();
  if (failure == pc::dos::kOk)
    failure = replacement.writeControl({controlFile.begin(), controlFile.end()});
  // Asks for the error number when a message is built, so it serves the failures before commit as
  // well as those in it.
  const auto dosError = [&replacement] {
    return " (DOS-Fehler " + std::to_string(replacement.error()) + ")";
  };
  if (failure != pc::dos::kOk) {
    error = "Der neue Datensatz " + dataPath + " läßt sich nicht schreiben" + dosError() +
            "; nichts ist geändert.";
    return false;
  }
  // The swap of the data file is the turning point: a failure there leaves the old data set in
  // effect, a later one returns false with the new data file already in place. Callers must
  // therefore not read false as unchanged; the message tells the two apart.
  switch (replacement.commit()) {
    case Step::None:
      return true;
    case Step::SwapData:
      error = "Der neue Datensatz " + dataPath + " läßt sich nicht einsetzen" + dosError() +
              "; nichts ist geändert.";
      return false;
    default:
      error = "Der neue Datensatz " + dataPath + " ist eingesetzt, aber nicht abgeschlossen" +
              dosError() + "; SPULWERK schließt das beim nächsten Öffnen ab.";
      return false;
  }
}

}  // namespace swcsv
