// Reads the font's text form: for each code 0..127 in order, a line "code N" (a name may
// follow), then eight rows of eight '#' (lit) or '.' (unlit) characters. Blank lines and
// lines starting with ';' are skipped.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

namespace pc::font {

using Glyphs = std::array<uint8_t, 1024>;

// The glyph bytes, or a message naming the line that is wrong.
std::variant<Glyphs, std::string> ParseFontText(const std::string& text);

}  // namespace pc::font
