// The rules for the scroller's message and the board's name, and the one message each
// refusal gives.
#include "message/message_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MessageRulesTest, TakesOneTo255PrintableAsciiCharacters) {
  const std::string cases[] = {"x", " ", "~", std::string(255, 'A'),
                               " !\"#$%&'()*+,-./0123456789:;<=>?@AZ[\\]^_`az{|}~"};
  for (const std::string& text : cases) EXPECT_EQ(message::MessageError(text), "") << text;
}

TEST(MessageRulesTest, RefusesWithOneMessageThatNamesTheFirstBadCharacterAndWhere) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string ascii_only =
      ", is not printable ASCII: it takes letters, digits, spaces and the signs of a US keyboard";
  const Case cases[] = {
      {"", "the message is empty: it takes 1 to 255 characters"},
      {std::string(256, 'A'), "the message is 256 characters long: it takes 1 to 255 characters"},
      {"ab\tc\x01", "character 3 of the message, U+0009, a control character" + ascii_only},
      {"a\x7f", "character 2 of the message, U+007F, a control character" + ascii_only},
      // Positions count characters, not bytes: "é" is two bytes of UTF-8.
      {"caf\xc3\xa9 \xe2\x82\xac",
       "character 4 of the message, \"\xc3\xa9\" (U+00E9)" + ascii_only},
      {"\xe2\x82\xac", "character 1 of the message, \"\xe2\x82\xac\" (U+20AC)" + ascii_only},
      // A character that would not show as itself is quoted escaped: it cannot turn the
      // message around or hide in it.
      {"ab\u202ecd", "character 3 of the message, \"\\u202e\" (U+202E)" + ascii_only},
      {"a\u2028", "character 2 of the message, \"\\u2028\" (U+2028)" + ascii_only},
      {"\ufeffx", "character 1 of the message, \"\\ufeff\" (U+FEFF)" + ascii_only},
      {"ok\xe9t\xe9", "character 3 of the message, the byte E9h, which is not UTF-8" + ascii_only},
      {"\xc0\xaf", "character 1 of the message, the byte C0h, which is not UTF-8" + ascii_only},
      {std::string("a\0b", 3),
       "character 2 of the message, U+0000, a control character" + ascii_only},
      // A bad character is named even in a text that is also too long.
      {std::string(300, 'A').append(1, '\n'), "character 301 of the message, U+000A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string error = message::MessageError(c.text);
    EXPECT_TRUE(error.starts_with(c.message)) << error;
  }
}

TEST(MessageRulesTest, ABoardsNameTakesOneTo30OfTheSameCharacters) {
  EXPECT_EQ(message::BoardNameError(message::DefaultBoardName), "");
  EXPECT_EQ(message::BoardNameError(std::string(30, 'N')), "");
  EXPECT_EQ(message::BoardNameError(""), "the board's name is empty: it takes 1 to 30 characters");
  EXPECT_EQ(message::BoardNameError(std::string(31, 'N')),
            "the board's name is 31 characters long: it takes 1 to 30 characters");
  EXPECT_TRUE(message::BoardNameError("Bad\rName")
                  .starts_with("character 4 of the board's name, U+000D, a control character"));
}

}  // namespace
