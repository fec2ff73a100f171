// What the scroller can show: the rules for a message, and for the board's name and the lines
// about the board that FILE_ID.DIZ carries, the same for the maker on the command line,
// intro-run --message and the maker page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "util/project_identity.h"

namespace message {

// The scroller's text holds a length byte, then the characters: at most 255 of them, each
// one of the ROM font's printable ASCII glyphs (20h..7Eh).
inline constexpr std::size_t MaxMessageLength = 255;
// A board's name goes on the first line of FILE_ID.DIZ and into the page's title.
inline constexpr std::size_t MaxBoardNameLength = 30;
inline constexpr char DefaultBoardName[] = INTRO_BOARD_NAME;
static_assert(sizeof(DefaultBoardName) > 1 && sizeof(DefaultBoardName) - 1 <= MaxBoardNameLength,
              "INTRO_BOARD_NAME in CMakeLists.txt is 1 to 30 characters");
// A line about the board (its number, sysop, hours) is a whole line of FILE_ID.DIZ.
inline constexpr std::size_t MaxAboutLineLength = 45;

// An empty string when `text` (UTF-8) can be the message; else one sentence that says what is
// wrong: it is empty, too long, or names its first character that is not printable ASCII and
// that character's position (counted in characters, from 1).
std::string MessageError(std::string_view text);
// The same for a board's name, of 1..30 characters, which also may not begin or end with a
// space (a name of spaces alone begins with one).
std::string BoardNameError(std::string_view name);
// The same for line `number` (from 1) about the board, of 1..45 characters.
std::string AboutLineError(std::size_t number, std::string_view line);
// The same for `what` ("the sysop's name"), a line of FILE_ID.DIZ of 1..`most` characters with
// no space at either end.
std::string LineError(std::string_view what, std::string_view text, std::size_t most);

}  // namespace message
