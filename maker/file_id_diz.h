// FILE_ID.DIZ, the description a board shows for a file: the one place its text is written, for
// the release and intro-maker alike.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace maker {

// FILE_ID.DIZ for an INTRO.COM of `com_size` bytes that advertises `board_name`: "NAME vX.Y -
// BBS ad", then what the file is and needs, in lines of at most 45 characters ended by CR LF.
std::string FileIdDiz(std::string_view board_name, std::size_t com_size);

}  // namespace maker
