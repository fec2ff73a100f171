/*
 * Puts text and half-block pixels into a screen's cells. Write clips by column alone and SetPixels
 * does not clip, so callers must pass a row, and for pixels a column, on the screen.
 */
#include "ansi_screens/cell_screen.h"

namespace ansi_screens {

void Screen::Write(int row, int column, std::string_view text, uint8_t foreground,
                   uint8_t background) {
  for (char c : text) {
    if (column >= kColumns) return;
    if (column >= 0) at(row, column) = {uint8_t(c), foreground, background};
    ++column;
  }
}

void Screen::SetPixels(int row, int column, uint8_t top, uint8_t bottom, bool decoration) {
  Cell cell;
  if (top == bottom) {
    // A space costs no foreground where the colour is dark.
    cell = IsBright(top) ? Cell{cp437::kFullBlock, top, kBlack} : Cell{' ', kLightGrey, top};
  } else if (!IsBright(bottom)) {
    cell = {cp437::kUpperHalf, top, bottom};
  } else if (!IsBright(top)) {
    cell = {cp437::kLowerHalf, bottom, top};
  } else {
    // Both are bright and differ, so the bottom gives up its bright bit: white 15 over yellow 14
    // gets background 6, brown.
    cell = {cp437::kUpperHalf, top, uint8_t(bottom - 8)};
  }
  cell.decoration = decoration;
  at(row, column) = cell;
}

}  // namespace ansi_screens
