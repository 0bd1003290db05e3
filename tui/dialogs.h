// The list dialogs that work inside a frame the caller has opened: chooseLetter (pick an
// item by its marked letter) and chooseOptions (tick "[ ]" lines: check boxes and radio
// groups). Both write their own help line and give row 25 back when they end; the frame and
// its closing belong to the caller.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "tui/option_table.h"
#include "tui/screen.h"

namespace tui {

// Items of chooseLetter, index 1..20; each carries one letter between two "@" marks
// ("  @F@ilmname "), drawn in the mark colour. The caller keeps one per toolkit instance.
struct ChoiceList {
  static constexpr int kItems = 20;
  static constexpr std::size_t kItemCapacity = 50;
  std::array<Text, kItems + 1> items{};  // 0 unused
  void set(int index, std::string_view text) {
    if (index >= 1 && index <= kItems)
      items[static_cast<std::size_t>(index)] =
          Text(text.substr(0, std::min(text.size(), kItemCapacity)));
  }
};

namespace choose_letter {
inline constexpr int kEscape = 0;  // only when ESC is allowed
inline constexpr int kHelp = 255;  // F1
}  // namespace choose_letter

// Shows items 1..count (count clamped to 1..20) from column + 1, row on, one per row, and
// returns the item whose marked letter is typed (a..z count as A..Z; the first of two items
// with the same letter wins), choose_letter::kEscape for ESC when escAllowed, or
// choose_letter::kHelp for F1. Every other key is ignored; an item without a marked letter
// cannot be chosen (not even by typing the place-holder character 255).
int chooseLetter(Screen& screen, const ChoiceList& list, int column, int row, int count,
                 bool escAllowed, int foreground, int background, int markColour);

namespace choose_options {
inline constexpr int kEscape = 0;
inline constexpr int kTabPastEnd = 1;  // the caller calls again, so that Tab cycles
inline constexpr int kDone = 2;        // the caller's done key (SPULWERK: Return)
inline constexpr int kHelp = 3;        // F1
}  // namespace choose_options

// Lines of groups 1..groupCount are drawn from column, row on; an "X" between the brackets
// marks the selected line of each group. Space ticks the line under the cursor (a group of
// one line, or any group when allowUncheck, toggles; a larger group keeps exactly one
// choice); Tab moves to the next line and past the last one ends; doneKey (compared in upper
// case; a character, or the scan code of an extended key) ends after the key's action. The
// choices are left in table.selected. At most 20 lines take part; a table buffer that is too
// small shows nothing and still answers ESC, Tab, F1 and the done key.
int chooseOptions(Screen& screen, OptionTable& table, int groupCount, int column, int row,
                  int doneKey, bool allowUncheck, int foreground, int background, int markColour);

}  // namespace tui
