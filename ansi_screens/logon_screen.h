// The board's logon screen: a still of the intro's bars in the board's colours across the top,
// the board's name large (plainly when it does not fit), its details on the left and the ad's
// text in a box on the right, a rule of the bars at the foot, and the bottom row left free for
// the board's own prompt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ansi_screens/cell_screen.h"
#include "com_image/intro_colors.h"

namespace ansi_screens {

// A bar's colours, top to bottom: 15 entries of red, green, blue, six bits each, as the DAC
// takes them.
using com_image::BarRamp;

// What the screen shows of a board.
struct BoardCard {
  std::string name;
  // A label ("Telnet", "Sysop") and its value, in the order shown; a label may be empty.
  std::vector<std::pair<std::string, std::string>> details;
  std::string text;           // the ad's words, printable ASCII, wrapped to the box
  std::vector<BarRamp> bars;  // the four bars' colours; fewer are repeated, none: the intro's
  uint8_t text_colour = kLightGrey;  // the ad's words
};

// The name's part of the screen, as it came out.
enum class NameStyle { kBigOneLine, kBigTwoLines, kPlain };

struct LogonScreen {
  Screen screen;
  NameStyle name_style = NameStyle::kPlain;
};

LogonScreen LayOutLogonScreen(const BoardCard& card);

// Lines of at most `width` characters, broken at spaces, a word longer than that cut.
std::vector<std::string> WrapWords(const std::string& text, std::size_t width);

}  // namespace ansi_screens
