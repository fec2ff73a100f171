// The palette tier: each half-row of the bars has a palette entry of the terminal's own
// (entries 16..51, set by OSC 4), its cells are painted once with those entries, and each
// frame sends only the entries whose colour changed, as the VGA moves the bars by DAC writes
// alone. The rows below the bars (the scroll band) go as the cells tier sends them, in the
// 16 colours, which no entry of the bars changes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "terminal/cell_encoder.h"
#include "terminal/cell_picture.h"

namespace terminal {

inline constexpr int kFirstBarEntry = 16;
inline constexpr int kBarEntries = 2 * kBarRows;

class PaletteEncoder {
 public:
  // The rows below the bars in 16 colours; `style.colors` is not used.
  explicit PaletteEncoder(CellEncoder::Style style);

  // As CellEncoder::Encode; the bars' colours are those of column 0.
  void Encode(const CellPicture& cells, std::string& out);

 private:
  void PaintBarCells(std::string& out);

  CellEncoder::Style style_;
  CellEncoder below_bars_;
  bool painted_ = false;
  std::array<std::optional<uint32_t>, kBarEntries> sent_{};
};

// OSC 4 for the entries and colours given, in one sequence: "ESC]4;16;rgb:ff/ff/00ESC\".
std::string PaletteChange(const std::vector<std::pair<int, uint32_t>>& entries);

}  // namespace terminal
