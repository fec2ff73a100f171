/*
 * Builds the questions for a terminal and turns its answers into a stream style. A missing answer
 * counts as a no, so a silent terminal gets 16 colours without repeats, unless the palette is
 * wished on.
 */
#include "terminal/terminal_questions.h"

namespace terminal {

namespace {

// From column 1 the glyph and two repeats fill columns 1 to 3 and leave the cursor in 4; a
// terminal that ignores the repeat stays in 2.
constexpr int kColumnAfterRepeat = 4;
constexpr int kPaletteFlag = 3;
constexpr int kExtendedPaletteFlag = 6;

}  // namespace

std::string Questions(Charset charset) {
  const std::string upper_half = charset == Charset::kCp437 ? "\xDF" : "\xE2\x96\x80";
  return "\x1b[<0c\x1b[H" + upper_half + "\x1b[2b\x1b[6n\x1b[c";
}

StreamStyle StyleFor(const TerminalAnswers& answers, PaletteWish palette, Charset charset) {
  const bool palette_tier =
      palette == PaletteWish::kOn ||
      (palette == PaletteWish::kAuto && answers.cterm_flags.count(kPaletteFlag));
  const Tier tier = palette_tier                                      ? Tier::kPalette
                    : answers.cterm_flags.count(kExtendedPaletteFlag) ? Tier::kCells256
                                                                      : Tier::kCells16;
  return {tier, charset, answers.cursor_column == kColumnAfterRepeat};
}

}  // namespace terminal
