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
#include "intro/native_message.h"
#include "maker/board_ad.h"
#include "util/json_string.h"
#include "util/option_table.h"
#include "util/project_identity.h"
#include "util/signal_cleanup.h"
#include "util/tool_answers.h"

namespace {

// ReadInto fills these through OptionTable's rows, and Parse then applies the rules that span
// several options. Once Parse has returned an Options, `message` and `output` both hold a value
// (with --compose the message is filled in there), which is why main dereferences them without a
// test.
struct Options {
  std::optional<std::string> message, output;
  maker::BoardAd ad;
  bool compose = false;
  bool no_media = false;
  bool pad_to_loop = false;
};

using Row = util::OptionRow<Options>;

// A field of the ad.
template <class Field>
util::OptionField<Options> IntoAd(Field maker::BoardAd::*field) {
  // The pointer to member is captured by value, and the `auto&` return type hands back the field
  // itself. Returning a copy would leave options.ad at its defaults whatever the command line
  // said.
  return util::Into<Options>([field](auto& options) -> auto& { return options.ad.*field; });
}

// The ad's options, its details' from their table (maker/board_details.h) in its order.
const std::vector<Row>& OptionTable() {
  // Each detail's help, kept for the table to point at.
  static const std::vector<std::string> detail_help = [] {
    // The table's rows keep only c_str() pointers into these strings, so they must live as long as
    // the table and must not move. Being static and complete before the table is built gives both.
    std::vector<std::string> help;
    for (const maker::DetailField& field : maker::DetailFields())
      help.push_back(std::string(field.label) + "; up to " + std::to_string(field.max_length) +
                     " characters (optional)");
    return help;
  }();
  // Built by the same walk over DetailFields() as detail_help, so that index i means the same
  // detail in both lists and in `fields` below. A filter or a sort added to one of them would pair
  // a name with another detail's help.
  static const std::vector<std::string> detail_names = [] {
    std::vector<std::string> names;
    for (const maker::DetailField& field : maker::DetailFields())
      names.push_back(std::string("--") + field.name);
    return names;
  }();
  static const std::string bar_color_help = [] {
    // The separator goes before each name but the first, told by `names` still being empty:
    // choices "a" and "b" give "a, b".
    std::string names;
    for (const maker::ColorChoice& choice : maker::ColorChoices())
      names += (names.empty() ? "" : ", ") + std::string(choice.name);
    return "the bars' colour at their ends, white in their middle: a name (" + names +
           ") or R,G,B of 0 to 63 each (default " + maker::DefaultBarColor + ")";
  }();
  // Built last of the four statics, since its rows point into the strings of the other three.
  static const std::vector<Row> table = [] {
    std::vector<Row> rows = {
        {"--message", "TEXT", "1 to 255 characters, printable ASCII (space to ~)",
         util::Into(&Options::message)},
        {"--compose", nullptr,
         "the message made of the board's name and its details, in place of --message",
         util::Into(&Options::compose)},
        {"--board", "NAME",
         "the board's name, 1 to 30 such characters with no space at either end, for "
         "FILE_ID.DIZ's first line and the page's title (default: {default})",
         IntoAd(&maker::BoardAd::board_name)},
        {"--ad-version", "X.Y",
         "the ad's own version on that line: digits, a dot, digits, 4 characters at most "
         "(default {default})",
         IntoAd(&maker::BoardAd::version)},
    };
    const auto fields = maker::DetailFields();
    // The details' rows are appended here, between --ad-version and --about, which fixes their
    // place in the table. The lambda copies the `value` member pointer because `i` and `fields`
    // are gone by the time an option is read.
    for (std::size_t i = 0; i < fields.size(); ++i)
      rows.push_back({detail_names[i].c_str(), fields[i].form, detail_help[i].c_str(),
                      util::Into<Options>([value = fields[i].value](auto& options) -> auto& {
                        return options.ad.details.*value;
                      })});
    rows.insert(
        rows.end(),
        {
            {"--about", "LINE",
             "another line about the board for FILE_ID.DIZ, after the details' lines; 1 to 45 "
             "such characters, no space at either end; the details and these, 9 lines at most",
             IntoAd(&maker::BoardAd::about), util::OptionRule{.repeatable = true}},
            {"--bar-color", "COLOUR", bar_color_help.c_str(), IntoAd(&maker::BoardAd::bar_color)},
            {"--text-color", "COLOUR", "the text's colour, the same way (default {default})",
             IntoAd(&maker::BoardAd::text_color)},
            {"--zip", "NAME",
             "the ZIP's name, an upper-case 8.3 DOS name ending in .ZIP (default: made from the "
             "board's name, RUSTYMOD.ZIP for The Rusty Modem; INTRO.ZIP for " INTRO_BOARD_NAME ")",
             IntoAd(&maker::BoardAd::zip_name)},
            {"--com", "NAME",
             "the program's name, the same way ending in .COM; the web page is named after it, "
             "in lower case (rustymod.html)",
             IntoAd(&maker::BoardAd::com_name)},
            {"--no-media", nullptr, "no intro.gif and intro.mp4, which take a while to make",
             util::Into(&Options::no_media)},
            {"--pad-to-loop", nullptr,
             "spaces after TEXT up to a multiple of 25 characters, so that the bars' swing and "
             "the text come round together and the GIF and the video loop in one round of the "
             "text",
             util::Into(&Options::pad_to_loop)},
            {"--output", "DIR", "the folder to write into, made if missing; each file whole or not",
             util::Into(&Options::output), util::OptionRule{.filled = true}},
            {"--help", nullptr, "this text", util::Answer<Options>()},
            {"--version", nullptr, "the version of intro-maker", util::Answer<Options>()},
        });
    return rows;
  }();
  return table;
}

// The text is built on the first call and kept, so the reference returned stays valid. That first
// call comes from kAnswers below, before main starts, and it builds the option table as well.
const std::string& Usage() {
  static const std::string usage =
      "usage: intro-maker (--message TEXT | --compose) [--board NAME] [--ad-version X.Y]\n"
      "                   [--telnet HOST:PORT] [--ssh HOST:PORT] [--web ADDRESS] ... [--about "
      "LINE]...\n"
      "                   [--bar-color COLOUR] [--text-color COLOUR] [--zip NAME] [--com NAME]\n"
      "                   [--no-media] [--pad-to-loop] --output DIR\n"
      "Makes the intro with TEXT as its scroller's message: the program (DIR/INTRO.COM, or the\n"
      "name of the board's own), DIR/FILE_ID.DIZ, the ZIP (the two packed for boards and DOS),\n"
      "the web page (DIR/intro.html, or the board's own), and DIR/intro.gif and DIR/intro.mp4,\n"
      "TEXT scrolling in a loop; and the board's logon screen, STEM.ANS and STEM.ASC (in the ZIP "
      "too,\n"
      "STEM the ZIP's), its picture DIR/logon.png, and STEMA.ANS, an ANSImation of the intro\n"
      "that ends on it. The files land together, or none.\n" +
      util::OptionsHelp(OptionTable(), 20) +
      "FILE_ID.DIZ holds \"NAME vX.Y - BBS ad\", the details' lines, the --about lines, then what\n"
      "the file is and needs: 10 lines at most. The ZIP's entries are dated SOURCE_DATE_EPOCH\n"
      "(seconds since 1970) when it is set, else now.\n";
  return usage;
}

const util::ToolAnswers kAnswers("intro-maker", Usage());

// The options, or a usage error's message; "--help" or "--version" when one was asked for.
std::variant<Options, std::string> Parse(int argc, char** argv) {
  Options options;
  const std::vector<std::string> words(argv + 1, argv + argc);
  // "--help" and "--version" come back through this return too, ahead of the checks below, so
  // asking for help does not first need a --message and an --output.
  if (std::string error = util::ReadInto(words, OptionTable(), options); !error.empty())
    return error;
  if (options.compose && options.message)
    return std::string("--compose makes the message: it takes no --message");
  if ((!options.message && !options.compose) || !options.output)
    return std::string("needs --message (or --compose) and --output");
  // Composed before the field check, so that a message made from the details is held to the same
  // rules as one typed after --message.
  if (options.compose)
    options.message = maker::ComposedMessage(options.ad.board_name, options.ad.details);
  if (const auto error = maker::FirstFieldError(*options.message, options.ad))
    return error->option + std::string(": ") + error->message;
  // Padding comes after the rules have passed the text, and PadToLoop does its own length check.
  // With rounds of 25 characters, 30 become 50, while 251 would become 275, over the limit of 255,
  // and give an error. The text is changed in place, so INTRO.COM and the captures get the same
  // padded message.
  if (options.pad_to_loop)
    if (std::string error = intro_maker::PadToLoop(*options.message); !error.empty()) return error;
  return options;
}

// The moment the ZIP's entries carry, in seconds since 1970, or a message.
std::variant<int64_t, std::string> ZipMoment() {
  // Unset means now, but set and empty is an error: the empty text fails the check below.
  const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
  if (fixed == nullptr) return int64_t(std::time(nullptr));
  const std::string text = fixed;
  int64_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // from_chars accepts a minus sign and stops quietly at the first character that is no digit, so
  // both need their own test: "-5" is caught by its sign, "12x" because `end` stops at the x. A
  // count too large for 64 bits comes back in `error`.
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
    // Only the opening text ends in a colon, each entry ending in ")", so the last character tells
    // whether a comma is due: "intro-maker: out: A (10 bytes), B (20 bytes)".
    line += (line.back() == ':' ? " " : ", ") + name + " (" + std::to_string(size) + " bytes)";
  };
  for (const intro_maker::MadeFile& file : made.files) add(file.name, file.bytes.size());
  for (const auto& output : media) {
    std::error_code error;
    // The temporary's name is derived from the output's path and a process id, so this has to run
    // in the process that opened the output, before the commit renames the file.
    add(std::filesystem::path(output->path()).filename().string(),
        std::filesystem::file_size(util::OutputFile::TemporaryPath(output->path(), getpid()),
                                   error));
  }
  return line + "\n";
}

}  // namespace

