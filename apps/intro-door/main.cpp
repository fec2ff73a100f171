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

// Far more than the longest message and a line end.
constexpr size_t kLargestMessageFile = 4096;

// What the command line gives: the door's options, a message file to read, or an answer asked.
struct Given {
  intro_door::DoorOptions door;
  // Only noted while the options are read; Parse opens the file once they have all been accepted.
  std::optional<std::string> message_file;
  std::string asked;  // --help or --version
};

using Field = util::OptionField<Given>;

// Any word but on and off counts as auto here; the row's range names the three that are allowed.
std::string ReadPalette(const util::OptionValue& value, Given& given) {
  using terminal::PaletteWish;
  given.door.palette = value.text == "on"    ? PaletteWish::kOn
                       : value.text == "off" ? PaletteWish::kOff
                                             : PaletteWish::kAuto;
  return "";
}

std::string ReadUtf8(const util::OptionValue&, Given& given) {
  given.door.charset = terminal::Charset::kUtf8;
  return "";
}

// One row for each option, used for the defaults, for reading the command line and for the help
// text. A new option needs its row here and a place in the synopsis of kUsage.
const std::vector<util::OptionRow<Given>> kOptions = {
    {"--message", "TEXT",
     "the scroller's text: 1 to 255 characters, printable ASCII (space to ~); default: the "
     "intro's own",
     util::Into<Given>([](auto& given) -> auto& { return given.door.message; })},
    {"--message-file", "FILE",
     "the scroller's text from FILE, as --message takes it (one line end "
     "at its end is no part of it)",
     util::Into(&Given::message_file)},
    {"--palette", "on|off|auto",
     "the palette tier, where the bars move by the terminal's palette (OSC 4): on, off (the "
     "cells tier), or auto, where the terminal says it has it (SyncTERM); default {default}",
     Field{ReadPalette}, util::OptionRule{.range = "on|off|auto", .fallback = "auto"}},
    {"--utf8", nullptr, "the half-blocks in UTF-8 instead of code page 437", Field{ReadUtf8}},
    {"--seconds", "N", "end after N seconds ({range}); default: one round of the text",
     util::Into<Given>([](auto& given) -> auto& { return given.door.seconds; }),
     util::OptionRule{.range = "1..86400"}},
    {"--help", nullptr, "this text", util::Into(&Given::asked)},
    {"--version", nullptr, "the version of intro-door", util::Into(&Given::asked)},
};

// Has to stay below kOptions and above kAnswers: these are initialised in the order they stand,
// and each is built from the one before.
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
  // Both alternatives of the result are strings, so they are told apart by index alone: 0 is the
  // text, 1 the message of what went wrong.
  const util::FileRead read = util::ReadFileWhole(path, kLargestMessageFile);
  if (!read)
    return std::variant<std::string, std::string>(std::in_place_index<1>,
                                                  path + ": " + read.Message());
  std::string text(read.bytes.begin(), read.bytes.end());
  // The two-byte line end is tried first, or "Hi\r\n" would keep its \r. Just one line end goes:
  // "Hi\n\n" becomes "Hi\n".
  if (text.ends_with("\r\n"))
    text.resize(text.size() - 2);
  else if (text.ends_with("\n"))
    text.pop_back();
  return std::variant<std::string, std::string>(std::in_place_index<0>, text);
}

// The options, or a usage error's message (an empty one for --help or --version, in `asked`).
std::variant<intro_door::DoorOptions, std::string> Parse(int argc, char** argv, std::string& asked,
                                                         int& status) {
  Given given;
  // The defaults go in first, so that what the command line gives replaces them.
  util::ReadDefaults(kOptions, given);
  const std::vector<std::string> words(argv + 1, argv + argc);
  const std::string error = util::ReadInto(words, kOptions, given);
  asked = given.asked;  // answered even after a mistake
  if (!error.empty()) return error;
  intro_door::DoorOptions& options = given.door;
  // Leaves before the message is looked at, so --help answers even beside a message file that
  // cannot be read.
  if (!asked.empty()) return options;
  const std::optional<std::string>& message_file = given.message_file;
  if (options.message && message_file)
    return std::string("--message and --message-file exclude each other");
  if (message_file) {
    auto read = MessageFromFile(*message_file);
    if (read.index() == 1) {
      // Fail's status goes out through `status`, which main tests first; the empty string returned
      // next to it is then not taken for a usage error.
      status = kAnswers.Fail(std::get<1>(read));
      return std::string();
    }
    options.message = std::get<0>(read);
  }
  // Checks the text from either source by the same rules; the prefix tells the user which option
  // it came from.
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
  // The order of these three tests matters: a failed message file first, then --help or --version,
  // which win over a usage error, and the usage error last.
  if (status != 0) return status;
  if (!asked.empty()) return kAnswers.Answer(asked);
  if (const auto* message = std::get_if<std::string>(&parsed)) return kAnswers.UsageError(*message);
  // Comes before RunDoor, which changes the terminal: from here on a signal lets the run end and
  // the settings be put back, instead of killing the process at once.
  intro_door::EndOnSignals();
  status = intro_door::RunDoor(std::get<intro_door::DoorOptions>(parsed));
  // RunDoor has returned, so the terminal is already restored. Raising the signal again with its
  // default action lets the parent see a death by that signal; after SIGHUP the door exits with
  // its plain status.
  if (const int number = intro_door::SignalThatCame(); number == SIGTERM || number == SIGINT) {
    signal(number, SIG_DFL);
    raise(number);
  }
  return status;
}
