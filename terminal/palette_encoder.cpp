/*
 * Paints the bars' cells once and from then on recolours them by changing palette entries, while a
 * cell encoder limited to the rows below does the rest. Encode compares each half-row's colour
 * with the one sent last, emits the differences, paints on the first call and then hands the same
 * cells to that encoder. Both remember what was sent, so the bytes of every call must reach the
 * terminal, in order.
 */
#include "terminal/palette_encoder.h"

#include <initializer_list>
#include <vector>

#include "util/hex.h"

namespace terminal {

PaletteEncoder::PaletteEncoder(CellEncoder::Style style)
    : style_(style),
      below_bars_({ColorCount::k16, style.charset, style.repeat, style.bright}, kBarRows,
                  kRows - 1) {}

void PaletteEncoder::PaintBarCells(std::string& out) {
  const std::string upper_half = style_.charset == Charset::kCp437 ? "\xDF" : "\xE2\x96\x80";
  for (int row = 0; row < kBarRows; ++row) {
    out += "\x1b[" + std::to_string(row + 1) + "H\x1b[38;5;" +
           std::to_string(kFirstBarEntry + 2 * row) + ";48;5;" +
           std::to_string(kFirstBarEntry + 2 * row + 1) + "m";
    // The glyph itself fills the first column, so the repeat asks for 79 more.
    if (style_.repeat) {
      out += upper_half + "\x1b[" + std::to_string(kColumns - 1) + "b";
      continue;
    }
    for (int column = 0; column < kColumns; ++column) out += upper_half;
  }
  // The painting moved the cursor and set colours without the other encoder's knowledge; relying
  // on its old state, it could leave out a move or a colour change that is needed.
  below_bars_.ForgetCursorAndColors();
}

void PaletteEncoder::Encode(const CellPicture& cells, std::string& out) {
  std::vector<std::pair<int, uint32_t>> changed;
  for (int entry = 0; entry < kBarEntries; ++entry) {
    const HalfBlocks& cell = CellAt(cells, entry / 2, 0);
    const uint32_t color = entry % 2 == 0 ? cell.top : cell.bottom;
    // An entry not sent yet is an empty optional, which equals no colour, so the first frame sends
    // all 36 entries, black ones included.
    if (sent_[size_t(entry)] == color) continue;
    sent_[size_t(entry)] = color;
    changed.emplace_back(kFirstBarEntry + entry, color);
  }
  // The entries first, so that the cells never show the terminal's own colours of them.
  if (!changed.empty()) out += PaletteChange(changed);
  if (!painted_) {
    PaintBarCells(out);
    painted_ = true;
  }
  below_bars_.Encode(cells, out);
}

std::string PaletteChange(const std::vector<std::pair<int, uint32_t>>& entries) {
  std::string out = "\x1b]4";
  for (const auto& [entry, color] : entries) {
    out += ";" + std::to_string(entry) + ";rgb:";
    for (int shift : {16, 8, 0}) {
      out += util::Hex(color >> shift & 0xFF, 2, util::HexLetters::kLower);
      if (shift) out += '/';
    }
  }
  return out + "\x1b\\";
}

}  // namespace terminal
