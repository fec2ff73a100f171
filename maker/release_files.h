// What a sysop uploads, made for a message of one's own: the program (INTRO.COM, or the name
// of the board's own), its FILE_ID.DIZ, the board's logon screen (STEM.ANS, STEM.ASC) and the
// ZIP with them, as the release packs them. intro-maker and the maker page both make them here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "com_image/intro_com.h"
#include "maker/board_ad.h"
#include "maker/board_screens.h"

namespace maker {

struct ReleaseFiles {
  std::vector<uint8_t> intro_com;
  std::string file_id_diz;
  LogonFiles logon;  // the board's logon screen, STEM.ANS and STEM.ASC
  std::vector<uint8_t> intro_zip;
};

// The files for `message` and `ad` (as the rules take them), from `parts`, the ZIP's entries
// dated `seconds` after 1970 (UTC); or a message.
std::variant<ReleaseFiles, std::string> MakeReleaseFiles(const com_image::IntroParts& parts,
                                                         std::string_view message,
                                                         const BoardAd& ad, int64_t seconds);

}  // namespace maker
