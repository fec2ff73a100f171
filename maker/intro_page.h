// The intro's self-contained web page (intro.html) with a sysop's own text: the page takes its
// message from a JSON element of its own, its colours and the addresses its end screen links
// to from another, and its title and the description of link previews (Open Graph's too) from
// the board's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "com_image/intro_com.h"
#include "maker/board_ad.h"

namespace maker {

// The element of the page that holds its message, as JSON: null for the intro's own text, or a
// string. The page's script hands the string to the intro before the run.
inline constexpr char MessageElementStart[] =
    "<script id=\"intro-message\" type=\"application/json\">";

// The element of the page that holds its board's colours and addresses, as JSON: null for the
// intro's own colours and no address, or {"barColor": [R, G, B], "textColor": [R, G, B],
// "telnet": ..., "telnetLink": "telnet://...", "web": ..., "webLink": "https://..."}, each
// address only when given.
inline constexpr char BoardElementStart[] = "<script id=\"intro-board\" type=\"application/json\">";

// The board's element's JSON for `ad`, which the rules take.
std::string BoardJson(const BoardAd& ad);
// The link a web address goes to: itself with its http:// or https://, else after https://.
std::string WebLinkOf(std::string_view address);

// `page` with its head naming the board `board_name`, written as HTML text: its title, and the
// descriptions and title of link previews (Open Graph's too), whatever they named before;
// nothing when `page` has no single place for one of them. The web build names its own pages
// with it too (apps/web/name_page.cpp).
std::optional<std::string> NamedPage(std::string page, std::string_view board_name);

// `page` (the build's intro.html) made to scroll `message` for the board of `ad`, which the
// rules take; nothing when `page` has no single place for them (a page of another kind). The
// intro's own text (that of `parts`) is written as null, as the build's page holds it: the
// intro's own text, name and colours give the build's page, byte for byte.
std::optional<std::string> IntroPageFor(std::string_view page, const com_image::IntroParts& parts,
                                        std::string_view message, const BoardAd& ad);

}  // namespace maker
