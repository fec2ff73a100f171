// What intro-maker makes, all in memory before anything is written, and how it is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "maker/board_ad.h"
#include "util/output_file.h"

namespace intro_maker {

struct MadeFile {
  std::string name;  // in the output folder
  std::vector<uint8_t> bytes;
};

// The logon screen's picture, 640 x 400.
inline constexpr char kLogonPictureName[] = "logon.png";

struct MadeFiles {
  // INTRO.COM, FILE_ID.DIZ, the ZIP, the logon screen (STEM.ANS, STEM.ASC, logon.png), the
  // ANSImation and, with the page, intro.html
  std::vector<MadeFile> files;
  bool has_page = false;  // false: this build has no web page to make intro.html from
};

// The files for `message` and `ad` (as the rules take them), the ZIP's entries dated `seconds`
// after 1970; or a message.
std::variant<MadeFiles, std::string> MakeFiles(std::string_view message, const maker::BoardAd& ad,
                                               int64_t seconds);

// Writes the files into `folder` together, and with them `written_before`, outputs written
// already and not yet committed: all of them, or, when one cannot be written, none (the files
// they would replace stay as they were), returning the message. `announcement` goes to
// standard output once all are written, before they take their names: when it cannot, none
// does either.
std::string WriteAll(const std::string& folder, const MadeFiles& made,
                     std::span<util::OutputFile* const> written_before,
                     std::string_view announcement);

}  // namespace intro_maker
