/*
 * Turns the film list and the control-file options into the bytes of both files, in memory only.
 * Deletion marks go into films first, because the default list and the check of --order both read
 * them. The data file is then laid out as one placeholder record followed by each film in list
 * order, which puts film n at n * kRecordSize. The control file comes last and is either absent,
 * raw words, or a header word followed by film numbers.
 */
#include "tools/mkdataset/dataset_bytes.h"

#include <algorithm>

#include "store/data_set.h"

namespace mkdataset {

namespace {

// Low byte first: 300 (0x012C) becomes 2C 01. Bits above the sixteenth are dropped, so callers
// keep w within 0..65535.
void putWord(std::vector<std::uint8_t>& out, int w) {
  out.push_back(static_cast<std::uint8_t>(w & 0xFF));
  out.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
}

bool namesFilm(int n, const std::vector<Film>& films) {
  return n >= 1 && static_cast<std::size_t>(n) <= films.size();
}

}  // namespace

bool buildDataSet(std::vector<Film>& films, const Options& options, DataSetBytes& out,
                  std::string& error) {
  if (films.size() > 65535) {
    error = "more than 65535 films: their physical numbers do not fit a control word";
    return false;
  }
  for (const int n : options.deleted) {
    if (!namesFilm(n, films)) {
      error = "--delete " + std::to_string(n) + ": there is no such film";
      return false;
    }
    films[static_cast<std::size_t>(n - 1)].deleted = true;
  }

  // Without --placeholder, film 1 is copied, or 0 selects zero bytes when there are no films.
  const int placeholder = options.placeholder.value_or(films.empty() ? 0 : 1);
  if (placeholder != 0 && !namesFilm(placeholder, films)) {
    error = "--placeholder " + std::to_string(placeholder) + ": there is no such film";
    return false;
  }
  out.dataFile.clear();
  out.dataFile.reserve((films.size() + 1) * store::kRecordSize);
  if (placeholder == 0) {
    out.dataFile.resize(store::kRecordSize, 0);
  } else {
    const auto& bytes = films[static_cast<std::size_t>(placeholder - 1)].record.bytes;
    out.dataFile.insert(out.dataFile.end(), bytes.begin(), bytes.end());
  }
  for (const Film& f : films)
    out.dataFile.insert(out.dataFile.end(), f.record.bytes.begin(), f.record.bytes.end());

  out.controlFile.reset();
  if (options.noControl) return true;
  std::vector<std::uint8_t> control;
  // An empty raw list still sets controlFile, giving an empty file, whereas the reset above means
  // no file.
  if (options.controlRaw) {
    for (const int w : *options.controlRaw) putWord(control, w);
    out.controlFile = std::move(control);
    return true;
  }

  std::vector<int> entries;
  if (options.order) {
    for (const int n : *options.order) {
      if (!namesFilm(n, films)) {
        error = "--order names " + std::to_string(n) + ", but the films are 1.." +
                std::to_string(films.size()) + " (--control-raw writes any words)";
        return false;
      }
      if (films[static_cast<std::size_t>(n - 1)].deleted) {
        error = "--order names film " + std::to_string(n) + ", which is marked deleted";
        return false;
      }
    }
    entries = *options.order;
  } else {
    for (std::size_t i = 0; i < films.size(); ++i)
      if (!films[i].deleted) entries.push_back(static_cast<int>(i + 1));
  }
  // Reversal also applies to a given order: --order 3,1,2 with --reverse lists 2,1,3.
  if (options.reverse) std::reverse(entries.begin(), entries.end());
  if (entries.size() > store::kMaxEntries) {
    error = std::to_string(entries.size()) +
            " entries: the program opens at most 10000 (--control-raw writes more anyway)";
    return false;
  }
  // A given header is written as it is, even when it differs from the number of entries.
  putWord(control, options.header.value_or(static_cast<int>(entries.size())));
  for (const int n : entries) putWord(control, n);
  out.controlFile = std::move(control);
  return true;
}

}  // namespace mkdataset
