// The intro's self-contained web page (intro.html) with a sysop's own text: the page takes its
// message from a JSON element of its own, and its title and the description of link previews
// (Open Graph's too) from the board's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "com_image/intro_com.h"

namespace maker {

// The element of the page that holds its message, as JSON: null for the intro's own text, or a
// string. The page's script hands the string to the intro before the run.
inline constexpr char MessageElementStart[] =
    "<script id=\"intro-message\" type=\"application/json\">";

// `page` (the build's intro.html) made to scroll `message` and named for `board_name`, both of
// which the rules in message/message_rules.h take; nothing when `page` has no single place for
// them (a page of another kind). The intro's own text (that of `parts`) is written as null, as
// the build's page holds it: the intro's own text and name give the build's page, byte for byte.
std::optional<std::string> IntroPageFor(std::string_view page, const com_image::IntroParts& parts,
                                        std::string_view message, std::string_view board_name);

}  // namespace maker
