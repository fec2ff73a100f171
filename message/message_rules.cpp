#include "message/message_rules.h"

#include <cstdint>

#include "util/hex.h"
#include "util/json_string.h"
#include "util/utf8.h"

namespace message {

namespace {

constexpr char32_t FirstPrintable = 0x20;
constexpr char32_t LastPrintable = 0x7E;

// How a character the scroller cannot show is named in a message.
std::string NameOf(std::string_view text, std::size_t at, const util::Utf8Character& decoded) {
  if (!decoded.code_point)
    return "the byte " + util::Hex(uint8_t(text[at]), 2) + "h, which is not UTF-8";
  const char32_t c = *decoded.code_point;
  const std::string code = "U+" + util::Hex(unsigned(c), 4);
  if (c < FirstPrintable || c == 0x7F || (c >= 0x80 && c < 0xA0))
    return code + ", a control character";
  return util::Quoted(text.substr(at, decoded.bytes)) + " (" + code + ")";
}

std::string TextError(std::string_view what, std::string_view text, std::size_t most) {
  const std::string range = "1 to " + std::to_string(most) + " characters";
  if (text.empty()) return std::string(what) + " is empty: it takes " + range;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size();) {
    const util::Utf8Character decoded = util::Utf8CharacterAt(text, at);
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

// The rules of a text and, as a line of FILE_ID.DIZ starts flush left and ends at its last
// character, no space at either end.
std::string LineError(std::string_view what, std::string_view text, std::size_t most) {
  if (std::string error = TextError(what, text, most); !error.empty()) return error;
  const char* end = text.front() == ' ' ? "begins" : text.back() == ' ' ? "ends" : nullptr;
  if (end)
    return std::string(what) + " " + end + " with a space: it takes none at its start or end";
  return "";
}

std::string MessageError(std::string_view text) {
  return TextError("the message", text, MaxMessageLength);
}

std::string BoardNameError(std::string_view name) {
  return LineError("the board's name", name, MaxBoardNameLength);
}

std::string AboutLineError(std::size_t number, std::string_view line) {
  return LineError("line " + std::to_string(number) + " about the board", line, MaxAboutLineLength);
}

}  // namespace message
