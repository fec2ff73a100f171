/*
 * Plays a display file on a simulated 80 x 25 terminal and draws a screen as an RGB picture. Play
 * walks the bytes, hands escapes to Sequence, which moves the cursor or changes the colours, and
 * hands characters to Put, which stores them in the cells with the colours then set. Doubtful
 * bytes do not stop the play: they add a warning with their offset. GlyphRows serves both halves,
 * telling Put whether a character can be drawn and giving DrawScreen its pixels.
 */
#include "ansi_screens/terminal_picture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "ansi_screens/text_colours.h"
#include "pc/font_rom.h"

namespace ansi_screens {

namespace {

constexpr int kCellWidth = 8, kCellHeight = 16;
// ANSI has red in bit 0 and blue in bit 2, VGA the reverse, so the table swaps those bits: SGR 31
// is ANSI 1 and becomes VGA 4, red.
constexpr int kVgaOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The 16 rows of a glyph, bit 7 the leftmost pixel; false when the font has none for `code`.
bool GlyphRows(uint8_t code, uint8_t rows[kCellHeight]) {
  const auto fill = [&](int from, int to, uint8_t bits) {
    for (int row = from; row < to; ++row) rows[row] = bits;
  };
  // Cleared first, so the cases below set lit rows alone and a code without a glyph leaves a blank
  // one.
  fill(0, kCellHeight, 0);
  if (code < 128) {
    // The font is 8 rows high, so each font row fills two pixel rows: rows 6 and 7 both take font
    // row 3.
    for (int row = 0; row < kCellHeight; ++row) rows[row] = pc::kFontRom[code * 8 + row / 2];
    return true;
  }
  // The line characters: a line one pixel wide through the cell's middle (column 3, row 7).
  constexpr uint8_t kVerticalLine = 0x10, kLeftHalf = 0xF0, kRightHalf = 0x1F;
  switch (code) {
    case cp437::kFullBlock:
      fill(0, 16, 0xFF);
      return true;
    case cp437::kUpperHalf:
      fill(0, 8, 0xFF);
      return true;
    case cp437::kLowerHalf:
      fill(8, 16, 0xFF);
      return true;
    case cp437::kMiddleDot:
      fill(7, 9, 0x18);
      return true;
    case cp437::kHorizontal:
      rows[7] = 0xFF;
      return true;
    case cp437::kVertical:
      fill(0, 16, kVerticalLine);
      return true;
    case cp437::kTopLeft:
      rows[7] = kRightHalf;
      fill(8, 16, kVerticalLine);
      return true;
    case cp437::kTopRight:
      rows[7] = kLeftHalf;
      fill(8, 16, kVerticalLine);
      return true;
    case cp437::kBottomLeft:
      fill(0, 7, kVerticalLine);
      rows[7] = kRightHalf;
      return true;
    case cp437::kBottomRight:
      fill(0, 7, kVerticalLine);
      rows[7] = kLeftHalf;
      return true;
    default:
      return false;
  }
}

// Holds the cursor, the colours and the result of one play. Play moves the result out at its end,
// so each file needs a fresh object.
class Terminal {
 public:
  PlayedFile Play(std::string_view file) {
    // Play ends at the first 1Ah, which keeps a SAUCE record after it from being drawn as text.
    std::size_t end = file.find('\x1a');
    if (end == std::string_view::npos) end = file.size();
    for (at_ = 0; at_ < end; ++at_) {
      const uint8_t byte = uint8_t(file[at_]);
      if (byte == 0x1b) {
        // Sequence returns the offset of its last byte and the loop's increment steps past it.
        // Until it returns, at_ stays on the escape, so its warnings name that byte.
        at_ = Sequence(file.substr(0, end), at_);
      } else if (byte == '\r') {
        column_ = 0;
        after_cr_ = true;
        // Skips the reset at the loop's foot, so the mark holds for just the one byte that
        // follows.
        continue;
      } else if (byte == '\n') {
        if (!after_cr_) Warn("a line feed without a carriage return");
        NextRow();
      } else if (byte == 0xFF) {
        Warn("byte FFh, telnet's IAC");
      } else if (byte < 0x20) {
        Warn("control byte " + std::to_string(byte));
      } else {
        Put(byte);
      }
      after_cr_ = false;
    }
    return std::move(played_);
  }

 private:
  void Warn(const std::string& what) {
    played_.warnings.push_back("byte " + std::to_string(at_) + ": " + what);
  }

  void NextRow() {
    // In the bottom row the cursor stays put and the cells are not moved up; the warning alone
    // tells of the scroll.
    if (row_ == kRows - 1)
      Warn("the screen scrolls");
    else
      ++row_;
  }

