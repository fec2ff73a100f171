// What a caller's terminal sends, told apart: keys end the door, a terminal's answers and
// telnet's commands never do, however the bytes are split between reads.
#include "terminal/terminal_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using terminal::Clock;
using terminal::TerminalInput;

struct Case {
  const char* what;
  std::vector<std::string> reads;  // one after the other, a millisecond apart
  bool key;
};

TEST(TerminalInput, KeysAndAnswersToldApart) {
  const Case cases[] = {
      {"a letter", {"a"}, true},
      {"Enter", {"\r"}, true},
      {"a cursor key", {"\x1b[A"}, true},
      {"a function key", {"\x1b[15~"}, true},
      {"Alt and a letter", {"\x1bx"}, true},
      {"a VT terminal's attributes", {"\x1b[?62;22c"}, false},
      {"CTerm's two answers and a cursor position",
       {"\x1b[<0;3;6c\x1b[1;4R\x1b[=67;84;101;114;109;1;3c"},
       false},
      {"an answer split between reads", {"\x1b", "[?1;", "2c"}, false},
      {"a key after an answer", {"\x1b[?1;2c", "q"}, true},
      {"telnet's negotiation",
       {"\xff\xfb\x01\xff\xfd\x03\xff\xfa\x1f\x00\x50\x00\x19\xff\xf0"},
       false},
      {"an escaped 0xFF", {"\xff\xff"}, true},
      {"an Esc still waiting", {"\x1b"}, false},
  };
  // Each case gets a fresh TerminalInput, so a sequence left unfinished by one cannot change the
  // next. The clock is only read once a case; the steps between reads are added by hand, without
  // sleeping.
  for (const Case& c : cases) {
    TerminalInput input;
    auto now = Clock::now();
    bool key = false;
    for (const std::string& bytes : c.reads) {
      // Take stands before the ||, so later reads are still passed in after a key was found.
      key = input.Take(bytes, now) || key;
      now += std::chrono::milliseconds(1);
    }
    EXPECT_EQ(key, c.key) << c.what;
  }
}

TEST(TerminalInput, ALoneEscIsAKeyOnceNothingFollowsIt) {
  TerminalInput input;
  const auto now = Clock::now();
  EXPECT_FALSE(input.Take("\x1b", now));
  // Take alone does not report a lone Esc as a key; the caller has to ask again later. Half the
  // wait is too early, and exactly the full wait is enough.
  EXPECT_FALSE(input.EscapeIsKey(now + terminal::kEscapeWait / 2));
  EXPECT_TRUE(input.EscapeIsKey(now + terminal::kEscapeWait));
}

TEST(TerminalInput, TheAnswersSayWhatTheTerminalHas) {
  TerminalInput input;
  // Three answers arrive in one read. The leading 0 of the first is not among the flags expected
  // below, and the cursor's column is the second number of 1;4R.
  input.Take("\x1b[<0;1;3;6c\x1b[1;4R\x1b[=67;84;101;114;109;1;324c", Clock::now());
  const terminal::TerminalAnswers& answers = input.answers();
  EXPECT_TRUE(answers.device_attributes);
  EXPECT_TRUE(answers.cterm);
  EXPECT_EQ(answers.cterm_flags, (std::set<int>{1, 3, 6}));
  EXPECT_EQ(answers.cursor_column, 4);
}

}  // namespace
