// The ASCII forms of typographic characters that a pasted text brings along: dashes, curly
// quotes, the ellipsis, spaces of other widths and accented letters, which the scroller
// cannot show but a sysop would have it show as - ' " ... and plain letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace message {

// `text` (UTF-8) with each such character in its ASCII form; none when it has none of them
// or keeps a character that has no such form.
std::optional<std::string> AsciiForm(std::string_view text);

}  // namespace message
