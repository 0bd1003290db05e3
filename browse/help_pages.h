// Pages of SPULWERK.HLP that the record views and the editing commands show on F1. Pages
// whose number is a printable character are named by that character.
#pragma once

#include <cstdint>

namespace browse::help {

inline constexpr std::uint8_t kReadingTable = ':';
inline constexpr std::uint8_t kFoundTable = '<';
inline constexpr std::uint8_t kReadingBlock = '9';
inline constexpr std::uint8_t kFoundBlock = ';';
inline constexpr std::uint8_t kRecordForm = '/';
inline constexpr std::uint8_t kChooseByNumber = '4';
inline constexpr std::uint8_t kLastRecord = 4;       // the only record cannot be deleted
inline constexpr std::uint8_t kLastRecordFound = 19;  // the same, asked in found mode
inline constexpr std::uint8_t kSaveChanges = 18;
inline constexpr std::uint8_t kDeleteRecord = 20;
inline constexpr std::uint8_t kSaveNewRecord = 21;

}  // namespace browse::help
