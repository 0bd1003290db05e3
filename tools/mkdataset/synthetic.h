// Generated films for tests that need many records: every field filled with a text that
// depends only on the film's number, so that runs are reproducible and a test can tell which
// film it sees ("Testfilm 00042"). Films are packed onto E-240 cassettes in order, with start
// positions and free times that add up as on a real tape.
#pragma once

#include <vector>

#include "tools/mkdataset/catalogue_text.h"

namespace mkdataset {

// Appends count films numbered first, first + 1, ... (the number appears in the title).
void appendSyntheticFilms(int first, int count, std::vector<Film>& films);

}  // namespace mkdataset
