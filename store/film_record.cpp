#include "store/film_record.h"

#include <algorithm>

namespace store {

using namespace pc::literals;

namespace {
constexpr FieldPlace kNoField{0, 0};

// The record stores the cassette data before the age rating; the form shows the age rating
// first. Everything else is in record order.
constexpr std::array<FieldPlace, 27> makeFieldTable() {
  std::array<FieldPlace, 27> t{};
  t[0] = kNoField;
  t[kTitle] = {0, 40};
  t[kOriginalTitle] = {41, 40};
  t[kGenre] = {82, 20};
  t[kShortInfo1] = {103, 55};
  t[kShortInfo2] = {159, 55};
  t[kCritique1] = {215, 55};
  t[kCritique2] = {271, 55};
  t[kCountryYear] = {327, 18};
  t[kDirector] = {346, 25};
  for (int k = 0; k < 10; ++k) t[kActors1 + k] = {static_cast<std::uint16_t>(372 + 56 * k), 55};
  t[kSource] = {932, 10};
  t[kLengthMinutes] = {943, 3};
  t[kRecordingMode] = {947, 2};
  t[kAgeRating] = {964, 2};
  t[kCassette] = {950, 4};
  t[kStartAt] = {955, 4};
  t[kFreeMinutes] = {960, 3};
  return t;
}

constexpr std::array<std::uint8_t, 27> makeLengths() {
  std::array<std::uint8_t, 27> t{};
  const auto fields = makeFieldTable();
  for (int k = 1; k <= 26; ++k) t[k] = fields[k].capacity;
  return t;
}

constexpr std::array<tui::FieldLayout, 27> makeLayout() {
  std::array<tui::FieldLayout, 27> t{};
  const auto lengths = makeLengths();
  // Lines 1..22 run down the left half from row 2; 23..26 sit in the right-hand columns.
  for (int k = 1; k <= 22; ++k)
    t[k] = {14, static_cast<std::uint8_t>(k + 1), lengths[k]};
  t[kAgeRating] = {34, 21, lengths[kAgeRating]};
  t[kCassette] = {60, 21, lengths[kCassette]};
  t[kStartAt] = {60, 22, lengths[kStartAt]};
  t[kFreeMinutes] = {60, 23, lengths[kFreeMinutes]};
  return t;
}

constexpr std::array<bool, 27> makeDigitsOnly() {
  std::array<bool, 27> t{};
  t[kLengthMinutes] = true;
  t[kAgeRating] = true;
  t[kFreeMinutes] = true;
  return t;
}

// The sum of all field sizes must be the record size; a slip in the table above would
// silently shift every later field.
constexpr bool layoutIsContiguous() {
  const auto t = makeFieldTable();
  std::array<bool, kRecordSize> used{};
  std::size_t total = 0;
  for (int k = 1; k <= 26; ++k) {
    const std::size_t end = t[k].offset + t[k].capacity + 1u;
    if (end > kRecordSize) return false;
    for (std::size_t b = t[k].offset; b < end; ++b) {
      if (used[b]) return false;
      used[b] = true;
    }
    total += t[k].capacity + 1u;
  }
  return total == kRecordSize;
}
static_assert(layoutIsContiguous(), "the 26 fields must tile the 967-byte record exactly");

bool validLine(int formLine) { return formLine >= 1 && formLine <= 26; }
}  // namespace

const std::array<FieldPlace, 27> kFieldByFormLine = makeFieldTable();
const std::array<std::uint8_t, 27> kFormLengths = makeLengths();
const std::array<tui::FieldLayout, 27> kRecordFormLayout = makeLayout();
const std::array<bool, 27> kRecordFormDigitsOnly = makeDigitsOnly();

// The trailing blanks of a label lie under the editable area that follows it.
const std::array<FormLabel, 15> kRecordFormLabels = {{
    {kTitle, 1, 2, " Titel .....: "_cp},
    {kOriginalTitle, 1, 3, " Original ..: "_cp},
    {kGenre, 1, 4, " Genre : ...: "_cp},
    {kShortInfo1, 1, 5, " Kurzinfo ..: "_cp},
    {kCritique1, 1, 7, " Kritik ....: "_cp},
    {kCountryYear, 1, 9, " Land/Jahr  : "_cp},
    {kDirector, 1, 10, " Regisseur .: "_cp},
    {kActors1, 1, 11, " Darsteller : "_cp},
    {kSource, 1, 21, " Quelle ....:           "_cp},
    {kLengthMinutes, 1, 22, " Film-Länge :     min "_cp},
    {kRecordingMode, 1, 23, " Rec-Modus .:    "_cp},
    {kAgeRating, 28, 21, " FSK :    Jahre "_cp},
    {kCassette, 48, 21, " Kassette .:     "_cp},
    {kStartAt, 48, 22, " Start bei :     "_cp},
    {kFreeMinutes, 48, 23, " Noch frei :     min "_cp},
}};

Text FilmRecord::field(int formLine) const {
  if (!validLine(formLine)) return {};
  const FieldPlace f = kFieldByFormLine[formLine];
  // A damaged length byte must not pull the next field's characters into this one.
  const std::size_t length = std::min<std::size_t>(bytes[f.offset], f.capacity);
  const auto* first = reinterpret_cast<const char*>(bytes.data()) + f.offset + 1;
  return Text(first, length);
}

void FilmRecord::setField(int formLine, std::string_view text) {
  if (!validLine(formLine)) return;
  const FieldPlace f = kFieldByFormLine[formLine];
  const std::size_t length = std::min<std::size_t>(text.size(), f.capacity);
  bytes[f.offset] = static_cast<std::uint8_t>(length);
  std::copy_n(text.begin(), length, bytes.begin() + f.offset + 1);
}

void recordToForm(const FilmRecord& record, tui::FormTables& form) {
  for (int k = 1; k <= tui::FormTables::kLines; ++k) form.lines[k] = record.field(k);
}

void formToRecord(const tui::FormTables& form, FilmRecord& record) {
  for (int k = 1; k <= tui::FormTables::kLines; ++k) record.setField(k, form.lines[k]);
}

void loadRecordFormTables(tui::FormTables& form) {
  form.layout = kRecordFormLayout;
  form.digitsOnly = kRecordFormDigitsOnly;
}

}  // namespace store
