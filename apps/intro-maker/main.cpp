// intro-maker: the intro with a sysop's own text, ready to upload: INTRO.COM, FILE_ID.DIZ,
// INTRO.ZIP (the two, as the release packs them) and intro.html, the self-contained web page.
//
//   intro-maker --message TEXT [--board NAME] --output DIR
//
// Needs no compiler: INTRO.COM's parts and the web page are built in.
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "apps/intro-maker/made_files.h"
#include "message/message_rules.h"
#include "util/json_string.h"
#include "util/option_table.h"
#include "util/project_identity.h"
#include "util/signal_cleanup.h"
#include "util/tool_answers.h"

namespace {

const util::Option kOptions[] = {
    {"--message", "TEXT", "1 to 255 characters, printable ASCII (space to ~)"},
    {"--board", "NAME",
     "the board's name, 1 to 30 such characters, for FILE_ID.DIZ's first\nline and the page's "
     "title (default: " INTRO_BOARD_NAME ")"},
    {"--output", "DIR", "the folder to write into, made if missing; each file whole or not"},
    {"--help", nullptr, "this text"},
    {"--version", nullptr, "the version of intro-maker"},
};

const std::string kUsage =
    "usage: intro-maker --message TEXT [--board NAME] --output DIR\n"
    "Makes the intro with TEXT as its scroller's message: DIR/INTRO.COM, DIR/FILE_ID.DIZ,\n"
    "DIR/INTRO.ZIP (the two packed for boards and DOS) and DIR/intro.html (the web page).\n" +
    util::OptionsHelp(kOptions, 18) +
    "The ZIP's entries are dated SOURCE_DATE_EPOCH (seconds since 1970) when it is set, else\n"
    "now.\n";

struct Options {
  std::optional<std::string> message, board, output;
};

const util::ToolAnswers kAnswers("intro-maker", kUsage);

// The options, or a usage error's message; "--help" or "--version" when one was asked for.
std::variant<Options, std::string> Parse(int argc, char** argv) {
  Options options;
  const auto take = [&](const util::Option& option, const std::string& value) -> std::string {
    const std::string_view name = option.name;
    if (!option.form) return std::string(name);  // --help or --version, answered at once
    (name == "--message" ? options.message
     : name == "--board" ? options.board
                         : options.output) = value;
    return "";
  };
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (std::string error = util::ReadOptions(words, kOptions, take); !error.empty()) return error;
  if (!options.message || !options.output) return std::string("needs --message and --output");
  if (options.output->empty()) return util::NeedsValue("--output");
  if (std::string error = message::MessageError(*options.message); !error.empty())
    return "--message: " + error;
  if (!options.board) options.board = message::DefaultBoardName;
  if (std::string error = message::BoardNameError(*options.board); !error.empty())
    return "--board: " + error;
  return options;
}

// The moment the ZIP's entries carry, in seconds since 1970, or a message.
std::variant<int64_t, std::string> ZipMoment() {
  const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
  if (fixed == nullptr) return int64_t(std::time(nullptr));
  const std::string text = fixed;
  int64_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (text.empty() || text[0] == '-' || error != std::errc() || end != text.data() + text.size())
    return "SOURCE_DATE_EPOCH is " + util::Quoted(text) + ", not a count of seconds since 1970";
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = Parse(argc, argv);
  if (const auto* message = std::get_if<std::string>(&parsed)) return kAnswers.Answer(*message);
  const Options& options = std::get<Options>(parsed);
  const auto moment = ZipMoment();
  if (const auto* error = std::get_if<std::string>(&moment)) return kAnswers.Fail(*error);

  const auto files =
      intro_maker::MakeFiles(*options.message, *options.board, std::get<int64_t>(moment));
  if (const auto* error = std::get_if<std::string>(&files)) return kAnswers.Fail(*error);
  const intro_maker::MadeFiles& made = std::get<intro_maker::MadeFiles>(files);
  util::CleanUpOnSignals();  // Ctrl-C leaves no temporary file

  std::error_code folder_error;
  std::filesystem::create_directories(*options.output, folder_error);
  if (folder_error)
    return kAnswers.Fail(*options.output + ": cannot make the folder: " + folder_error.message());
  const std::string announcement =
      "intro-maker: " + *options.output + ": INTRO.COM (" + std::to_string(made.intro_com_size) +
      " bytes), FILE_ID.DIZ, INTRO.ZIP" + (made.has_page ? ", intro.html" : "") + "\n";
  if (const std::string error = intro_maker::WriteAll(*options.output, made, announcement);
      !error.empty())
    return kAnswers.Fail(error);
  if (!made.has_page)
    std::cerr << "intro-maker: this intro-maker was built without the web page (emscripten was "
                 "missing), so it wrote no intro.html\n";
  return 0;
}
