// The FilmRecord: 26 length-prefixed CP437 text fields, 967 bytes, stored unchanged on disk.
// The record form: 26 lines for the FieldEditor, their layout, digits-only flags and labels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pc/cp437.h"
#include "tui/form_tables.h"

namespace store {

using pc::Text;

inline constexpr std::size_t kRecordSize = 967;

// Form lines in order; the value is the line number 1..26.
enum FormLine : int {
  kTitle = 1, kOriginalTitle, kGenre, kShortInfo1, kShortInfo2, kCritique1, kCritique2,
  kCountryYear, kDirector, kActors1, /* kActors1 + 0 .. 9 = lines 10..19 */
  kSource = 20, kLengthMinutes, kRecordingMode, kAgeRating, kCassette, kStartAt, kFreeMinutes
};

struct FieldPlace {
  std::uint16_t offset;    // of the length byte within the record
  std::uint8_t capacity;
};

// Byte layout by form line (index 1..26): offset of the length byte and capacity.
extern const std::array<FieldPlace, 27> kFieldByFormLine;
// The 26 lengths in form-line order: 40, 40, 20, 55, ... 3.
extern const std::array<std::uint8_t, 27> kFormLengths;
// formLayout and formDigitsOnly of the record form.
extern const std::array<tui::FieldLayout, 27> kRecordFormLayout;
extern const std::array<bool, 27> kRecordFormDigitsOnly;

struct FormLabel {
  int line;
  int column, row;
  std::string_view text;  // CP437
};
// The labels of the record form, 15 of them: the second lines of the short information and
// the critique and actor lines 2 to 10 have none.
extern const std::array<FormLabel, 15> kRecordFormLabels;

// One record as stored: 967 bytes.
struct FilmRecord {
  std::array<std::uint8_t, kRecordSize> bytes{};

  // The significant text of a field; a length byte above the capacity reads as the capacity.
  Text field(int formLine) const;
  // Stores text cut to the field's capacity; the bytes behind it keep their contents.
  void setField(int formLine, std::string_view text);
};

void recordToForm(const FilmRecord& record, tui::FormTables& form);
void formToRecord(const tui::FormTables& form, FilmRecord& record);
// Copies formLayout and formDigitsOnly of the record form into the editor's tables.
void loadRecordFormTables(tui::FormTables& form);

}  // namespace store
