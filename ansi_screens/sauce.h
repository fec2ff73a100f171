// SAUCE, the record that art tools and BBS terminals read at the end of a display file: an
// end-of-file byte (1Ah), then 128 bytes: "SAUCE00", the title (35), author (20) and group
// (20), space-padded; the date as CCYYMMDD; the size of the file before the 1Ah byte (32 bits,
// little-endian); the data type (1, characters) and the file type (1 ANSi, 2 ANSiMation);
// four 16-bit numbers (columns, rows, 0, 0); the count of comment lines (0); the flags (bit 0
// iCE colours, bits 1-2 the letter spacing: 01 eight pixels); the font's name, zero-padded (22).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ansi_screens {

enum class SauceFileType : uint8_t { kAnsi = 1, kAnsimation = 2 };

inline constexpr uint8_t kSauceIceColours = 0x01;
inline constexpr uint8_t kSauceEightPixelLetters = 0x02;
inline constexpr std::size_t kSauceRecordSize = 128;

struct SauceRecord {
  std::string title, author, group;  // cut to 35, 20 and 20 characters
  std::string date;                  // CCYYMMDD
  uint32_t file_size = 0;            // set by WithSauce
  uint8_t data_type = 1;             // characters
  SauceFileType file_type = SauceFileType::kAnsi;
  uint16_t columns = 80, rows = 25;
  uint8_t flags = kSauceEightPixelLetters;
  std::string font = "IBM VGA";
  bool operator==(const SauceRecord&) const = default;
};

// The date `seconds` after 1970 (UTC) as SAUCE writes it.
std::string SauceDate(int64_t seconds);

// `content` ended by the end-of-file byte and `record` with `content`'s size.
std::string WithSauce(std::string_view content, SauceRecord record);

// The record at the end of `file`, its text fields without their padding; none when the
// file ends in no SAUCE record.
std::optional<SauceRecord> ReadSauce(std::string_view file);

}  // namespace ansi_screens
