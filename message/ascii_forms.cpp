#include "message/ascii_forms.h"

#include "util/utf8.h"

namespace message {

namespace {

// Latin-1's letters from U+00C0, each by its ASCII form ("" for the two signs among them).
constexpr const char* kLatin1Letters[] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",  // C0
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",  // E0
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

const char* FormOf(char32_t c) {
  if (c >= 0xC0 && c <= 0xFF) return *kLatin1Letters[c - 0xC0] ? kLatin1Letters[c - 0xC0] : nullptr;
  switch (c) {
    case 0x00A0:
    case 0x2002:
    case 0x2003:
    case 0x2009:
    case 0x202F:  // spaces
      return " ";
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212:  // dashes
      return "-";
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032:
    case 0x00B4:  // single quotes
      return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033:
    case 0x00AB:
    case 0x00BB:
      return "\"";
    case 0x2026:
      return "...";
    case 0x2022:
    case 0x00B7:
      return "*";
    case 0x0152:
      return "OE";
    case 0x0153:
      return "oe";
    case 0x0160:
      return "S";
    case 0x0161:
      return "s";
    case 0x017D:
      return "Z";
    case 0x017E:
      return "z";
    case 0x0178:
      return "Y";
    default:
      return nullptr;
  }
}

}  // namespace

std::optional<std::string> AsciiForm(std::string_view text) {
  std::string ascii;
  bool changed = false;
  for (std::size_t at = 0; at < text.size();) {
    const util::Utf8Character decoded = util::Utf8CharacterAt(text, at);
    if (decoded.code_point && *decoded.code_point >= 0x20 && *decoded.code_point <= 0x7E) {
      ascii += text[at];
    } else {
      const char* form = decoded.code_point ? FormOf(*decoded.code_point) : nullptr;
      if (!form) return std::nullopt;
      ascii += form;
      changed = true;
    }
    at += decoded.bytes;
  }
  if (!changed) return std::nullopt;
  return ascii;
}

}  // namespace message
