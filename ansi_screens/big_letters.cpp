/*
 * Draws words from the ROM font as half-block pixels. Measuring and drawing take each letter's
 * width from the same scan of its lit columns, so text centred by its measured width lands where
 * it is drawn.
 */
#include "ansi_screens/big_letters.h"

#include "pc/font_rom.h"

namespace ansi_screens {

namespace {

constexpr int kSpaceWidth = 3;

struct Span {
  int first = 0, width = 0;  // lit columns of a glyph, 0 = the leftmost
};

Span LitColumns(uint8_t code) {
  uint8_t lit = 0;
  for (int row = 0; row < 8; ++row) lit |= pc::kFontRom[size_t(code & 0x7F) * 8 + row];
  // A glyph with nothing lit has no edges to find, and the two loops below need at least one set
  // bit to end.
  if (lit == 0) return {0, kSpaceWidth};
  int first = 0, last = 7;
  while (!(lit & 0x80 >> first)) ++first;
  while (!(lit & 0x80 >> last)) --last;
  return {first, last - first + 1};
}

bool Lit(uint8_t code, int row, int column) {
  return pc::kFontRom[size_t(code & 0x7F) * 8 + row] & 0x80 >> column;
}

}  // namespace

int BigTextWidth(std::string_view text) {
  int width = 0;
  for (char c : text) width += LitColumns(uint8_t(c)).width + 1;
  // Each letter was counted with a gap, and the last gap comes off: widths 7 and 3 give 8 + 4 - 1
  // = 11.
  return text.empty() ? 0 : width - 1;
}

void DrawBigText(Screen& screen, int row, int column, std::string_view text,
                 const std::array<uint8_t, kBigLetterRows>& row_colours) {
  for (char c : text) {
    const uint8_t code = uint8_t(c);
    const Span span = LitColumns(code);
    for (int x = 0; x < span.width; ++x) {
      const int at = column + x;
      if (at < 0 || at >= kColumns) continue;
      for (int y = 0; y < kBigLetterRows; ++y) {
        const uint8_t colour = row_colours[y];
        const bool top = Lit(code, 2 * y, span.first + x);
        const bool bottom = Lit(code, 2 * y + 1, span.first + x);
        // A cell with both pixels unlit is not written, so what was there stays.
        if (top || bottom)
          screen.SetPixels(row + y, at, top ? colour : uint8_t(kBlack),
                           bottom ? colour : uint8_t(kBlack), false);
      }
    }
    column += span.width + 1;
  }
}

}  // namespace ansi_screens
