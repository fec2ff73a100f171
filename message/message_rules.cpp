#include "message/message_rules.h"

#include <cstdint>
#include <optional>

#include "util/hex.h"

namespace message {

namespace {

constexpr char32_t FirstPrintable = 0x20;
constexpr char32_t LastPrintable = 0x7E;

struct Decoded {
  std::optional<char32_t> code_point;  // none: the bytes are not UTF-8
  std::size_t bytes;
};

// The character that starts at `text[at]`, decoded from UTF-8.
Decoded DecodeAt(std::string_view text, std::size_t at) {
  const auto lead = uint8_t(text[at]);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return {std::nullopt, 1};
  char32_t code_point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = uint8_t(text[at + i]);
    if ((next & 0xC0) != 0x80) return {std::nullopt, 1};
    code_point = code_point << 6 | (next & 0x3F);
  }
  const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code_point < shortest[length] || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF))
    return {std::nullopt, 1};
  return {code_point, length};
}

// How a character the scroller cannot show is named in a message.
std::string NameOf(std::string_view text, std::size_t at, const Decoded& decoded) {
  if (!decoded.code_point)
    return "the byte " + util::Hex(uint8_t(text[at]), 2) + "h, which is not UTF-8";
  const char32_t c = *decoded.code_point;
  const std::string code = "U+" + util::Hex(unsigned(c), 4);
  if (c < FirstPrintable || c == 0x7F || (c >= 0x80 && c < 0xA0))
    return code + ", a control character";
  return "\"" + std::string(text.substr(at, decoded.bytes)) + "\" (" + code + ")";
}

std::string TextError(std::string_view what, std::string_view text, std::size_t most) {
  const std::string range = "1 to " + std::to_string(most) + " characters";
  if (text.empty()) return std::string(what) + " is empty: it takes " + range;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Decoded decoded = DecodeAt(text, at);
    ++characters;
    const bool printable = decoded.code_point && *decoded.code_point >= FirstPrintable &&
                           *decoded.code_point <= LastPrintable;
    if (!printable)
      return "character " + std::to_string(characters) + " of " + std::string(what) + ", " +
             NameOf(text, at, decoded) +
             ", is not printable ASCII: it takes letters, digits, spaces and the signs of a US "
             "keyboard";
    at += decoded.bytes;
  }
  if (characters > most)
    return std::string(what) + " is " + std::to_string(characters) + " characters long: it takes " +
           range;
  return "";
}

}  // namespace

std::string MessageError(std::string_view text) {
  return TextError("the message", text, MaxMessageLength);
}

std::string BoardNameError(std::string_view name) {
  return TextError("the board's name", name, MaxBoardNameLength);
}

}  // namespace message
