// The intro's self-contained web page (intro.html) with a sysop's own text: the page takes its
// message from a JSON element of its own and its title from the board's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace maker {

// The element of the page that holds its message, as JSON: null for the intro's own text, or a
// string. The page's script hands the string to the intro before the run.
inline constexpr char MessageElementStart[] =
    "<script id=\"intro-message\" type=\"application/json\">";

// `page` (the build's intro.html) made to scroll `message` and titled `board_name`, both of
// which the rules in message/message_rules.h take; nothing when `page` has no single place for
// them (a page of another kind).
std::optional<std::string> IntroPageFor(std::string_view page, std::string_view message,
                                        std::string_view board_name);

}  // namespace maker
