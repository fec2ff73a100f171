// The cells tier: a cell picture as characters and colours, sending only the cells that look
// different from what the terminal shows. Each frame becomes bytes in a buffer, so the same
// encoder writes a live terminal's stream and a finite file of frames alike; it sends no
// palette change (OSC 4), and nothing but cursor moves, SGR colours and the half-block
// glyphs: space, 0xDF (upper half), 0xDC (lower half) and 0xDB (full block) of code page 437,
// or U+2580, U+2584 and U+2588 in UTF-8. None of them is the byte 0xFF (telnet's IAC).
//
// With 16 colours a background is one of the first 8 (SGR 40..47, as every ANSI terminal has
// them), a foreground any of the 16 (SGR 30..37, and for the bright ones either bold with
// them or aixterm's 90..97): a cell whose lower half is bright is drawn as a lower half-block;
// one whose halves are both bright and differ gets the lower one's dark form. With 256,
// SGR 38;5 and 48;5.
//
// Where the terminal repeats a glyph (REP, CSI n b: SyncTERM and xterm do, for one byte
// glyphs), a run of like cells is one glyph and a repeat. The terminal must not wrap
// (CSI ?7l): a character in the last column leaves the cursor there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "terminal/cell_picture.h"
#include "terminal/colors.h"

namespace terminal {

enum class Charset { kCp437, kUtf8 };

// How a bright foreground of the 16 is asked for.
enum class BrightForeground {
  // SGR 1 (bold) with 30..37, as ANSI-BBS terminals (ANSI.SYS, SyncTERM) know it; only SGR 0
  // turns bold off, and the background with it.
  kBold,
  // SGR 90..97, which terminals of xterm's kind know; many of them no longer show bold as bright.
  kAixterm,
};
// A terminal in CP437 is most likely a board caller's ANSI-BBS terminal; one in UTF-8 most
// likely of xterm's kind.
BrightForeground BrightForegroundFor(Charset charset);

class CellEncoder {
 public:
  // Owns the terminal rows first_row..last_row; the others it never writes.
  struct Style {
    ColorCount colors = ColorCount::k16;
    Charset charset = Charset::kCp437;
    bool repeat = false;  // the terminal has REP
    BrightForeground bright = BrightForeground::kBold;
  };
  explicit CellEncoder(Style style, int first_row = 0, int last_row = kRows - 1);

  // Appends to `out` what turns the terminal from the cells it was sent last (at first: from
  // anything, so every cell) into `cells`.
  void Encode(const CellPicture& cells, std::string& out);
  // After something else moved the cursor or set the colours.
  void ForgetCursorAndColors();

 private:
  // A cell as the terminal shows it: the colours of its halves (-1: not known).
  struct Shown {
    int16_t top = -1;
    int16_t bottom = -1;
    bool operator==(const Shown&) const = default;
  };
  // How a cell is drawn: a glyph, and the colours it needs (-1: the glyph shows none of the
  // foreground, or of the background).
  struct Drawn {
    uint8_t glyph;
    int foreground;
    int background;
  };
  // The colours the terminal has set, and whether bold is on (-1: not known).
  struct Set {
    int foreground = -1;
    int background = -1;
    int bold = -1;
  };

  Shown ShownOf(const HalfBlocks& cell);
  bool CanBeBackground(int color) const;
  // Appends the SGR (if any) that sets the colours `cell` needs over those of `set`, and
  // leaves `set` as the terminal has it after.
  void AppendColorChange(const Drawn& cell, Set& set, std::string& out) const;
  // Of the ways to draw `cell`, the one whose colours take the fewest bytes to set now.
  Drawn DrawnOf(const Shown& cell);
  int Nearest(uint32_t rgb);
  void MoveTo(int row, int column, std::string& out);
  void Write(const Shown& cell, std::string& out);
  // Writes the cell at `column` of `cells` and as many like it after it as a repeat gives in
  // fewer bytes; returns how many it wrote.
  int WriteRun(const std::vector<Shown>& cells, int column, std::string& out);

  Style style_;
  int first_row_;
  int last_row_;
  std::array<Shown, kColumns * kRows> shown_{};
  std::unordered_map<uint32_t, int> nearest_;
  uint32_t last_rgb_ = 0;
  int last_nearest_;  // NearestColor(last_rgb_)

  // The cursor (-1: not known) and the colours set.
  int cursor_row_ = -1;
  int cursor_column_ = -1;
  Set set_;
  std::string scratch_;  // DrawnOf's, kept for its capacity
};

}  // namespace terminal
