// Numbers in hex and strings escaped as each reader of them takes them: intro-run's JSON keeps
// every byte, intro.html's message element cannot be ended by an HTML parser, the page shows
// an address's value as it was given but for the characters that would not show.
#include <gtest/gtest.h>

#include <string>

#include "util/hex.h"
#include "util/json_string.h"

namespace {

TEST(TextFormatsTest, HexHasAtLeastItsDigitsAndNeverCutsANumber) {
  EXPECT_EQ(util::Hex(0x3DA, 4), "03DA");
  EXPECT_EQ(util::Hex(0, 2), "00");
  EXPECT_EQ(util::Hex(0x10FFFF, 4), "10FFFF");
  EXPECT_EQ(util::Hex(0xFFFFFFFF, 0), "FFFFFFFF");
  EXPECT_EQ(util::Hex(0xAB, 4, util::HexLetters::kLower), "00ab");
}

TEST(TextFormatsTest, EachReaderGetsTheEscapesItChose) {
  // Every kind of character that some reader escapes: quote, backslash, markup, a control
  // character, DEL, and the two bytes of a UTF-8 "é".
  const std::string text = std::string("a\"\\<>&\0\n\x7f", 9) + "\xc3\xa9";
  const util::Escapes kPage = {.quote_and_backslash = false, .above_ascii = false};
  EXPECT_EQ(util::JsonString(text), R"("a\"\\<>&\u0000\u000a\u007f\u00c3\u00a9")");
  EXPECT_EQ(util::JsonString(text, {.above_ascii = false, .markup = true}),
            "\"a\\\"\\\\\\u003c\\u003e\\u0026\\u0000\\u000a\\u007f\xc3\xa9\"");
  EXPECT_EQ(util::Escaped(text, kPage), "a\"\\<>&\\u0000\\u000a\\u007f\xc3\xa9");
  // Printable ASCII but for those is written as it is, by each.
  const std::string plain = "Any Board ~ 0123 {}[] ='";
  EXPECT_EQ(util::JsonString(plain), "\"" + plain + "\"");
  EXPECT_EQ(util::Escaped(plain, kPage), plain);
}

}  // namespace
