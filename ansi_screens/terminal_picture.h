// A display file as an ANSI-BBS terminal shows it, 80 x 25: the bytes played into a screen,
// and that screen drawn in 8 x 16 cells (640 x 400, VGA's text mode) with a CP437 font of our
// own: the ROM's 8 x 8 glyphs for codes 0..127, each row shown twice, and the block and line
// characters drawn here. It says what a stricter terminal might show otherwise: a sequence it
// does not know, a line feed without a carriage return, a write that relies on the wrap or
// would scroll, a byte outside the glyphs it has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ansi_screens/cell_screen.h"
#include "pc/picture.h"

namespace ansi_screens {

struct PlayedFile {
  Screen screen;                      // as the bytes leave it
  std::vector<std::string> warnings;  // each with the byte's offset
};

// Plays `file` up to its SAUCE record (or its end): CSI m (0, 1, 5, 30-37, 40-47, 90-97), H,
// f, J (2), C, K and the speed sequence *r; CR, and LF after CR.
PlayedFile PlayFile(std::string_view file);

// The screen in 8 x 16 cells, with the VGA's 16 colours; a blinking background is the bright
// one, as iCE colours have it.
pc::Picture DrawScreen(const Screen& screen);

}  // namespace ansi_screens
