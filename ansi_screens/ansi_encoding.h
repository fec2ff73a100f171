// A screen as the bytes of an ANSI-BBS display file, and as plain text. The bytes stay safe for
// every such terminal: CP437, no 0FFh (telnet's IAC), no line feed at all (each row starts with
// a cursor position), and no cell written in the bottom row's last column, where a terminal
// that wraps at once would scroll.
#pragma once

#include <string>

#include "ansi_screens/cell_screen.h"

namespace ansi_screens {

// Clears the terminal and draws `screen` whole, then parks the cursor at the start of the
// bottom row in the terminal's own colours.
std::string EncodeScreen(const Screen& screen);

// What turns `before` into `after` on a terminal that shows `before` with the colours left
// at `Colours` (as after EncodeScreen or EncodeChanges): the changed cells alone, each run
// placed by a cursor move, and the colours it leaves set.
struct Colours {
  uint8_t foreground = kLightGrey;
  uint8_t background = kBlack;
};
std::string EncodeChanges(const Screen& before, const Screen& after, Colours& colours);

// The screen's words without colours, for boards that strip them: each row trimmed at the
// right and ended by CR LF, the decoration left out (rows of it alone are dropped), and no
// empty rows at the end.
std::string PlainText(const Screen& screen);

}  // namespace ansi_screens
