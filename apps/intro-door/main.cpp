// intro-door: the intro for a caller of a board on Linux, in the caller's ANSI terminal. The
// board starts it with the caller's connection on standard input and output.
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "apps/intro-door/caller_connection.h"
#include "apps/intro-door/door_run.h"
#include "message/message_rules.h"
#include "util/json_string.h"
#include "util/option_table.h"
#include "util/read_file.h"
#include "util/tool_answers.h"

namespace {

constexpr uint64_t kMostSeconds = 86'400;
// Far more than the longest message and a line end.
constexpr size_t kLargestMessageFile = 4096;

const util::Option kOptions[] = {
    {"--message", "TEXT",
     "the scroller's text: 1 to 255 characters, printable ASCII (space to ~); default: the "
     "intro's own"},
    {"--message-file", "FILE",
     "the scroller's text from FILE, as --message takes it (one line end "
     "at its end is no part of it)"},
    {"--palette", "on|off|auto",
     "the palette tier, where the bars move by the terminal's palette (OSC 4): on, off (the "
     "cells tier), or auto, where the terminal says it has it (SyncTERM); default auto"},
    {"--utf8", nullptr, "the half-blocks in UTF-8 instead of code page 437"},
    {"--seconds", "N", "end after N seconds (1..86400); default: one round of the text"},
    {"--help", nullptr, "this text"},
    {"--version", nullptr, "the version of intro-door"},
};

const std::string kUsage =
    "usage: intro-door [--message TEXT | --message-file FILE] [--palette on|off|auto] [--utf8]\n"
    "                  [--seconds N]\n"
    "Shows the intro in the caller's 80 x 25 ANSI terminal on standard input and output (a\n"
    "pseudo-terminal or a socket), until the caller's first key, the time, or the end of the\n"
    "connection; then puts the terminal back and exits with 0.\n" +
    util::OptionsHelp(kOptions, 24);

const util::ToolAnswers kAnswers("intro-door", kUsage);

// The text of a message file, or what is wrong with it.
std::variant<std::string, std::string> MessageFromFile(const std::string& path) {
  const util::FileRead read = util::ReadFileWhole(path, kLargestMessageFile);
  if (!read)
    return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                  path + ": " + read.Message());
  std::string text(read.bytes.begin(), read.bytes.end());
  if (text.ends_with("\r\n"))
    text.resize(text.size() - 2);
  else if (text.ends_with("\n"))
    text.pop_back();
  return std::variant<std::string, std::string>(std::in_place_index<0>, text);
}

// The options, or a usage error's message (an empty one for --help or --version, in `asked`).
std::variant<intro_door::DoorOptions, std::string> Parse(int argc, char** argv, std::string& asked,
                                                         int& status) {
  intro_door::DoorOptions options;
  std::optional<std::string> message_file;
  util::GivenOptions given;
  const auto take = [&](const util::Option& option, const std::string& value) -> std::string {
    const std::string_view name = option.name;
    if (name == "--help" || name == "--version") {
      asked = name;
    } else if (name == "--utf8") {
      options.charset = terminal::Charset::kUtf8;
    } else if (name == "--message") {
      options.message = value;
    } else if (name == "--message-file") {
      message_file = value;
    } else if (name == "--palette") {
      if (value == "on")
        options.palette = terminal::PaletteWish::kOn;
      else if (value == "off")
        options.palette = terminal::PaletteWish::kOff;
      else if (value != "auto")
        return "--palette takes on, off or auto, not " + util::Quoted(value);
    } else {
      const auto seconds = util::WholeNumber(name, value, 1, kMostSeconds, kMostSeconds);
      if (const auto* error = std::get_if<std::string>(&seconds)) return *error;
      options.seconds = double(std::get<uint64_t>(seconds));
    }
    return "";
  };
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (std::string error = util::ReadOptions(words, kOptions, take); !error.empty()) return error;
  if (!asked.empty()) return options;
  if (options.message && message_file)
    return std::string("--message and --message-file exclude each other");
  if (message_file) {
    auto read = MessageFromFile(*message_file);
    if (read.index() == 1) {
      status = kAnswers.Fail(std::get<1>(read));
      return std::string();
    }
    options.message = std::get<0>(read);
  }
  if (options.message)
    if (std::string error = message::MessageError(*options.message); !error.empty())
      return std::string(message_file ? "--message-file " + *message_file : "--message") + ": " +
             error;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  std::string asked;
  int status = 0;
  const auto parsed = Parse(argc, argv, asked, status);
  if (status != 0) return status;
  if (!asked.empty()) return kAnswers.Answer(asked);
  if (const auto* message = std::get_if<std::string>(&parsed)) return kAnswers.UsageError(*message);
  intro_door::EndOnSignals();
  status = intro_door::RunDoor(std::get<intro_door::DoorOptions>(parsed));
  if (const int number = intro_door::SignalThatCame(); number == SIGTERM || number == SIGINT) {
    signal(number, SIG_DFL);
    raise(number);
  }
  return status;
}
