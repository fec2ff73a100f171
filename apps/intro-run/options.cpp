#include "apps/intro-run/options.h"

#include "pc/keys.h"

namespace intro_run {

namespace {

constexpr int kLargestNumber = 100'000'000;

std::optional<int> Number(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > kLargestNumber) return std::nullopt;
  return value;
}

// "F:REST" with F a number of at least `lowest`.
std::optional<std::pair<int, std::string>> PassAndRest(const std::string& text, int lowest) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const auto pass = Number(text.substr(0, colon));
  if (!pass || *pass < lowest || colon + 1 == text.size()) return std::nullopt;
  return std::pair{*pass, text.substr(colon + 1)};
}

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
         "  --com FILE        run this DOS program (INTRO.COM) on the emulated x86 instead\n"
         "  --help            this text\n";
}

std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--help" || option == "-h") {
      options.help = true;
      continue;
    }
    if (option.rfind("--", 0) != 0) return "unexpected argument \"" + option + "\"";
    if (i + 1 == arguments.size()) return option + " needs a value";
    const std::string& value = arguments[++i];
    auto bad = [&](const std::string& form) {
      return option + " takes " + form + ", not \"" + value + "\"";
    };
    if (option == "--frames") {
      const auto n = Number(value);
      if (!n || *n < 1) return bad("a pass number of at least 1");
      options.frames = *n;
    } else if (option == "--key") {
      const auto parsed = PassAndRest(value, 0);
      if (!parsed) return bad("F:KEY");
      const auto entry = pc::KeyByName(parsed->second);
      if (!entry) return "--key: unknown key \"" + parsed->second + "\"; use " + pc::KeyNamesHelp();
      options.keys.push_back({parsed->first, *entry});
    } else if (option == "--break") {
      const auto n = Number(value);
      if (!n || *n < 1) return bad("a pass number of at least 1");
      options.break_pass = *n;
    } else if (option == "--dump" || option == "--png") {
      const auto parsed = PassAndRest(value, 1);
      if (!parsed) return bad("F:FILE with F at least 1");
      (option == "--dump" ? options.dumps : options.pngs)
          .push_back({parsed->first, parsed->second});
    } else if (option == "--trace") {
      options.trace = value;
    } else if (option == "--com") {
      options.com = value;
    } else if (option == "--gif") {
      options.gif = value;
    } else if (option == "--from" || option == "--to" || option == "--scale") {
      const auto n = Number(value);
      if (!n || *n < 1 || (option == "--scale" && *n > 16))
        return bad(option == "--scale" ? "a whole number 1..16" : "a pass number of at least 1");
      (option == "--from" ? options.gif_from
       : option == "--to" ? options.gif_to
                          : options.gif_scale) = *n;
    } else {
      return "unknown option " + option;
    }
  }
  if (options.gif_from > options.gif_to) return "--from must not come after --to";
  return options;
}

}  // namespace intro_run
