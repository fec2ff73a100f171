#include "tester/run_options.h"

#include <algorithm>

#include "message/message_rules.h"
#include "pc/keys.h"
#include "tester/option_values.h"
#include "util/json_string.h"
#include "util/option_table.h"

namespace tester {

// The table and its helpers, in a namespace of their own that the web page's build can name.
namespace option_table {

constexpr int kLargestNumber = kLargestOptionNumber;
constexpr int kMostFramesASecond = 240;

// An option's value as it is read: the option's name for messages, and the text.
struct Value {
  const char* option;
  const char* form;
  const std::string& text;

  // A whole number lowest..highest into `out`; or what is wrong.
  std::string NumberInto(const std::string& digits, int& out, int lowest,
                         int highest = kLargestNumber) const {
    return tester::NumberInto(option, digits, out, lowest, highest);
  }
  // "F:REST" with REST not empty: F into `pass` (at least lowest) and REST into `rest`.
  std::string PassAndRestInto(int& pass, int lowest, std::string& rest) const {
    return tester::PassAndRestInto(option, form, text, pass, lowest, rest);
  }
};

using Words = std::vector<std::string>;

// How the table's options are read and written back, by the kind of their value.
template <int Options::*field, int lowest, int highest = kLargestNumber>
std::string ReadNumber(const Value& value, Options& options) {
  return value.NumberInto(value.text, options.*field, lowest, highest);
}
// Written back where it is not `fallback`; always, when `fallback` is none.
template <int Options::*field, int fallback = -1>
void WriteNumber(const char* name, const Options& options, Words& out) {
  if (options.*field != fallback) out.insert(out.end(), {name, std::to_string(options.*field)});
}

template <std::optional<std::string> Options::*field>
std::string ReadText(const Value& value, Options& options) {
  options.*field = value.text;
  return "";
}
template <std::optional<std::string> Options::*field>
void WriteText(const char* name, const Options& options, Words& out) {
  if (options.*field) out.insert(out.end(), {name, *(options.*field)});
}

template <bool Options::*field>
std::string ReadSwitch(const Value&, Options& options) {
  options.*field = true;
  return "";
}
template <bool Options::*field>
void WriteSwitch(const char* name, const Options& options, Words& out) {
  if (options.*field) out.push_back(name);
}

template <std::vector<PassFile> Options::*field>
std::string ReadPassFile(const Value& value, Options& options) {
  PassFile file;
  std::string error = value.PassAndRestInto(file.pass, 1, file.path);
  if (error.empty()) (options.*field).push_back(file);
  return error;
}
template <std::vector<PassFile> Options::*field>
void WritePassFiles(const char* name, const Options& options, Words& out) {
  for (const PassFile& file : options.*field)
    out.insert(out.end(), {name, std::to_string(file.pass) + ":" + file.path});
}

std::string ReadKey(const Value& value, Options& options) {
  ScheduledKey key;
  std::string error = ScheduledKeyInto(value.option, value.form, value.text, key);
  if (error.empty()) options.keys.push_back(key);
  return error;
}
void WriteKeys(const char* name, const Options& options, Words& out) {
  for (const ScheduledKey& key : options.keys)
    out.insert(out.end(), {name, std::to_string(key.pass) + ":" + pc::NameOfKey(key.entry)});
}

// A number that may be absent.
template <std::optional<int> Options::*field, int lowest, int highest = kLargestNumber>
std::string ReadOptionalNumber(const Value& value, Options& options) {
  return value.NumberInto(value.text, (options.*field).emplace(), lowest, highest);
}
template <std::optional<int> Options::*field>
void WriteOptionalNumber(const char* name, const Options& options, Words& out) {
  if (options.*field) out.insert(out.end(), {name, std::to_string(*(options.*field))});
}

std::string ReadAspect(const Value& value, Options& options) {
  if (value.text != "4:3")
    return std::string(value.option) + " takes 4:3, not " + util::Quoted(value.text);
  options.four_by_three = true;
  return "";
}
void WriteAspect(const char* name, const Options& options, Words& out) {
  if (options.four_by_three) out.insert(out.end(), {name, "4:3"});
}

// A message that the rules take (message/message_rules.h).
std::string ReadMessage(const Value& value, Options& options) {
  if (std::string error = message::MessageError(value.text); !error.empty())
    return std::string(value.option) + ": " + error;
  options.message = value.text;
  return "";
}

std::string ReadTerminalColors(const Value& value, Options& options) {
  if (value.text != "palette" && value.text != "256" && value.text != "16")
    return std::string(value.option) + " takes palette, 256 or 16, not " + util::Quoted(value.text);
  options.terminal_colors = value.text;
  return "";
}
void WriteTerminalColors(const char* name, const Options& options, Words& out) {
  if (options.terminal_colors != "palette") out.insert(out.end(), {name, options.terminal_colors});
}

std::string ReadCpu(const Value& value, Options& options) {
  const auto cpu = pc::CpuModelByName(value.text);
  if (!cpu)
    return std::string(value.option) + " takes 8086, 286 or 386, not \"" + value.text + "\"";
  options.cpu = *cpu;
  return "";
}
void WriteCpu(const char* name, const Options& options, Words& out) {
  if (options.cpu != pc::CpuModel::k386)
    out.insert(out.end(), {name, std::string(NameOf(options.cpu))});
}

// An option (its help's KEYS, ROUND and PASSES stand for what HelpOf fills in), and how
// intro-run reads it.
struct OptionEntry : util::Option {
  using Reader = std::string (*)(const Value& value, Options& options);
  // Appends its arguments for `options`.
  using Writer = void (*)(const char* name, const Options& options, Words& out);

