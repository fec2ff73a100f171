// FILE_ID.DIZ, the description a board shows for a file, as the release writes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace maker {

// FILE_ID.DIZ for an INTRO.COM of `com_size` bytes that advertises `board_name`, from the
// release's template (release/FILE_ID.DIZ.in): its placeholders filled in as the release fills
// them, every line ended with CR LF.
std::string FileIdDiz(std::string_view board_name, std::size_t com_size);

}  // namespace maker
