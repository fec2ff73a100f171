// An 80 x 25 text screen as a BBS terminal shows it: a CP437 character and two of the 16 VGA
// text colours a cell, and the half-block pixels (80 x 50) that ANSI art draws with.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/cp437.h"

namespace ansi_screens {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

// The 16 text colours in VGA's order: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey, then their bright forms 8..15.
enum Colour : uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGrey,
  kDarkGrey,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite
};
inline constexpr bool IsBright(uint8_t colour) {
  return colour >= 8;
}

// The CP437 characters the screens draw with besides ASCII.
namespace cp437 = pc::cp437;

struct Cell {
  uint8_t character = ' ';
  uint8_t foreground = kLightGrey;
  uint8_t background = kBlack;
  // Art with no words in it (the bars): a plain-text copy leaves it out.
  bool decoration = false;
  // As the cells show: a space shows no foreground, and the decoration mark is not shown.
  bool operator==(const Cell& other) const {
    if (character == ' ' && other.character == ' ') return background == other.background;
    return character == other.character && foreground == other.foreground &&
           background == other.background;
  }
};

// Blank: a space in light grey on black, as a terminal clears.
class Screen {
 public:
  Cell& at(int row, int column) { return cells_[row * kColumns + column]; }
  const Cell& at(int row, int column) const { return cells_[row * kColumns + column]; }

  // `text` from (row, column) on, clipped at the right edge.
  void Write(int row, int column, std::string_view text, uint8_t foreground,
             uint8_t background = kBlack);

  // The two pixels of a cell, top and bottom, as a half-block character in two colours: a
  // bright colour always goes to the foreground, for terminals without bright backgrounds (a
  // bright bottom under a bright top takes its dark form).
  void SetPixels(int row, int column, uint8_t top, uint8_t bottom, bool decoration);

  bool operator==(const Screen&) const = default;

 private:
  std::array<Cell, kColumns * kRows> cells_{};
};

}  // namespace ansi_screens
