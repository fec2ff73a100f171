// The intro as one stream of bytes for an 80 x 25 ANSI terminal: the opening (no wrapping, no
// cursor, a clear screen), the frames in the tier chosen, and the closing that gives the
// terminal back as it was (its palette, its attributes, a clear screen with the cursor home,
// wrapping and the cursor).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "pc/picture.h"
#include "terminal/cell_encoder.h"
#include "terminal/palette_encoder.h"

namespace terminal {

enum class Tier { kPalette, kCells16, kCells256 };

struct StreamStyle {
  Tier tier = Tier::kPalette;
  Charset charset = Charset::kCp437;  // and with it, how a bright foreground goes
  bool repeat = false;                // the terminal has REP (CSI n b) for the glyphs of `charset`
};

// CSI ?7l, CSI ?25l, SGR 0, CSI 2J, CSI H.
inline constexpr std::string_view kOpening = "\x1b[?7l\x1b[?25l\x1b[0m\x1b[2J\x1b[H";
// OSC 104, SGR 0, CSI 2J, CSI H, CSI ?7h, CSI ?25h.
inline constexpr std::string_view kClosing = "\x1b]104\x1b\\\x1b[0m\x1b[2J\x1b[H\x1b[?7h\x1b[?25h";

class TerminalStream {
 public:
  explicit TerminalStream(StreamStyle style);

  const StreamStyle& style() const { return style_; }
  // The bytes that show `picture`, after those of the frames before (the first frame paints
  // every cell). The opening must have gone before the first.
  std::string Frame(const pc::Picture& picture);

 private:
  StreamStyle style_;
  std::variant<PaletteEncoder, CellEncoder> encoder_;
};

}  // namespace terminal
