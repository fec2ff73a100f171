#include "util/json_string.h"

#include <cstdint>

#include "util/hex.h"

namespace util {

std::string Escaped(std::string_view text, const Escapes& escapes) {
  std::string out;
  for (const char c : text) {
    const auto byte = uint8_t(c);
    const bool control = byte < 0x20 || byte == 0x7F;
    const bool markup = c == '<' || c == '>' || c == '&';
    if ((c == '"' || c == '\\') && escapes.quote_and_backslash) {
      out += '\\';
      out += c;
    } else if (control || (byte > 0x7F && escapes.above_ascii) || (markup && escapes.markup)) {
      out += "\\u" + Hex(byte, 4, HexLetters::kLower);
    } else {
      out += c;
    }
  }
  return out;
}

std::string JsonString(std::string_view text, const Escapes& escapes) {
  return "\"" + Escaped(text, escapes) + "\"";
}

}  // namespace util
