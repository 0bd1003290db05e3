/*
 * Generates numbered films in two passes over the appended part of the list. The first fills the
 * descriptive fields from the film number alone, mostly by remainders that cycle through small
 * tables. The second assigns cassettes and start positions, going back over each cassette once its
 * free time is known. Both passes take the running time from the same function, so lengths and
 * positions agree.
 */
#include "tools/mkdataset/synthetic.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "pc/cp437.h"

namespace mkdataset {

namespace {

using namespace pc::literals;

constexpr int kTapeMinutes = 240;

const std::array<std::string_view, 8> kGenres = {
    "Krimi"_cp, "Komödie"_cp, "Western"_cp, "Drama"_cp,
    "Science-Fiction"_cp, "Abenteuer"_cp, "Thriller"_cp, "Zeichentrick"_cp};
const std::array<std::string_view, 6> kCountries = {"USA"_cp, "BRD"_cp, "GB"_cp,
                                                    "F"_cp,   "I"_cp,   "Österreich"_cp};
const std::array<std::string_view, 7> kSources = {"ARD"_cp, "ZDF"_cp,   "RTL"_cp,     "SAT.1"_cp,
                                                  "Pro7"_cp, "Video"_cp, "Premiere"_cp};
const std::array<std::string_view, 5> kAgeRatings = {"0", "6", "12", "16", "18"};

std::string padded(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%05d", n);
  return buf;
}

// Film 1 gets 80 + 37 = 117 and film 2 gets 80 + 74 % 71 = 83. As 71 is prime, 71 consecutive
// films all differ in length.
int lengthOf(int n) { return 80 + (n * 37) % 71; }  // 80..150 minutes

}  // namespace

void appendSyntheticFilms(int first, int count, std::vector<Film>& films) {
  const std::size_t begin = films.size();
  for (int k = 0; k < count; ++k) {
    const int n = first + k;
    Film film;
    store::FilmRecord& r = film.record;
    r.setField(store::kTitle, "Testfilm " + padded(n));
    r.setField(store::kOriginalTitle, "Test Picture " + padded(n));
    r.setField(store::kGenre, kGenres[n % kGenres.size()]);
    r.setField(store::kShortInfo1, "Erzeugter Film Nr. "_cp + std::to_string(n) + " für Tests."_cp);
    r.setField(store::kShortInfo2, "Zweite Zeile der Kurzinfo von Nr. " + std::to_string(n));
    r.setField(store::kCritique1, "Kritik zu Nr. " + std::to_string(n));
    r.setField(store::kCountryYear, std::string(kCountries[n % kCountries.size()]) + " " +
                                        std::to_string(1950 + n % 45));
    r.setField(store::kDirector, "Regie " + std::to_string(n % 97));
    // One to four actors on consecutive lines: film 2 gets three, Darsteller 14 to 16.
    for (int a = 0; a < 1 + n % 4; ++a)
      r.setField(store::kActors1 + a, "Darsteller " + std::to_string((n * 7 + a) % 500));
    r.setField(store::kSource, kSources[n % kSources.size()]);
    r.setField(store::kLengthMinutes, std::to_string(lengthOf(n)));
    r.setField(store::kRecordingMode, "SP");
    r.setField(store::kAgeRating, kAgeRatings[n % kAgeRatings.size()]);
    films.push_back(film);
  }

  // Cassettes filled in order; the free time is known once a cassette is full.
  int cassette = 1, used = 0;
  std::size_t cassetteBegin = begin;
  // Writes the same remaining time into every film from cassetteBegin up to, but not including,
  // end.
  auto closeCassette = [&](std::size_t end) {
    for (std::size_t i = cassetteBegin; i < end; ++i)
      films[i].record.setField(store::kFreeMinutes, std::to_string(kTapeMinutes - used));
  };
  for (std::size_t i = begin; i < films.size(); ++i) {
    const int length = lengthOf(first + static_cast<int>(i - begin));
    // Films 1 and 2 use 200 minutes; film 3 with 120 would make 320, so cassette 1 closes with 40
    // free. No film exceeds 150 minutes, so an empty cassette always takes the next one.
    if (used + length > kTapeMinutes) {
      closeCassette(i);
      ++cassette;
      used = 0;
      cassetteBegin = i;
    }
    // The remainder keeps the number to four digits; cassette 10000 is written as 0.
    films[i].record.setField(store::kCassette, std::to_string(cassette % 10000));
    films[i].record.setField(store::kStartAt, std::to_string(used));
    used += length;
  }
  // The loop closes a cassette only when the next film does not fit, so the last one is closed
  // here. With no films added the range is empty.
  closeCassette(films.size());
}

}  // namespace mkdataset
