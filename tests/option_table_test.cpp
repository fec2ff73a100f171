// A command line read against a tool's table: each mistake in the one wording every tool
// uses, the options taken in order with their values, and the help laid out in columns.
#include "util/option_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const util::Option kTable[] = {
    {"--output", "DIR", "the folder"},
    {"--key", "KEY", "a key; repeatable", true},
    {"--quiet", nullptr, "say nothing"},
};

// What a reading takes, one "name=value " an option or a file.
struct Taken {
  std::string words;
};

// kTable's options, each noting what it took; "stop" ends the reading.
const std::vector<util::OptionRow<Taken>>& Noting() {
  const auto note = [](const util::OptionValue& value, Taken& taken) -> std::string {
    taken.words += std::string(value.option.name) + "=" + value.text + " ";
    return value.text == "stop" ? "stopped" : "";
  };
  static const std::vector<util::OptionRow<Taken>> table = [&] {
    std::vector<util::OptionRow<Taken>> rows;
    for (const util::Option& option : kTable)
      rows.push_back({option.name,
                      option.form,
                      option.help,
                      {note},
                      util::OptionRule{.repeatable = option.repeatable}});
    return rows;
  }();
  return table;
}

// What reading `words` took, or the message it ended with.
std::string Read(const std::vector<std::string>& words, bool takes_files = false) {
  Taken taken;
  const auto file = [&](const std::string& word) -> std::string {
    taken.words += "file=" + word + " ";
    return "";
  };
  const std::string error =
      util::ReadInto(words, Noting(), taken, takes_files ? util::TakeArgument(file) : nullptr);
  return error.empty() ? taken.words : error;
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
  EXPECT_EQ(util::OptionsHelp(Noting(), 16),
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

namespace {

// A tool's settings, read through the fields of its table.
struct Settings {
  int scale = 0;
  std::optional<int> fps;
  uint64_t seed = 0;
  std::string tier;
  std::optional<std::string> file;
  std::vector<std::string> names;
  bool loud = false;
  bool square = false;
  std::string colour = "yellow";
};

const std::vector<util::OptionRow<Settings>>& SettingsTable() {
  static const std::vector<util::OptionRow<Settings>> table = {
      {"--scale", "K", "enlarged K times, {range} (default {default})",
       util::Into(&Settings::scale), util::OptionRule{.range = "1..16", .fallback = "1"}},
      {"--fps", "N", "frames a second", util::Into(&Settings::fps),
       util::OptionRule{.range = "1.."}},
      {"--seed", "S", "the series", util::Into(&Settings::seed)},
      {"--tier", "TIER", "one of {range}", util::Into(&Settings::tier),
       util::OptionRule{.range = "palette|256|16", .fallback = "palette"}},
      {"--file", "FILE", "a file", util::Into(&Settings::file), util::OptionRule{.filled = true}},
      {"--name", "NAME", "a name", util::Into(&Settings::names),
       util::OptionRule{.repeatable = true}},
      {"--loud", nullptr, "say all", util::Into(&Settings::loud)},
      {"--aspect", "4:3", "square pixels", util::Into(&Settings::square)},
      {"--help", nullptr, "this text", util::Answer<Settings>()},
  };
  return table;
}

// The settings that `words` give, written back as arguments, or the message they end with.
std::string Written(const std::vector<std::string>& words) {
  Settings settings;
  util::ReadDefaults(SettingsTable(), settings);
  if (std::string error = util::ReadInto(words, SettingsTable(), settings); !error.empty())
    return error;
  std::string written;
  for (const std::string& word : util::ArgumentsOf(SettingsTable(), settings))
    written += word + " ";
  return written;
}

TEST(OptionTableTest, EachRowReadsItsFieldByItsRuleAndWritesItBackButNotItsDefault) {
  struct Case {
    std::vector<std::string> words;
    std::string written;
  };
  const Case cases[] = {
      // Every default goes without saying; a number without one is always said.
      {{}, "--seed 0 "},
      {{"--scale", "1", "--tier", "palette"}, "--seed 0 "},
      {{"--scale", "16", "--fps", "240", "--seed", "18446744073709551615", "--tier", "16", "--file",
        "f", "--name", "a", "--name", "b", "--loud", "--aspect", "4:3"},
       "--scale 16 --fps 240 --seed 18446744073709551615 --tier 16 --file f --name a --name b "
       "--loud --aspect 4:3 "},
      {{"--scale", "17"}, "--scale: 17 is out of range (1..16)"},
      {{"--scale", "999999999"}, "--scale: 999999999 is too large (at most 100000000)"},
      {{"--fps", "0"}, "--fps: 0 is out of range (1..100000000)"},
      {{"--seed", "18446744073709551616"},
       "--seed: 18446744073709551616 is too large (at most 18446744073709551615)"},
      {{"--tier", "88"}, "--tier takes palette, 256 or 16, not \"88\""},
      {{"--tier", "\n"}, "--tier takes palette, 256 or 16, not \"\\u000a\""},
      {{"--aspect", "16:9"}, "--aspect takes 4:3, not \"16:9\""},
      {{"--file", ""}, "--file needs a value"},
      {{"--help", "--bogus"}, "--help"},  // answered at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    EXPECT_EQ(Written(c.words), c.written);
  }
}

TEST(OptionTableTest, HelpShowsTheRowsRangeAndDefault) {
  const std::string lines =
      "  --scale K   enlarged K times, 1..16 (default 1)\n"
      "  --fps N     frames a second\n";
  EXPECT_EQ(util::OptionsHelp(SettingsTable(), 14).substr(0, lines.size()), lines);
  EXPECT_EQ(util::HelpOf(SettingsTable()[3], Settings()), "one of palette, 256 or 16");
  // Without a default of its own, a row's is its field's before the command line is read.
  const util::OptionRow<Settings> colour{"--colour", "C", "the colour (default {default})",
                                         util::Into(&Settings::colour)};
  EXPECT_EQ(util::HelpOf(colour, Settings()), "the colour (default yellow)");
}

}  // namespace