  constexpr OptionEntry(const char* name, const char* form, const char* help, bool repeatable,
                        bool in_address, Reader read, Writer write)
      : util::Option{name, form, help, repeatable},
        in_address(in_address),
        read(read),
        write(write) {}

  bool in_address;  // the web page takes it from its address
  Reader read;
  Writer write;
};

// intro-run's options, in the order of its --help and of written command lines.
const OptionEntry kOptions[] = {
    {"--frames", "N",
     "end the run at the keyboard poll of pass N (default ROUND, or the last pass of the GIF or "
     "the video when that is later)",
     false, true, ReadNumber<&Options::last_pass, 1>, WriteNumber<&Options::last_pass>},
    {"--key", "F:KEY",
     "KEY enters the BIOS buffer just before the poll of pass F (0: before\nthe start); KEY is "
     "KEYS; repeatable",
     true, true, ReadKey, WriteKeys},
    {"--break", "F", "Ctrl-Break arrives during pass F, before its poll", false, true,
     ReadOptionalNumber<&Options::break_pass, 1>, WriteOptionalNumber<&Options::break_pass>},
    {"--dump", "F:FILE", "after pass F, write frame memory (64,000 bytes) and the DAC (768)", true,
     false, ReadPassFile<&Options::dumps>, WritePassFiles<&Options::dumps>},
    {"--png", "F:FILE", "the picture scanned out right after pass F", true, false,
     ReadPassFile<&Options::pngs>, WritePassFiles<&Options::pngs>},
    {"--trace", "FILE", "every port write: pass, port and value in hex, one a line", false, false,
     ReadText<&Options::trace>, WriteText<&Options::trace>},
    {"--gif", "FILE", "an animated GIF of passes --from to --to, enlarged --scale times", false,
     false, ReadText<&Options::gif>, WriteText<&Options::gif>},
    {"--from", "A", "the first pass of the GIF or the video (default 1)", false, false,
     ReadNumber<&Options::capture_from, 1>, WriteNumber<&Options::capture_from, 1>},
    {"--to", "B",
     "the last pass of the GIF or the video (default: one round of the text, PASSES passes a "
     "character; ROUND for the intro's own)",
     false, false, ReadOptionalNumber<&Options::capture_to, 1>,
     WriteOptionalNumber<&Options::capture_to>},
    {"--scale", "K", "the GIF enlarged K times, 1..16 (default 1)", false, false,
     ReadNumber<&Options::gif_scale, 1, 16>, WriteNumber<&Options::gif_scale, 1>},
    {"--aspect", "4:3",
     "--png and --gif pictures as a VGA monitor shows them: 1600 x 1200, each pixel 5 wide and 6 "
     "high (not with --scale)",
     false, false, ReadAspect, WriteAspect},
    {"--video", "FILE",
     "a video of passes --from to --to, 1600 x 1200, a frame a pass at the CRT's 70.086 Hz; FILE "
     "ends in .mp4 (H.264), .webm (VP9) or .mkv (FFV1, lossless)",
     false, false, ReadText<&Options::video>, WriteText<&Options::video>},
    {"--fps", "N",
     "the video at N (1..240) frames a second instead, each frame the picture on the screen at "
     "its start",
     false, false, ReadOptionalNumber<&Options::video_fps, 1, kMostFramesASecond>,
     WriteOptionalNumber<&Options::video_fps>},
    {"--terminal", "FILE",
     "the run as an 80 x 25 ANSI terminal shows it, every other pass, as intro-door sends it",
     false, false, ReadText<&Options::terminal>, WriteText<&Options::terminal>},
    {"--terminal-colors", "TIER",
     "the terminal's tier: palette (its palette entries set by OSC 4, the default), 256 or 16 "
     "colours",
     false, false, ReadTerminalColors, WriteTerminalColors},
    {"--terminal-utf8", nullptr, "the terminal's glyphs in UTF-8 instead of code page 437", false,
     false, ReadSwitch<&Options::terminal_utf8>, WriteSwitch<&Options::terminal_utf8>},
    {"--terminal-repeat", nullptr,
     "runs of like cells as one glyph and a repeat (REP, CSI n b), for a terminal that has it",
     false, false, ReadSwitch<&Options::terminal_repeat>, WriteSwitch<&Options::terminal_repeat>},
    {"--com", "FILE", "run this DOS program (INTRO.COM) on the emulated x86 instead", false, false,
     ReadText<&Options::com>, WriteText<&Options::com>},
    {"--cpu", "MODEL",
     "the CPU of the PC that runs --com's program: 8086, 286 or 386 (default 386); an "
     "instruction the older ones lack ends the run as a fault",
     false, false, ReadCpu, WriteCpu},
    {"--message", "TEXT",
     "the native intro scrolls TEXT instead of its own message: 1..255 printable ASCII "
     "characters (space to ~)",
     false, false, ReadMessage, WriteText<&Options::message>},
    {"--help", nullptr, "this text, on standard output", false, false, ReadSwitch<&Options::help>,
     WriteSwitch<&Options::help>},
    {"--version", nullptr, "the version, in one line", false, false, ReadSwitch<&Options::version>,
     WriteSwitch<&Options::version>},
};

const OptionEntry* Find(std::string_view name) {
  for (const OptionEntry& entry : kOptions)
    if (name == entry.name) return &entry;
  return nullptr;
}

// Reads one option's value into `options`.
std::string ReadValue(const OptionEntry& entry, const std::string& text, Options& options) {
  return entry.read({entry.name, entry.form ? entry.form : "", text}, options);
}
// The same, once `given` has taken it (an option that takes one value is given once).
std::string Read(const OptionEntry& entry, const std::string& text, Options& options,
                 util::GivenOptions& given) {
  if (std::string error = given.Note(entry); !error.empty()) return error;
  return ReadValue(entry, text, options);
}

// An option that shapes an output given without it; empty when there is none.
std::string ShapingWithoutItsOutput(const Options& options, const util::GivenOptions& given) {
  const bool capture = options.gif || options.video;
  if (!capture && given.Has("--from")) return "--from is for --gif and --video";
  if (!capture && given.Has("--to")) return "--to is for --gif and --video";
  if (!options.gif && given.Has("--scale")) return "--scale is for --gif";
  if (options.four_by_three && !options.gif && options.pngs.empty())
    return "--aspect is for --png and --gif (a video is 4:3 already)";
  if (options.video_fps && !options.video) return "--fps is for --video";
  if (!options.terminal && given.Has("--terminal-colors"))
    return "--terminal-colors is for --terminal";
  if (!options.terminal && options.terminal_utf8) return "--terminal-utf8 is for --terminal";
  if (!options.terminal && options.terminal_repeat) return "--terminal-repeat is for --terminal";
  return "";
}

// The rules between options, once all are read. Without --frames the run lasts as long as the
// capture needs; a --frames that would end it before the capture's last pass is refused here,
// before anything runs, rather than after a run that cannot give the capture.
std::variant<Options, std::string> Checked(Options options, const util::GivenOptions& given) {
  if (given.Has("--cpu") && !options.com) return "--cpu is for --com";
  if (options.message && options.com)
    return "--message is for the native intro; a DOS program has its own (intro-maker makes one)";
  if (options.four_by_three && given.Has("--scale"))
    return "--aspect and --scale exclude each other";
  if (std::string error = ShapingWithoutItsOutput(options, given); !error.empty()) return error;
  if (!options.gif && !options.video) return options;
  const int last = CaptureLastPass(options);
  // The capture's last pass, as a message names it.
  const std::string last_named =
      options.capture_to
          ? "--to " + std::to_string(last)
          : "the capture's last pass, " + std::to_string(last) + " (one round of the text)";
  if (options.capture_from > last)
    return "--from must not come after " + last_named + (options.capture_to ? "" : "; give --to");
  if (!given.Has("--frames")) {
    options.last_pass = std::max(options.last_pass, last);
  } else if (options.last_pass < last) {
    return "--frames " + std::to_string(options.last_pass) + " ends the run before " + last_named +
           (options.capture_to ? "; without --frames the run lasts to it"
                               : "; give --to, or leave --frames out");
  }
  return options;
}

// Fills the help's "KEYS" with the key table's names, wrapped as the help's lines are, its
// "ROUND" with the passes of a round of the intro's own text and its "PASSES" with those of a
// character.
std::string HelpOf(const OptionEntry& entry) {
  std::string help = entry.help;
  const auto fill = [&](std::string_view word, const std::string& with) {
    if (const size_t at = help.find(word); at != std::string::npos)
      help.replace(at, word.size(), with);
  };
  fill("ROUND", std::to_string(kDefaultPasses));
  fill("PASSES", std::to_string(kPassesACharacter));
  fill("KEYS", pc::KeyNamesHelp());
  return help;
}

}  // namespace option_table

using namespace option_table;

std::string Usage() {
  std::string usage =
      "usage: intro-run [options]\n"
      "Runs the intro headless on the emulated PC, on virtual time, and prints a JSON summary.\n";
  constexpr size_t kHelpColumn = 20;
  for (const OptionEntry& entry : kOptions)
    usage += util::OptionHelp(entry, HelpOf(entry), kHelpColumn);
  return usage;
}

std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  util::GivenOptions given;
  const auto take = [&](const util::Option& option, const std::string& value) {
    return ReadValue(static_cast<const OptionEntry&>(option), value, options);
  };
  // -h, the one short option, is --help.
  const auto argument = [&](const std::string& word) {
    return word == "-h" ? Read(*Find("--help"), "--help", options, given)
                        : util::UnexpectedArgument(word);
  };
  if (std::string error = util::ReadWords(arguments, Find, given, take, argument); !error.empty())
    return error;
  return Checked(options, given);
}

