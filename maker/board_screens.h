// The board's ANSI logon screen, as intro-maker and the maker page write it beside INTRO.COM:
// STEM.ANS (colours, with its SAUCE record) and STEM.ASC (its words alone), STEM the ZIP's own
// stem (RUSTYMOD for RUSTYMOD.ZIP), in the board's colours.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ansi_screens/logon_screen.h"
#include "ansi_screens/sauce.h"
#include "maker/board_ad.h"

namespace maker {

// A logon screen's bytes at most, SAUCE included: a full-screen menu takes 4 to 5 KB.
inline constexpr std::size_t MaxLogonScreenBytes = 8 * 1024;

struct LogonFiles {
  std::string ans_name, asc_name;  // RUSTYMOD.ANS, RUSTYMOD.ASC
  std::string ans, asc;
  ansi_screens::Screen screen;  // as STEM.ANS draws it on a terminal
};

// What the screen shows of the board of `ad` (as the rules take it) and its text `message`.
ansi_screens::BoardCard CardOf(std::string_view message, const BoardAd& ad);

// The 8.3 stem the board's display files share.
std::string ScreenStem(const BoardAd& ad);

// The logon screen's SAUCE: the board's name as the title, the sysop as the author, the date
// `seconds` after 1970 (UTC).
ansi_screens::SauceRecord LogonSauce(const BoardAd& ad, int64_t seconds);

// The files, the SAUCE dated `seconds` after 1970.
LogonFiles MakeLogonFiles(std::string_view message, const BoardAd& ad, int64_t seconds);

}  // namespace maker