// The steps go from cheap to costly: options, date and the files in memory come first, so that an
// error in them leaves the disk untouched. Then come the folder, the check of the names, the long
// captures, and last the one commit of everything.
int main(int argc, char** argv) {
  const auto parsed = Parse(argc, argv);
  // Parse's string may be a request for help or the version as well as an error, so it goes to
  // Answer; later failures go to Fail.
  if (const auto* message = std::get_if<std::string>(&parsed)) return kAnswers.Answer(*message);
  const Options& options = std::get<Options>(parsed);
  const auto moment = ZipMoment();
  if (const auto* error = std::get_if<std::string>(&moment)) return kAnswers.Fail(*error);

  const auto files =
      intro_maker::MakeFiles(*options.message, options.ad, std::get<int64_t>(moment));
  // The GIF's and the video's run shows the board's colours, as it shows its message.
  native_intro::UseColorsInNativeIntro(maker::ColorsOf(options.ad));
  if (const auto* error = std::get_if<std::string>(&files)) return kAnswers.Fail(*error);
  const intro_maker::MadeFiles& made = std::get<intro_maker::MadeFiles>(files);
  util::CleanUpOnSignals();  // Ctrl-C leaves no temporary file

  std::error_code folder_error;
  // A folder that exists already is no error here.
  std::filesystem::create_directories(*options.output, folder_error);
  if (folder_error)
    return kAnswers.Fail(*options.output + ": cannot make the folder: " + folder_error.message());
  // The names are looked at before the GIF and the video take their while.
  std::vector<std::string> paths;
  // `paths` serves twice: the check of the names before the captures, and the notice of leftovers
  // at the end, which takes it as the list of what this run wrote.
  for (const intro_maker::MadeFile& file : made.files)
    paths.push_back((std::filesystem::path(*options.output) / file.name).string());
  // With --no-media these names stay out, so an intro.gif from an earlier run is reported as left
  // over and not taken for a new one.
  if (!options.no_media)
    for (const char* name : intro_maker::kMediaNames)
      paths.push_back((std::filesystem::path(*options.output) / name).string());
  if (std::string problem = intro_maker::OutputNamesProblem(paths); !problem.empty())
    return kAnswers.Fail(problem);
  // Owns the captured outputs until main returns. It is declared outside the block because
  // `written_before` holds bare pointers to them, which WriteAll uses.
  intro_maker::Outputs media;
  if (!options.no_media) {
    auto captured = intro_maker::CaptureMedia(*options.output, *options.message);
    if (const auto* error = std::get_if<std::string>(&captured)) return kAnswers.Fail(*error);
    media = std::move(std::get<intro_maker::Outputs>(captured));
  }
  std::vector<util::OutputFile*> written_before;
  for (const auto& output : media) written_before.push_back(output.get());
  // WrittenLine is an argument, so it runs in full before WriteAll starts, while the captures
  // still have their temporary names.
  if (const std::string error = intro_maker::WriteAll(*options.output, made, written_before,
                                                      WrittenLine(*options.output, made, media));
      !error.empty())
    return kAnswers.Fail(error);
  // Goes to standard error, which keeps standard output to the announcement alone, and only after
  // the commit has succeeded.
  std::cerr << intro_maker::NoticeOfFilesLeft(*options.output, paths);
  // A build without the page still counts as success: the other files are in place and the status
  // is 0.
  if (!made.has_page)
    std::cerr << "intro-maker: this intro-maker was built without the web page (emscripten was "
                 "missing), so it wrote no intro.html\n";
  return 0;
}
