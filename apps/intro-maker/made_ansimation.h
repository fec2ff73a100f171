// The board's ANSImation, STEMA.ANS: the native intro scrolling a sysop's own text, its first
// seconds as the terminal front end's cells, ending on the board's logon screen.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "maker/board_ad.h"

namespace intro_maker {

// The intro's seconds the ANSImation plays, as far as its 64 KB hold them.
inline constexpr int kAnsimationSeconds = 8;

// Its name (the board's stem cut to seven characters, then A) and bytes, the SAUCE dated
// `seconds` after 1970; or a message.
struct Ansimation {
  std::string name;
  std::string bytes;
};
std::variant<Ansimation, std::string> MakeAnsimation(std::string_view message,
                                                     const maker::BoardAd& ad, int64_t seconds);

}  // namespace intro_maker