std::variant<std::optional<Options>, std::string> ParseAddressOptions(
    const std::vector<std::pair<std::string, std::string>>& parameters) {
  Options options;
  util::GivenOptions given;
  for (const auto& [name, value] : parameters) {
    const OptionEntry* entry = Find("--" + name);
    if (!entry || !entry->in_address) continue;
    if (std::string error = Read(*entry, value, options, given); !error.empty()) return error;
  }
  if (given.empty()) return std::nullopt;
  auto checked = Checked(options, given);
  if (const auto* message = std::get_if<std::string>(&checked)) return *message;
  return std::get<Options>(checked);
}

std::string AddressOptionsHelp() {
  std::vector<std::string> forms;
  for (const OptionEntry& entry : kOptions)
    if (entry.in_address) forms.push_back("?" + std::string(entry.name + 2) + "=" + entry.form);
  std::string help;
  for (size_t i = 0; i < forms.size(); ++i)
    help += (i == 0 ? "" : i + 1 == forms.size() ? " and " : ", ") + forms[i];
  return help;
}

int CaptureLastPass(const Options& options) {
  if (options.capture_to) return *options.capture_to;
  if (options.message) return kPassesACharacter * int(options.message->size());
  return kDefaultPasses;
}

Scenario ScriptOf(const Options& options) {
  Scenario scenario;
  scenario.last_pass = options.last_pass;
  scenario.keys = options.keys;
  scenario.break_pass = options.break_pass;
  return scenario;
}

std::vector<std::string> ArgumentsOf(const Options& options) {
  std::vector<std::string> arguments;
  for (const OptionEntry& entry : kOptions) entry.write(entry.name, options, arguments);
  return arguments;
}

std::vector<std::string> IntroRunArguments(const Scenario& scenario) {
  Options options;
  options.last_pass = scenario.last_pass;
  options.keys = scenario.keys;
  options.break_pass = scenario.break_pass;
  return ArgumentsOf(options);
}

}  // namespace tester
