#include "apps/intro-run/options.h"

#include <algorithm>
#include <iterator>

#include "maker/message_rules.h"
#include "pc/keys.h"

namespace intro_run {

namespace {

constexpr int kLargestNumber = 100'000'000;

// A whole number 0..kLargestNumber, or what is wrong with the text.
std::variant<int, std::string> Number(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    return "\"" + text + "\" is not a whole number";
  const std::string digits = text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
  const int value = digits.size() > 9 ? kLargestNumber + 1 : std::stoi(digits);
  if (value > kLargestNumber)
    return text + " is too large (at most " + std::to_string(kLargestNumber) + ")";
  return value;
}

// "F:REST" with REST not empty.
std::optional<std::pair<std::string, std::string>> PassAndRest(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon + 1 == text.size()) return std::nullopt;
  return std::pair{text.substr(0, colon), text.substr(colon + 1)};
}

const std::string kOptionsWithValues[] = {
    "--frames", "--key", "--break", "--dump",  "--png", "--trace",  "--com",    "--gif",
    "--from",   "--to",  "--scale", "--video", "--fps", "--aspect", "--message"};

constexpr int kMostFramesASecond = 240;

}  // namespace

const char* Usage() {
  return "usage: intro-run [options]\n"
         "Runs the intro headless on the emulated PC, on virtual time, and prints a JSON summary.\n"
         "  --frames N        end the run at the keyboard poll of pass N (default 1176)\n"
         "  --key F:KEY       KEY enters the BIOS buffer just before the poll of pass F (0: "
         "before\n"
         "                    the start); KEY is a printable character or one of Enter Esc Space\n"
         "                    Tab Backspace Up Down Left Right Home End PgUp PgDn Ins Del F1..F12\n"
         "                    Ctrl-A..Ctrl-Z; repeatable\n"
         "  --break F         Ctrl-Break arrives during pass F, before its poll\n"
         "  --dump F:FILE     after pass F, write frame memory (64,000 bytes) and the DAC (768)\n"
         "  --png F:FILE      the picture scanned out right after pass F\n"
         "  --trace FILE      every port write: pass, port and value in hex, one a line\n"
         "  --gif FILE        an animated GIF of passes --from A (default 1) to --to B (1176),\n"
         "                    enlarged --scale K times (default 1)\n"
         "  --aspect 4:3      --png and --gif pictures as a VGA monitor shows them: 1600 x 1200,\n"
         "                    each pixel 5 wide and 6 high (not with --scale)\n"
         "  --video FILE      a video of passes --from A to --to B, 1600 x 1200, a frame a pass "
         "at\n"
         "                    the CRT's 70.086 Hz; FILE ends in .mp4 (H.264), .webm (VP9) or\n"
         "                    .mkv (FFV1, lossless)\n"
         "  --fps N           the video at N (1..240) frames a second instead, each frame the\n"
         "                    picture on the screen at its start\n"
         "  --com FILE        run this DOS program (INTRO.COM) on the emulated x86 instead\n"
         "  --message TEXT    the native intro scrolls TEXT (1..255 printable ASCII characters)\n"
         "  --help            this text\n";
}

tester::Scenario ScriptOf(const Options& options) {
  tester::Scenario scenario;
  scenario.frames = options.frames;
  scenario.keys = options.keys;
  scenario.break_pass = options.break_pass;
  return scenario;
}

std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  bool scale_given = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--help" || option == "-h") {
      options.help = true;
      continue;
    }
    if (option.rfind("--", 0) != 0) return "unexpected argument \"" + option + "\"";
    if (std::find(std::begin(kOptionsWithValues), std::end(kOptionsWithValues), option) ==
        std::end(kOptionsWithValues))
      return "unknown option " + option;
    if (i + 1 == arguments.size()) return option + " needs a value";
    const std::string& value = arguments[++i];
    // A number of at least `lowest` (and at most `highest`), or why the text is not one.
    std::string problem;
    auto number = [&](const std::string& text, int lowest, int highest = kLargestNumber) {
      const auto parsed = Number(text);
      if (const auto* message = std::get_if<std::string>(&parsed)) {
        problem = option + ": " + *message;
        return 0;
      }
      const int n = std::get<int>(parsed);
      if (n < lowest || n > highest)
        problem = option + ": " + text + " is out of range (" + std::to_string(lowest) + ".." +
                  std::to_string(highest) + ")";
      return n;
    };
    auto bad = [&](const std::string& form) {
      return option + " takes " + form + ", not \"" + value + "\"";
    };
    if (option == "--frames" || option == "--break" || option == "--from" || option == "--to") {
      const int n = number(value, 1);
      if (!problem.empty()) return problem;
      (option == "--frames" ? options.frames
       : option == "--from" ? options.capture_from
       : option == "--to"   ? options.capture_to
                            : options.break_pass.emplace()) = n;
    } else if (option == "--scale") {
      const int n = number(value, 1, 16);
      if (!problem.empty()) return problem;
      options.gif_scale = n;
      scale_given = true;
    } else if (option == "--fps") {
      const int n = number(value, 1, kMostFramesASecond);
      if (!problem.empty()) return problem;
      options.video_fps = n;
    } else if (option == "--aspect") {
      if (value != "4:3") return bad("4:3");
      options.four_by_three = true;
    } else if (option == "--key") {
      const auto parsed = PassAndRest(value);
      if (!parsed) return bad("F:KEY");
      const int pass = number(parsed->first, 0);
      if (!problem.empty()) return problem;
      const auto entry = pc::KeyByName(parsed->second);
      if (!entry) return "--key: unknown key \"" + parsed->second + "\"; use " + pc::KeyNamesHelp();
      options.keys.push_back({pass, *entry});
    } else if (option == "--dump" || option == "--png") {
      const auto parsed = PassAndRest(value);
      if (!parsed) return bad("F:FILE");
      const int pass = number(parsed->first, 1);
      if (!problem.empty()) return problem;
      (option == "--dump" ? options.dumps : options.pngs).push_back({pass, parsed->second});
    } else if (option == "--trace") {
      options.trace = value;
    } else if (option == "--com") {
      options.com = value;
    } else if (option == "--message") {
      if (const std::string error = maker::MessageError(value); !error.empty())
        return "--message: " + error;
      options.message = value;
    } else if (option == "--video") {
      options.video = value;
    } else {
      options.gif = value;
    }
  }
  if (options.capture_from > options.capture_to) return "--from must not come after --to";
  if (options.four_by_three && scale_given) return "--aspect and --scale exclude each other";
  if (options.video_fps && !options.video) return "--fps is for --video";
  if (options.message && options.com)
    return "--message is for the native intro; a DOS program has its own (intro-maker makes one)";
  return options;
}

}  // namespace intro_run
