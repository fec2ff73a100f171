// What a board's ad says of the board besides its text: the board's name, the ad's own
// version, the lines about the board that FILE_ID.DIZ carries, and the archive's name; and
// their rules, one set for intro-maker's options and the maker page's fields.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com_image/intro_colors.h"
#include "maker/board_colors.h"
#include "maker/board_details.h"
#include "message/message_rules.h"

namespace maker {

inline constexpr char DefaultAdVersion[] = "1.0";
// The names of the build's own ad's files, which its own board keeps.
inline constexpr char OwnProgramBaseName[] = "INTRO";
// "NAME vX.Y - BBS ad" fits FILE_ID.DIZ's 45 characters with the longest name.
inline constexpr std::size_t MaxAdVersionLength = 4;

struct BoardAd {
  std::string board_name = message::DefaultBoardName;
  std::string version = DefaultAdVersion;     // X.Y
  BoardDetails details;                       // its addresses, sysop, software, nodes...
  std::vector<std::string> about;             // anything else about the board: a line each
  std::string bar_color = DefaultBarColor;    // a colour's name or R,G,B (board_colors.h)
  std::string text_color = DefaultTextColor;  // the same
  // Upper-case 8.3 names ending in .ZIP and .COM; empty: made from the board's name.
  std::string zip_name;
  std::string com_name;
};

// The 8.3 name (without its extension) that the board's files take by default: INTRO for the
// build's own board; else the letters and digits of the board's name, upper-case, without a
// leading "The" or "A", the first 8 of them ("The Rusty Modem": RUSTYMOD), with BBS after a
// DOS device's name ("Con": CONBBS), BBS when there are none.
std::string BaseNameOf(std::string_view board_name);
// The ZIP's, the program's and the web page's names: those given, or BASE.ZIP, BASE.COM and
// base.html of BaseNameOf.
std::string ZipNameOf(const BoardAd& ad);
std::string ComNameOf(const BoardAd& ad);
std::string PageNameOf(const BoardAd& ad);
// The colours of `ad`, which the rules take.
com_image::IntroColors ColorsOf(const BoardAd& ad);

// A field the rules refuse: the option that gives it on the command line ("--board") and the
// rule's one sentence, which the page shows alone.
struct FieldError {
  std::string option;
  std::string message;
};

// The first field of `message` and `ad` that the rules refuse, in the order --message,
// --board, --ad-version, the details (--telnet ... --networks), --about, --bar-color,
// --text-color, --zip, --com; none when all are fine. The details' lines and the lines about the
// board share FILE_ID.DIZ's 9.
std::optional<FieldError> FirstFieldError(std::string_view message, const BoardAd& ad);

}  // namespace maker
