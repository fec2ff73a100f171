#include "tester/run_options.h"

#include <algorithm>

#include "message/message_rules.h"
#include "pc/keys.h"
#include "tester/option_values.h"
#include "util/option_table.h"

namespace tester {

// The table and its helpers.
namespace option_table {

using Row = util::OptionRow<Options>;
using Field = util::OptionField<Options>;
using Words = std::vector<std::string>;

// F:FILE, the file written after pass F, into `field`.
Field PassFiles(std::vector<PassFile> Options::*field) {
  return {[field](const util::OptionValue& value, Options& options) -> std::string {
            PassFile file;
            std::string error = PassAndRestInto(value.option.name, value.option.form, value.text,
                                                file.pass, 1, file.path);
            if (error.empty()) (options.*field).push_back(file);
            return error;
          },
          [field](const util::Option&, const Options& options) {
            Words values;
            for (const PassFile& file : options.*field)
              values.push_back(std::to_string(file.pass) + ":" + file.path);
            return values;
          }};
}

// F:KEY, a key by its name (pc/keys.h) just before the poll of pass F, as the page reads it too.
std::string ReadKey(const util::OptionValue& value, Options& options) {
  ScheduledKey key;
  std::string error = ScheduledKeyInto(value.option.name, value.option.form, value.text, key);
  if (error.empty()) options.keys.push_back(key);
  return error;
}
Words WriteKeys(const util::Option&, const Options& options) {
  Words values;
  for (const ScheduledKey& key : options.keys)
    values.push_back(std::to_string(key.pass) + ":" + pc::NameOfKey(key.entry));
  return values;
}

// A message that the rules take (message/message_rules.h).
std::string ReadMessage(const util::OptionValue& value, Options& options) {
  if (std::string error = message::MessageError(value.text); !error.empty())
    return std::string(value.option.name) + ": " + error;
  options.message = value.text;
  return "";
}

// One of the CPUs that pc/cpu_model.h names, as --cpu's range has them.
std::string ReadCpu(const util::OptionValue& value, Options& options) {
  options.cpu = *pc::CpuModelByName(value.text);
  return "";
}
Words WriteCpu(const util::Option&, const Options& options) {
  return {std::string(NameOf(options.cpu))};
}

// intro-run's options, in the order of its --help and of written command lines; a help's
// KEYS, ROUND and PASSES stand for what HelpOf fills in.
const std::vector<Row>& Table() {
  static const std::vector<Row> table = {
      {"--frames", "N",
       "end the run at the keyboard poll of pass N (default ROUND, or the last pass of the GIF or "
       "the video when that is later)",
       util::Into(&Options::last_pass), util::OptionRule{.range = "1.."}},
      {"--key", "F:KEY",
       "KEY enters the BIOS buffer just before the poll of pass F (0: before\nthe start); KEY is "
       "KEYS; repeatable",
       Field{ReadKey, WriteKeys}, util::OptionRule{.repeatable = true}},
      {"--break", "F", "Ctrl-Break arrives during pass F, before its poll",
       util::Into(&Options::break_pass), util::OptionRule{.range = "1.."}},
      {"--dump", "F:FILE", "after pass F, write frame memory (64,000 bytes) and the DAC (768)",
       PassFiles(&Options::dumps), util::OptionRule{.repeatable = true}},
      {"--png", "F:FILE", "the picture scanned out right after pass F", PassFiles(&Options::pngs),
       util::OptionRule{.repeatable = true}},
      {"--trace", "FILE", "every port write: pass, port and value in hex, one a line",
       util::Into(&Options::trace)},
      {"--gif", "FILE", "an animated GIF of passes --from to --to, enlarged --scale times",
       util::Into(&Options::gif)},
      {"--from", "A", "the first pass of the GIF or the video (default {default})",
       util::Into(&Options::capture_from), util::OptionRule{.range = "1..", .fallback = "1"}},
      {"--to", "B",
       "the last pass of the GIF or the video (default: one round of the text, PASSES passes a "
       "character; ROUND for the intro's own)",
       util::Into(&Options::capture_to), util::OptionRule{.range = "1.."}},
      {"--scale", "K", "the GIF enlarged K times, {range} (default {default})",
       util::Into(&Options::gif_scale), util::OptionRule{.range = "1..16", .fallback = "1"}},
      {"--aspect", "4:3",
       "--png and --gif pictures as a VGA monitor shows them: 1600 x 1200, each pixel 5 wide and "
       "6 high (not with --scale)",
       util::Into(&Options::four_by_three)},
      {"--video", "FILE",
       "a video of passes --from to --to, 1600 x 1200, a frame a pass at the CRT's 70.086 Hz; "
       "FILE ends in .mp4 (H.264), .webm (VP9) or .mkv (FFV1, lossless)",
       util::Into(&Options::video)},
      {"--fps", "N",
       "the video at N ({range}) frames a second instead, each frame the picture on the screen "
       "at its start",
       util::Into(&Options::video_fps), util::OptionRule{.range = "1..240"}},
      {"--terminal", "FILE",
       "the run as an 80 x 25 ANSI terminal shows it, every other pass, as intro-door sends it",
       util::Into(&Options::terminal)},
      {"--terminal-colors", "TIER",
       "the terminal's tier: palette (its palette entries set by OSC 4, the default), 256 or 16 "
       "colours",
       util::Into(&Options::terminal_colors),
       util::OptionRule{.range = "palette|256|16", .fallback = "palette"}},
      {"--terminal-utf8", nullptr, "the terminal's glyphs in UTF-8 instead of code page 437",
       util::Into(&Options::terminal_utf8)},
      {"--terminal-repeat", nullptr,
       "runs of like cells as one glyph and a repeat (REP, CSI n b), for a terminal that has it",
       util::Into(&Options::terminal_repeat)},
      {"--com", "FILE", "run this DOS program (INTRO.COM) on the emulated x86 instead",
       util::Into(&Options::com)},
      {"--cpu", "MODEL",
       "the CPU of the PC that runs --com's program: {range} (default {default}); an "
       "instruction the older ones lack ends the run as a fault",
       Field{ReadCpu, WriteCpu}, util::OptionRule{.range = "8086|286|386", .fallback = "386"}},
      {"--message", "TEXT",
       "the native intro scrolls TEXT instead of its own message: 1..255 printable ASCII "
       "characters (space to ~)",
       Field{ReadMessage, util::Into(&Options::message).write}},
      {"--help", nullptr, "this text, on standard output", util::Into(&Options::help)},
      {"--version", nullptr, "the version, in one line", util::Into(&Options::version)},
  };
  return table;
}

// The options that the web page takes from its address: those of a run's script.
bool InAddress(const Row& row) {
  const std::string_view name = row.name;
  return name == "--frames" || name == "--key" || name == "--break";
}

const Row* Find(std::string_view name) {
  return util::FindRow(Table(), name);
}

// Reads one option's value into `options`, once `given` has taken it (an option that takes
// one value is given once).
std::string Read(const Row& row, const std::string& text, Options& options,
                 util::GivenOptions& given) {
  if (std::string error = given.Note(row); !error.empty()) return error;
  return util::ReadRow(row, text, options);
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
std::string HelpOf(const Row& row) {
  std::string help = util::HelpOf(row, Options());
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

Options::Options() {
  util::ReadDefaults(Table(), *this);
}

std::string Usage() {
  std::string usage =
      "usage: intro-run [options]\n"
      "Runs the intro headless on the emulated PC, on virtual time, and prints a JSON summary.\n";
  constexpr size_t kHelpColumn = 20;
  for (const Row& row : Table()) usage += util::OptionHelp(row, HelpOf(row), kHelpColumn);
  return usage;
}

std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  util::GivenOptions given;
  // -h, the one short option, is --help.
  const auto argument = [&](const std::string& word) {
    return word == "-h" ? Read(*Find("--help"), "--help", options, given)
                        : util::UnexpectedArgument(word);
  };
  if (std::string error = util::ReadInto(arguments, Table(), options, given, argument);
      !error.empty())
    return error;
  return Checked(options, given);
}

std::variant<std::optional<Options>, std::string> ParseAddressOptions(
    const std::vector<std::pair<std::string, std::string>>& parameters) {
  Options options;
  util::GivenOptions given;
  for (const auto& [name, value] : parameters) {
    const Row* row = Find("--" + name);
    if (!row || !InAddress(*row)) continue;
    if (std::string error = Read(*row, value, options, given); !error.empty()) return error;
  }
  if (given.empty()) return std::nullopt;
  auto checked = Checked(options, given);
  if (const auto* message = std::get_if<std::string>(&checked)) return *message;
  return std::get<Options>(checked);
}

std::string AddressOptionsHelp() {
  std::vector<std::string> forms;
  for (const Row& row : Table())
    if (InAddress(row)) forms.push_back("?" + std::string(row.name + 2) + "=" + row.form);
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
  return util::ArgumentsOf(Table(), options);
}

std::vector<std::string> IntroRunArguments(const Scenario& scenario) {
  Options options;
  options.last_pass = scenario.last_pass;
  options.keys = scenario.keys;
  options.break_pass = scenario.break_pass;
  return ArgumentsOf(options);
}

}  // namespace tester
