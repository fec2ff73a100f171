// FILE_ID.DIZ, the description a board shows for a file: the one place its text is written, for
// the release and intro-maker alike.
#pragma once

#include <cstddef>
#include <string>

#include "maker/board_ad.h"

namespace maker {

// What boards show of a FILE_ID.DIZ: at most 10 lines of at most 45 characters.
inline constexpr std::size_t MaxFileIdDizLines = 10;
inline constexpr std::size_t MaxFileIdDizLineLength = 45;
// The lines of the details and about the board come after the first line.
inline constexpr std::size_t MaxAboutLines = MaxFileIdDizLines - 1;

// FILE_ID.DIZ for an INTRO.COM of `com_size` bytes that advertises the board of `ad` (as the
// rules take it): "NAME vX.Y - BBS ad", the details' lines, the lines about the board, then as many
// of the lines on what the file is and needs as the room left holds, a sentence whole or not at
// all; every line flush left, ended by CR LF.
std::string FileIdDiz(const BoardAd& ad, std::size_t com_size);

}  // namespace maker