  void Put(uint8_t byte) {
    uint8_t rows[kCellHeight];
    if (!GlyphRows(byte, rows)) Warn("character " + std::to_string(byte) + " has no glyph here");
    // The wrap is put off: a character in column 79 leaves column_ at 80, and the next character
    // drawn makes the move to a new row. A carriage return or cursor position in between cancels
    // it.
    if (column_ == kColumns) {
      Warn("a character after column 80 relies on the wrap");
      column_ = 0;
      NextRow();
    }
    if (row_ == kRows - 1 && column_ == kColumns - 1)
      Warn("the bottom right cell: a terminal that wraps at once scrolls");
    // Bold brightens 30-37 as ANSI-BBS terminals draw it; 90-97 are bright by themselves.
    const uint8_t foreground = uint8_t(foreground_ | (bold_ ? 8 : 0));
    // Blink is shown as a bright background, as with iCE colours: blue 1 becomes light blue 9.
    const uint8_t background = uint8_t(background_ | (blink_ ? 8 : 0));
    played_.screen.at(row_, column_++) = {byte, foreground, background};
  }

  // The sequence that starts at `start`; returns the offset of its last byte.
  std::size_t Sequence(std::string_view file, std::size_t start) {
    if (start + 1 >= file.size() || file[start + 1] != '[') {
      Warn("an escape that starts no CSI sequence");
      // Only the escape is used up; the bytes after it are played as usual.
      return start;
    }
    std::size_t at = start + 2;
    std::string parameters, intermediates;
    for (; at < file.size() && (std::isdigit(uint8_t(file[at])) || file[at] == ';'); ++at)
      parameters += file[at];
    for (; at < file.size() && file[at] >= 0x20 && file[at] <= 0x2F; ++at)
      intermediates += file[at];
    if (at >= file.size()) {
      Warn("a CSI sequence cut short");
      return file.size() - 1;
    }
    const char final_byte = file[at];
    // No parameters leave the list empty, and each semicolon opens a new entry at 0: "1;31" gives
    // 1 and 31, ";5" gives 0 and 5. The cap of 9999 keeps long digit runs from overflowing.
    std::vector<int> numbers(parameters.empty() ? 0 : 1, 0);
    for (char c : parameters) {
      if (c == ';')
        numbers.push_back(0);
      else
        numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
    }
    // A zero counts as missing, so CSI H and CSI 0;0H both go to the top left.
    const auto number = [&](std::size_t i, int otherwise) {
      return i < numbers.size() && numbers[i] != 0 ? numbers[i] : otherwise;
    };
    if (intermediates == "*" && final_byte == 'r') return at;  // the speed: a still takes none
    if (!intermediates.empty()) {
      Warn("an unknown sequence");
      return at;
    }
    switch (final_byte) {
      case 'm':
        // A bare CSI m is a reset, the same as CSI 0m.
        if (numbers.empty()) numbers.push_back(0);
        for (int n : numbers) {
          if (n == 0) {
            foreground_ = kLightGrey, background_ = kBlack, bold_ = blink_ = false;
          } else if (n == 1) {
            bold_ = true;
          } else if (n == 5) {
            blink_ = true;
          } else if (n >= 30 && n <= 37) {
            foreground_ = uint8_t(kVgaOfAnsi[n - 30]);
          } else if (n >= 90 && n <= 97) {
            foreground_ = uint8_t(kVgaOfAnsi[n - 90] | 8);
          } else if (n >= 40 && n <= 47) {
            background_ = uint8_t(kVgaOfAnsi[n - 40]);
          } else {
            Warn("an unknown SGR " + std::to_string(n));
          }
        }
        break;
      case 'H':
      case 'f':
        // Parameters count from 1 and the fields from 0; CSI 99;99H is held to row 24, column 79.
        row_ = std::min(number(0, 1), kRows) - 1;
        column_ = std::min(number(1, 1), kColumns) - 1;
        break;
      case 'C':
        // The clamp also brings a cursor waiting at column 80 back to 79.
        column_ = std::min(column_ + number(0, 1), kColumns - 1);
        break;
      case 'J':
        if (number(0, 0) != 2) Warn("an erase other than the whole screen");
        // The cursor and the colours are left as they were, so a file that wants to start at the
        // top left must send its own cursor position.
        played_.screen = Screen();
        break;
      case 'K':
        for (int column = column_; column < kColumns; ++column)
          played_.screen.at(row_, column) = {' ', kLightGrey, background_};
        break;
      default:
        Warn(std::string("an unknown sequence ending in ") + final_byte);
    }
    return at;
  }

  PlayedFile played_;
  std::size_t at_ = 0;
  int row_ = 0, column_ = 0;
  uint8_t foreground_ = kLightGrey, background_ = kBlack;
  bool bold_ = false, blink_ = false, after_cr_ = false;
};

}  // namespace

PlayedFile PlayFile(std::string_view file) {
  return Terminal().Play(file);
}

pc::Picture DrawScreen(const Screen& screen) {
  pc::Picture picture;
  picture.width = kColumns * kCellWidth;
  picture.height = kRows * kCellHeight;
  picture.rgb.assign(std::size_t(picture.width) * std::size_t(picture.height), 0);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) {
      const Cell& cell = screen.at(row, column);
      uint8_t rows[kCellHeight];
      // The result can be ignored: without a glyph the rows are all 0, and the cell shows its
      // background alone.
      GlyphRows(cell.character, rows);
      for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
          picture.rgb[std::size_t(row * kCellHeight + y) * std::size_t(picture.width) +
                      std::size_t(column * kCellWidth + x)] =
              kTextColourRgb[rows[y] & 0x80 >> x ? cell.foreground : cell.background];
    }
  return picture;
}

}  // namespace ansi_screens
