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

// Where UTF-8 is shown as it is (a message on the page, on standard error), what would not show
// as itself is escaped: it could turn the text around it, hide or break it. The rest shows.
TEST(TextFormatsTest, ShownTextEscapesWhatWouldNotShowAsItself) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"\u202e12345abc", "\\u202e12345abc"},                             // right-to-left override
      {"a\u202a\u202b\u202c\u202db", "a\\u202a\\u202b\\u202c\\u202db"},  // embeddings, pop
      {"\u2066\u2067\u2068\u2069", "\\u2066\\u2067\\u2068\\u2069"},      // isolates
      {"\u200e\u200f\u061c", "\\u200e\\u200f\\u061c"},                   // direction marks
      {"a\u2028b\u2029c", "a\\u2028b\\u2029c"},                          // line, paragraph
      {"\u200b\u200c\u200d\ufeff\u00ad", "\\u200b\\u200c\\u200d\\ufeff\\u00ad"},  // unseen
      {"\u0085\u009f", "\\u0085\\u009f"},                                         // C1 controls
      {"\U000E0041", "\\udb40\\udc41"},  // a tag, past U+FFFF: as JSON writes it
      // Characters that show, as they are.
      {"caf\u00e9 \u20ac \u05d0 \U0001F600", "caf\u00e9 \u20ac \u05d0 \U0001F600"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(util::Escaped(c.text, util::kShownEscapes), c.shown) << c.text;
    EXPECT_EQ(util::Quoted(c.text), "\"" + std::string(c.shown) + "\"") << c.text;
  }
  // JSON that keeps every byte writes each byte of them, as before.
  EXPECT_EQ(util::JsonString("\u202e"), R"("\u00e2\u0080\u00ae")");
  // Bytes that are no UTF-8 (a name in Latin-1, a sequence cut short) are written as bytes, as
  // JSON that keeps every byte writes them: raw, a terminal would show whatever its character set
  // makes of them.
  const std::string not_utf8 =
      "a\xe2\x80"
      "b\xff\xe5.ZIP\xc3\xa9";
  EXPECT_EQ(util::Escaped(not_utf8, util::kShownEscapes),
            "a\\u00e2\\u0080b\\u00ff\\u00e5.ZIP\xc3\xa9");
}

}  // namespace
