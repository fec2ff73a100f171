// A command line read against a tool's table: each mistake in the one wording every tool
// uses, the options taken in order with their values, and the help laid out in columns.
#include "util/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const util::Option kTable[] = {
    {"--output", "DIR", "the folder"},
    {"--key", "KEY", "a key; repeatable", {.repeatable = true}},
    {"--quiet", nullptr, "say nothing"},
};

// What reading `words` took, one "name=value" a word, or the message it ended with.
std::string Read(const std::vector<std::string>& words, bool takes_files = false) {
  std::string taken;
  const auto take = [&](const util::Option& option, const std::string& value) -> std::string {
    taken += std::string(option.name) + "=" + value + " ";
    return value == "stop" ? "stopped" : "";
  };
  const auto file = [&](const std::string& word) -> std::string {
    taken += "file=" + word + " ";
    return "";
  };
  const std::string error =
      util::ReadOptions(words, kTable, take, takes_files ? util::TakeArgument(file) : nullptr);
  return error.empty() ? taken : error;
}

TEST(OptionTableTest, ReadsEachOptionWithItsValueOrSaysTheMistake) {
  struct Case {
    std::vector<std::string> words;
    bool takes_files;
    std::string read;
  };
  const Case cases[] = {
      {{"--output", "--quiet", "--quiet", "--key", "a", "--key", "b"},
       false,
       // A value may look like an option; a switch is given with its own name.
       "--output=--quiet --quiet=--quiet --key=a --key=b "},
      {{"x", "--quiet", "-"}, true, "file=x --quiet=--quiet file=- "},
      {{"--bogus"}, false, "unknown option --bogus"},
      {{"--"}, true, "unknown option --"},
      {{"x"}, false, "unexpected argument \"x\""},
      {{"-q"}, false, "unexpected argument \"-q\""},
      {{"--quiet", "--output"}, false, "--output needs a value"},
      {{"--output", "a", "--output", "b"}, false, "--output is given twice; it takes one value"},
      {{"--quiet", "--quiet"}, false, "--quiet is given twice; it takes one value"},
      {{"--output", "stop", "--bogus"}, false, "stopped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    EXPECT_EQ(Read(c.words, c.takes_files), c.read);
  }
}

TEST(OptionTableTest, AWholeNumberIsInItsRangeOrNamedWithWhatIsWrong) {
  struct Case {
    std::string text;
    std::string message;  // empty: the number is taken
  };
  const Case cases[] = {
      {"0007", ""},
      {"16", ""},
      {"", "--scale: \"\" is not a whole number"},
      {"-1", "--scale: \"-1\" is not a whole number"},
      {"1.5", "--scale: \"1.5\" is not a whole number"},
      {"0", "--scale: 0 is out of range (1..16)"},
      {"17", "--scale: 17 is out of range (1..16)"},
      {"1001", "--scale: 1001 is too large (at most 1000)"},
      {"99999999999999999999999", "--scale: 99999999999999999999999 is too large (at most 1000)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto number = util::WholeNumber("--scale", c.text, 1, 16, 1000);
    if (c.message.empty())
      EXPECT_EQ(std::get<uint64_t>(number), std::stoull(c.text));
    else
      EXPECT_EQ(std::get<std::string>(number), c.message);
  }
  // The largest of all can be taken, and one more cannot.
  constexpr uint64_t kMost = ~uint64_t(0);
  EXPECT_EQ(
      std::get<uint64_t>(util::WholeNumber("--seed", "18446744073709551615", 0, kMost, kMost)),
      kMost);
  EXPECT_EQ(
      std::get<std::string>(util::WholeNumber("--seed", "18446744073709551616", 0, kMost, kMost)),
      "--seed: 18446744073709551616 is too large (at most 18446744073709551615)");
}

TEST(OptionTableTest, HelpStartsAtItsColumnAndWrapsAtItsWidthAndLineFeeds) {
  EXPECT_EQ(util::OptionsHelp(kTable, 16),
            "  --output DIR  the folder\n"
            "  --key KEY     a key; repeatable\n"
            "  --quiet       say nothing\n");
  // A name longer than the column pushes its help two spaces on.
  EXPECT_EQ(util::OptionHelp(kTable[0], "x", 4), "  --output DIR  x\n");
  const std::string words(30, 'w');
  const std::string help = words + " " + words + " " + words + "\nnext";
  EXPECT_EQ(util::OptionHelp(kTable[2], help, 10),
            "  --quiet  " + words + " " + words + "\n          " + words + "\n          next\n");
}

}  // namespace
