#include "util/json_string.h"

#include <cstdint>

#include "util/hex.h"
#include "util/utf8.h"

namespace util {

namespace {

struct CodePointRange {
  char32_t first, last;
};

// The characters that do not show as themselves where UTF-8 is shown: controls, those that
// show as nothing, and those that move the text around them.
constexpr CodePointRange kUnseen[] = {
    {0x0080, 0x009F},    // C1 controls
    {0x00AD, 0x00AD},    // soft hyphen
    {0x034F, 0x034F},    // combining grapheme joiner
    {0x061C, 0x061C},    // Arabic letter mark
    {0x115F, 0x1160},    // Hangul fillers
    {0x17B4, 0x17B5},    // Khmer inherent vowels
    {0x180B, 0x180F},    // Mongolian variation selectors and vowel separator
    {0x200B, 0x200F},    // zero-width space, joiners, left-to-right and right-to-left marks
    {0x2028, 0x202E},    // line and paragraph separators, embeddings and overrides
    {0x2060, 0x206F},    // word joiner, invisible operators, isolates
    {0x3164, 0x3164},    // Hangul filler
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFEFF, 0xFEFF},    // zero-width no-break space (byte order mark)
    {0xFFA0, 0xFFA0},    // halfwidth Hangul filler
    {0xFFF0, 0xFFFB},    // unassigned specials and interlinear annotations
    {0x1BCA0, 0x1BCA3},  // shorthand format controls
    {0x1D173, 0x1D17A},  // musical format controls
    {0xE0000, 0xE0FFF},  // tags and variation selectors supplement
};

bool Unseen(char32_t c) {
  for (const CodePointRange& range : kUnseen)
    if (c >= range.first && c <= range.last) return true;
  return false;
}

std::string UnicodeEscape(char32_t unit) {
  return "\\u" + Hex(unsigned(unit), 4, HexLetters::kLower);
}

// As JSON writes a character: past U+FFFF, as its two UTF-16 halves.
std::string CodePointEscape(char32_t c) {
  if (c < 0x10000) return UnicodeEscape(c);
  const char32_t offset = c - 0x10000;
  return UnicodeEscape(0xD800 + (offset >> 10)) + UnicodeEscape(0xDC00 + (offset & 0x3FF));
}

}  // namespace

std::string Escaped(std::string_view text, const Escapes& escapes) {
  std::string out;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    const auto byte = uint8_t(c);
    const bool control = byte < 0x20 || byte == 0x7F;
    const bool markup = c == '<' || c == '>' || c == '&';
    if ((c == '"' || c == '\\') && escapes.quote_and_backslash) {
      out += '\\';
      out += c;
    } else if (control || (byte > 0x7F && escapes.above_ascii) || (markup && escapes.markup)) {
      out += UnicodeEscape(byte);
    } else if (const Utf8Character character = Utf8CharacterAt(text, at);
               character.code_point && Unseen(*character.code_point)) {
      out += CodePointEscape(*character.code_point);
      at += character.bytes - 1;
    } else if (byte > 0x7F && !character.code_point) {
      // A byte that is no UTF-8 would reach a terminal as it is, to be shown as whatever its
      // character set makes of it: written as a byte is where every byte is kept.
      out += UnicodeEscape(byte);
    } else if (byte > 0x7F) {
      out += text.substr(at, character.bytes);  // a character that shows as itself
      at += character.bytes - 1;
    } else {
      out += c;
    }
  }
  return out;
}

std::string JsonString(std::string_view text, const Escapes& escapes) {
  return "\"" + Escaped(text, escapes) + "\"";
}

std::string Quoted(std::string_view text) {
  return "\"" + Escaped(text, kShownEscapes) + "\"";
}

}  // namespace util
