// What a board's ad says of the board besides its text: the board's name, the ad's own
// version, the lines about the board that FILE_ID.DIZ carries, and the archive's name; and
// their rules, one set for intro-maker's options and the maker page's fields.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maker/board_details.h"
#include "message/message_rules.h"

namespace maker {

inline constexpr char DefaultAdVersion[] = "1.0";
inline constexpr char DefaultZipName[] = "INTRO.ZIP";
// "NAME vX.Y - BBS ad" fits FILE_ID.DIZ's 45 characters with the longest name.
inline constexpr std::size_t MaxAdVersionLength = 4;

struct BoardAd {
  std::string board_name = message::DefaultBoardName;
  std::string version = DefaultAdVersion;  // X.Y
  BoardDetails details;                    // its addresses, sysop, software, nodes...
  std::vector<std::string> about;          // anything else about the board: a line each
  std::string zip_name = DefaultZipName;   // an upper-case 8.3 name ending in .ZIP
};

// A field the rules refuse: the option that gives it on the command line ("--board") and the
// rule's one sentence, which the page shows alone.
struct FieldError {
  std::string option;
  std::string message;
};

// The first field of `message` and `ad` that the rules refuse, in the order --message,
// --board, --ad-version, the details (--telnet ... --networks), --about, --zip; none when all
// are fine. The details' lines and the lines about the board share FILE_ID.DIZ's 9.
std::optional<FieldError> FirstFieldError(std::string_view message, const BoardAd& ad);

}  // namespace maker
