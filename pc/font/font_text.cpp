#include "pc/font/font_text.h"

#include <sstream>

namespace pc::font {

std::variant<Glyphs, std::string> ParseFontText(const std::string& text) {
  Glyphs glyphs{};
  std::istringstream in(text);
  std::string line;
  int line_number = 0;
  int code = 0;
  int row = 8;  // rows still to come for the current code; 8 means a header is due
  auto error = [&](const std::string& what) {
    return "line " + std::to_string(line_number) + ": " + what;
  };
  while (std::getline(in, line)) {
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (row == 8) {
      if (line.empty() || line[0] == ';') continue;
      const std::string expected = "code " + std::to_string(code);
      if (code == 128) return error("text after the glyph of code 127");
      if (line.compare(0, expected.size(), expected) != 0 ||
          (line.size() > expected.size() && line[expected.size()] != ' '))
        return error("expected \"" + expected + "\"");
      row = 0;
      continue;
    }
    if (line.size() != 8)
      return error("a glyph row has eight characters, this one " + std::to_string(line.size()));
    uint8_t bits = 0;
    for (int column = 0; column < 8; ++column) {
      const char c = line[size_t(column)];
      if (c != '#' && c != '.') return error("a glyph row holds only '#' and '.'");
      if (c == '#') bits |= uint8_t(0x80 >> column);
    }
    glyphs[size_t(code * 8 + row)] = bits;
    if (++row == 8) ++code;
  }
  if (row != 8)
    return error("the glyph of code " + std::to_string(code) + " has fewer than eight rows");
  if (code != 128)
    return error("the font ends after " + std::to_string(code) + " glyphs; it needs 128");
  return glyphs;
}

}  // namespace pc::font
