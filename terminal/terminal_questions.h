// What the door asks a caller's terminal, and the tier its answers choose.
//
// The questions go after the opening, on the cleared screen: CTerm's attributes (CSI < 0 c),
// whether the terminal repeats the upper half-block (the glyph, REP for two more, then the
// cursor's position: column 4 when it did), and last the device attributes (CSI c), which
// every VT-like terminal answers, after the others, so that its answer tells that all the
// answers there will be have come.
#pragma once

#include <string>

#include "terminal/terminal_input.h"
#include "terminal/terminal_stream.h"

namespace terminal {

enum class PaletteWish { kOn, kOff, kAuto };

std::string Questions(Charset charset);
// The last answer has come.
inline bool AllAnswered(const TerminalAnswers& answers) {
  return answers.device_attributes;
}

// palette: as wished, and for kAuto where CTerm says it sets palette entries by OSC 4 (flag
// 3); the cells in 256 colours where CTerm says it has them (flag 6), else 16; REP where the
// terminal repeated the glyph.
StreamStyle StyleFor(const TerminalAnswers& answers, PaletteWish palette, Charset charset);

}  // namespace terminal
