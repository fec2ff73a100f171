/*
 * Chooses an encoder once, at construction, and runs every frame through it, from picture to cells
 * to bytes. The encoder remembers what it sent, so a frame's bytes are right only after those of
 * all the frames before.
 */
#include "terminal/terminal_stream.h"

namespace terminal {

namespace {

std::variant<PaletteEncoder, CellEncoder> EncoderFor(const StreamStyle& style) {
  const BrightForeground bright = BrightForegroundFor(style.charset);
  switch (style.tier) {
    case Tier::kPalette:
      return PaletteEncoder({ColorCount::k16, style.charset, style.repeat, bright});
    case Tier::kCells256:
      return CellEncoder({ColorCount::k256, style.charset, style.repeat, bright});
    case Tier::kCells16:
      // Leads to the return below the switch, which also serves a value outside the enum.
      break;
  }
  return CellEncoder({ColorCount::k16, style.charset, style.repeat, bright});
}

}  // namespace

TerminalStream::TerminalStream(StreamStyle style) : style_(style), encoder_(EncoderFor(style)) {}

std::string TerminalStream::Frame(const pc::Picture& picture) {
  std::string out;
  const CellPicture cells = CellsOf(picture);
  std::visit([&](auto& encoder) { encoder.Encode(cells, out); }, encoder_);
  return out;
}

}  // namespace terminal
