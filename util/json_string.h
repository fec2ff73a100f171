// Text as a JSON string, or shown with the same escapes. The control characters (00h..1Fh and
// 7Fh) are always written as \u0000..\u007f; what else is escaped each caller chooses, for what
// reads the text.
#pragma once

#include <string>
#include <string_view>

namespace util {

struct Escapes {
  // " and \ as \" and \\: off for a text that is shown, not read back.
  bool quote_and_backslash = true;
  // Each byte 80h..FFh as \u0080..\u00ff, so that the JSON keeps bytes that may not be UTF-8
  // (a DOS program's teletype output). Off for a text that shows its UTF-8 as it is: then the
  // characters that would not show as themselves are escaped instead, as \uXXXX (a pair of
  // them past U+FFFF): the C1 controls, the bidirectional controls that turn the text around
  // it (U+202E...), the line and paragraph separators and the characters that show as nothing
  // (U+200B, U+FEFF, U+00AD...); and a byte that is no UTF-8, as \u0080..\u00ff.
  bool above_ascii = true;
  // <, > and & as \u003c, \u003e and \u0026, so that the string can stand in an HTML <script>
  // element: neither "</script" nor "<!--" can appear in it.
  bool markup = false;
};

// The escapes of outside text that a message shows (a value given, a character refused).
inline constexpr Escapes kShownEscapes = {.quote_and_backslash = false, .above_ascii = false};

// `text` with the escapes chosen, unquoted.
std::string Escaped(std::string_view text, const Escapes& escapes = {});
// `text` as a JSON string, in its quotes.
std::string JsonString(std::string_view text, const Escapes& escapes = {});
// Outside text as a message quotes it: in double quotes, with kShownEscapes.
std::string Quoted(std::string_view text);

}  // namespace util
