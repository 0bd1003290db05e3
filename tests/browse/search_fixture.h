// The search and sort commands over the browse fixture's data set: the state the application
// object keeps for them, and films whose fields a test chooses.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "browse/search_state.h"
#include "tests/browse/browse_fixture.h"

namespace browse_test {

struct Searcher {
  explicit Searcher(Browser& browser) : b(browser), optionBuffer(browser.machine.allocate(1260)) {}
  Browser& b;
  browse::SearchOptions options;
  browse::SearchState state;
  pc::HeapBlock optionBuffer;
  browse::SearchContext ctx{b.ws, options, state, optionBuffer};
};

// Sets one field (UTF-8 text) of the films with the physical numbers 1, 2, ... in turn, in
// NAME.DAT (without syncing it: the test only needs the bytes there).
inline void setField(Browser& b, int formLine, const std::vector<std::string>& values) {
  pc::RecordFile& file = b.dataSet.dataFile;
  store::FilmRecord record;
  for (std::size_t k = 0; k < values.size(); ++k) {
    const auto p = static_cast<std::uint32_t>(k + 1);
    ASSERT_EQ(file.seekRecord(p), 0);
    ASSERT_EQ(file.readRecord(record.bytes.data()), 0);
    record.setField(formLine, pc::utf8ToCp437(values[k]));
    ASSERT_EQ(file.seekRecord(p), 0);
    ASSERT_EQ(file.writeRecord(record.bytes.data()), 0);
  }
}

// Data sets of the browse fixture with the search and sort state over them; openWith gives as
// many films as values, with those values in one field.
class SearchTest : public BrowseTest {
 protected:
  // The fixture's films (every field names the film's number).
  Browser& openFilms(const Options& options) {
    searcher_.reset();  // its blocks belong to the machine of the browser open before
    Browser& b = open(options);
    searcher_ = std::make_unique<Searcher>(b);
    return b;
  }
  Browser& openWith(int formLine, const std::vector<std::string>& values, const std::string& keys) {
    Browser& b = openFilms(Options{static_cast<int>(values.size()), keys, {}});
    setField(b, formLine, values);
    return b;
  }
  Searcher& searcher() { return *searcher_; }

 private:
  std::unique_ptr<Searcher> searcher_;
};

}  // namespace browse_test
