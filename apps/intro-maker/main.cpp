// intro-maker: the intro with a sysop's own text, ready to upload: INTRO.COM, FILE_ID.DIZ,
// INTRO.ZIP (the two, as the release packs them), intro.html, the self-contained web page, and
// intro.gif and intro.mp4 of the text scrolling, in a loop.
//
//   intro-maker --message TEXT [--board NAME] [--ad-version X.Y] [--about LINE]... [--zip NAME]
//               [--no-media] --output DIR
//
// Needs no compiler: INTRO.COM's parts and the web page are built in, and the intro that the
// GIF and the video show runs here, as intro-run runs it.
#include <unistd.h>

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
#include "apps/intro-maker/made_media.h"
#include "apps/intro-maker/old_files.h"
#include "apps/intro-maker/output_names.h"
#include "maker/board_ad.h"
#include "util/json_string.h"
#include "util/option_table.h"
#include "util/project_identity.h"
#include "util/signal_cleanup.h"
#include "util/tool_answers.h"

namespace {

const util::Option kOptions[] = {
    {"--message", "TEXT", "1 to 255 characters, printable ASCII (space to ~)"},
    {"--board", "NAME",
     "the board's name, 1 to 30 such characters with no space at either end, for FILE_ID.DIZ's "
     "first line and the page's title (default: " INTRO_BOARD_NAME ")"},
    {"--ad-version", "X.Y",
     "the ad's own version on that line: digits, a dot, digits, 4 characters at most (default "
     "1.0)"},
    {"--about", "LINE",
     "a line about the board for FILE_ID.DIZ, after its first: its number or telnet address, "
     "sysop, software, hours; 1 to 45 such characters, no space at either end; up to 9 of them",
     true},
    {"--zip", "NAME",
     "the ZIP's name, an upper-case 8.3 DOS name ending in .ZIP (default INTRO.ZIP)"},
    {"--no-media", nullptr, "no intro.gif and intro.mp4, which take a while to make"},
    {"--pad-to-loop", nullptr,
     "spaces after TEXT up to a multiple of 25 characters, so that the bars' swing and the text "
     "come round together and the GIF and the video loop in one round of the text"},
    {"--output", "DIR", "the folder to write into, made if missing; each file whole or not"},
    {"--help", nullptr, "this text"},
    {"--version", nullptr, "the version of intro-maker"},
};

const std::string kUsage =
    "usage: intro-maker --message TEXT [--board NAME] [--ad-version X.Y] [--about LINE]...\n"
    "                   [--zip NAME] [--no-media] [--pad-to-loop] --output DIR\n"
    "Makes the intro with TEXT as its scroller's message: DIR/INTRO.COM, DIR/FILE_ID.DIZ,\n"
    "DIR/INTRO.ZIP (the two packed for boards and DOS), DIR/intro.html (the web page), and\n"
    "DIR/intro.gif and DIR/intro.mp4, TEXT scrolling in a loop. The files land together, or "
    "none.\n" +
    util::OptionsHelp(kOptions, 20) +
    "FILE_ID.DIZ holds \"NAME vX.Y - BBS ad\", the --about lines, then what the file is and\n"
    "needs: 10 lines at most. The ZIP's entries are dated SOURCE_DATE_EPOCH (seconds since\n"
    "1970) when it is set, else now.\n";

struct Options {
  std::optional<std::string> message, output;
  maker::BoardAd ad;
  bool media = true;
  bool pad_to_loop = false;
};

const util::ToolAnswers kAnswers("intro-maker", kUsage);

// The options, or a usage error's message; "--help" or "--version" when one was asked for.
std::variant<Options, std::string> Parse(int argc, char** argv) {
  Options options;
  const auto take = [&](const util::Option& option, const std::string& value) -> std::string {
    const std::string_view name = option.name;
    if (name == "--no-media")
      options.media = false;
    else if (name == "--pad-to-loop")
      options.pad_to_loop = true;
    else if (!option.form)
      return std::string(name);  // --help or --version, answered at once
    else if (name == "--about")
      options.ad.about.push_back(value);
    else
      (name == "--message"      ? options.message.emplace()
       : name == "--output"     ? options.output.emplace()
       : name == "--board"      ? options.ad.board_name
       : name == "--ad-version" ? options.ad.version
                                : options.ad.zip_name) = value;
    return "";
  };
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (std::string error = util::ReadOptions(words, kOptions, take); !error.empty()) return error;
  if (!options.message || !options.output) return std::string("needs --message and --output");
  if (options.output->empty()) return util::NeedsValue("--output");
  if (const auto error = maker::FirstFieldError(*options.message, options.ad))
    return error->option + std::string(": ") + error->message;
  if (options.pad_to_loop)
    if (std::string error = intro_maker::PadToLoop(*options.message); !error.empty()) return error;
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

// The closing line: each file written, with its size. The GIF and the video have theirs in
// their temporary files, not yet committed.
std::string WrittenLine(const std::string& folder, const intro_maker::MadeFiles& made,
                        const intro_maker::Outputs& media) {
  std::string line = "intro-maker: " + folder + ":";
  const auto add = [&](const std::string& name, std::uintmax_t size) {
    line += (line.back() == ':' ? " " : ", ") + name + " (" + std::to_string(size) + " bytes)";
  };
  for (const intro_maker::MadeFile& file : made.files) add(file.name, file.bytes.size());
  for (const auto& output : media) {
    std::error_code error;
    add(std::filesystem::path(output->path()).filename().string(),
        std::filesystem::file_size(util::OutputFile::TemporaryPath(output->path(), getpid()),
                                   error));
  }
  return line + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = Parse(argc, argv);
  if (const auto* message = std::get_if<std::string>(&parsed)) return kAnswers.Answer(*message);
  const Options& options = std::get<Options>(parsed);
  const auto moment = ZipMoment();
  if (const auto* error = std::get_if<std::string>(&moment)) return kAnswers.Fail(*error);

  const auto files =
      intro_maker::MakeFiles(*options.message, options.ad, std::get<int64_t>(moment));
  if (const auto* error = std::get_if<std::string>(&files)) return kAnswers.Fail(*error);
  const intro_maker::MadeFiles& made = std::get<intro_maker::MadeFiles>(files);
  util::CleanUpOnSignals();  // Ctrl-C leaves no temporary file

  std::error_code folder_error;
  std::filesystem::create_directories(*options.output, folder_error);
  if (folder_error)
    return kAnswers.Fail(*options.output + ": cannot make the folder: " + folder_error.message());
  // The names are looked at before the GIF and the video take their while.
  std::vector<std::string> paths;
  for (const intro_maker::MadeFile& file : made.files)
    paths.push_back((std::filesystem::path(*options.output) / file.name).string());
  if (options.media)
    for (const char* name : intro_maker::kMediaNames)
      paths.push_back((std::filesystem::path(*options.output) / name).string());
  if (std::string problem = intro_maker::OutputNamesProblem(paths); !problem.empty())
    return kAnswers.Fail(problem);
  intro_maker::Outputs media;
  if (options.media) {
    auto captured = intro_maker::CaptureMedia(*options.output, *options.message);
    if (const auto* error = std::get_if<std::string>(&captured)) return kAnswers.Fail(*error);
    media = std::move(std::get<intro_maker::Outputs>(captured));
  }
  std::vector<util::OutputFile*> written_before;
  for (const auto& output : media) written_before.push_back(output.get());
  if (const std::string error = intro_maker::WriteAll(*options.output, made, written_before,
                                                      WrittenLine(*options.output, made, media));
      !error.empty())
    return kAnswers.Fail(error);
  std::cerr << intro_maker::NoticeOfFilesLeft(*options.output, paths);
  if (!made.has_page)
    std::cerr << "intro-maker: this intro-maker was built without the web page (emscripten was "
                 "missing), so it wrote no intro.html\n";
  return 0;
}
