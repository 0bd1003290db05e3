// A data set as it lies on disk, read whole without changing anything: the records of NAME.DAT
// and the words of NAME.STR, and what opening it in SPULWERK would show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/file_lock.h"
#include "store/film_record.h"

namespace swcsv {

struct DataSetImage {
  std::string dataPath;                       // NAME.DAT as found
  std::optional<std::string> controlPath;     // NAME.STR as found; none when missing
  std::vector<store::FilmRecord> records;     // record 0 (the placeholder), then the films
  std::uint64_t dataBytes = 0;                // size of NAME.DAT
  std::vector<std::uint16_t> controlWords;    // header word, then the entries
  bool controlOddByte = false;                // NAME.STR ends in half a word
  std::vector<std::string> strayTemporaries;  // of an interrupted change: opening removes them
  // NAME.$SN of a replacement cut short after its data file took effect: opening makes it
  // NAME.STR, so controlWords are its words.
  std::optional<std::string> pendingControl;
  pc::HostFileLock lock;  // held on NAME.DAT while the data set is read, as SPULWERK holds it
};

// Reads the data set that dataFile names ("FILME.DAT", a path, or the name without ".DAT").
// Its files are found as SPULWERK finds them (store/data_set_names.h: names that differ only in
// case are told apart, ambiguous ones refused). A data set that another program holds open is
// refused. What is left of a replacement cut short (store/data_set_replacement.h) is read as
// opening will leave it, without finishing anything. false with a message.
bool readDataSet(const std::string& dataFile, DataSetImage& image, std::string& error);

// The films opening would show, in order (physical numbers), or a message why SPULWERK would
// not open the data set. notes tells what opening would repair on the way.
struct ShownFilms {
  std::vector<std::uint16_t> order;
  bool controlRebuilt = false;  // opening writes a new control file in physical order
};
bool filmsShownOnOpening(const DataSetImage& image, ShownFilms& shown, std::string& error);

// The record its texts give alone: each field's text, nothing behind it.
store::FilmRecord canonicalRecord(const store::FilmRecord& record);

}  // namespace swcsv
