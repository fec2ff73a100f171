// make_zip: packs files into a ZIP archive for boards and DOS, dated with a fixed moment so
// that the archive is the same from build to build.
//   make_zip --date-from DATE_FILE --output ARCHIVE FILE...
// DATE_FILE holds the moment as seconds since 1970-01-01 00:00:00 UTC (a SOURCE_DATE_EPOCH).
// Each FILE, a plain file, becomes an entry under its own name, which must be an upper-case
// 8.3 DOS name, not a DOS device's, and the name of no other entry.

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "util/json_string.h"
#include "util/option_table.h"
#include "util/read_file.h"
#include "util/signal_cleanup.h"
#include "util/tool_answers.h"
#include "zip/dos_name.h"
#include "zip/zip_writer.h"

namespace {

struct Options {
  std::string date_file, archive;
  std::vector<std::string> files;
};

const std::vector<util::OptionRow<Options>> kOptions = {
    {"--date-from", "DATE_FILE", "the file that holds the moment", util::Into(&Options::date_file),
     util::OptionRule{.filled = true}},
    {"--output", "ARCHIVE", "the archive to write, whole or not at all",
     util::Into(&Options::archive), util::OptionRule{.filled = true}},
    {"--help", nullptr, "this text", util::Answer<Options>()},
    {"--version", nullptr, "the version of make_zip", util::Answer<Options>()},
};

const std::string kUsage =
    "usage: make_zip --date-from DATE_FILE --output ARCHIVE FILE...\n"
    "Packs each FILE (a plain file with an upper-case 8.3 DOS name) into ARCHIVE, a ZIP for\n"
    "MS-DOS, every entry dated with the moment in DATE_FILE (seconds since 1970, UTC).\n" +
    util::OptionsHelp(kOptions, 25);

// A date file holds a figure and a line end; more than this cannot be one.
constexpr size_t kMaxDateFileSize = 64;

const util::ToolAnswers kAnswers("make_zip", kUsage);

// Why a file could not be read, in this tool's words.
std::string ReasonOf(const util::FileRead& read) {
  using Problem = util::FileRead::Problem;
  switch (read.problem) {
    case Problem::kDirectory:
      return "it is a folder";
    case Problem::kNotPlain:
      return "it is not a plain file";
    case Problem::kMissing:
    case Problem::kUnreadable:
      return std::strerror(read.error);
    case Problem::kNoMemory:
      return "it is too large to hold in memory (" + std::to_string(read.size.value_or(0)) +
             " bytes)";
    default:
      return read.Message();
  }
}

// The seconds since 1970, a run of digits with at most a line end after it.
std::optional<int64_t> SecondsIn(const std::vector<uint8_t>& text) {
  const std::string digits(text.begin(), text.end());
  const std::size_t end = digits.find_last_not_of("\r\n") + 1;
  int64_t seconds = 0;
  const auto [rest, error] = std::from_chars(digits.data(), digits.data() + end, seconds);
  if (end == 0 || error != std::errc() || rest != digits.data() + end || digits[0] == '-')
    return std::nullopt;
  return seconds;
}

// Whether the two paths name one file that exists (by another spelling or through a link too).
bool SameFile(const std::string& one, const std::string& other) {
  struct stat first, second;
  return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The options, or a usage error's message; "--help" or "--version" when one was asked for.
std::variant<Options, std::string> Parse(int argc, char** argv) {
  Options options;
  // Every other word is a file to pack; one like "-x" is an option this tool does not have.
  const auto file = [&](const std::string& word) -> std::string {
    if (word.starts_with("-") && word != "-") return util::UnknownOption(word);
    options.files.push_back(word);
    return "";
  };
  const std::vector<std::string> words(argv + 1, argv + argc);
  if (std::string error = util::ReadInto(words, kOptions, options, file); !error.empty())
    return error;
  if (options.date_file.empty() || options.archive.empty() || options.files.empty())
    return std::string("needs --date-from, --output and at least one file");
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = Parse(argc, argv);
  if (const auto* message = std::get_if<std::string>(&parsed)) return kAnswers.Answer(*message);
  const Options& options = std::get<Options>(parsed);
  util::CleanUpOnSignals();  // Ctrl-C leaves no temporary archive

  // The archive replaces the file at its name, which must not be one that it is made from.
  std::vector<std::string> inputs = options.files;
  inputs.push_back(options.date_file);
  for (const std::string& input : inputs)
    if (SameFile(options.archive, input))
      return kAnswers.Fail("the archive " + options.archive + " would overwrite " + input +
                           ", which it is made from");

  // A file longer than a date holds none; an endless device is not read to its end.
  const util::FileRead date_text = util::ReadFileWhole(options.date_file, kMaxDateFileSize);
  if (!date_text && date_text.problem != util::FileRead::Problem::kTooLarge)
    return kAnswers.Fail("cannot read the date from " + options.date_file + ": " +
                         ReasonOf(date_text));
  const auto seconds = date_text ? SecondsIn(date_text.bytes) : std::nullopt;
  if (!seconds)
    return kAnswers.Fail(options.date_file + " does not hold a count of seconds since 1970");

  std::vector<zip::ZipEntry> entries;
  std::map<std::string, std::string> file_of_entry;
  for (const std::string& file : options.files) {
    const std::string name = std::filesystem::path(file).filename().string();
    if (!zip::IsDosName(name))
      return kAnswers.Fail(util::Escaped(name, util::kShownEscapes) +
                           " is not a DOS name (upper case, at most 8 characters, a dot, 3)");
    if (zip::IsDosDeviceName(name))
      return kAnswers.Fail(name +
                           " is the name of a DOS device, which no DOS can extract as a file");
    if (const auto [other, fresh] = file_of_entry.emplace(name, file); !fresh)
      return kAnswers.Fail(name + " would be packed twice, from " + other->second + " and " + file);
    // Its size is looked at before a byte of it is read.
    util::FileRead read = util::ReadFileWhole(file, zip::MaxEntrySize, true);
    if (read.problem == util::FileRead::Problem::kTooLarge)
      return kAnswers.Fail(zip::EntryTooLarge(name));
    if (!read) return kAnswers.Fail("cannot read " + file + ": " + ReasonOf(read));
    entries.push_back({name, std::move(read.bytes)});
  }
  const std::string error = zip::WriteZip(options.archive, entries, zip::DosDateTimeOf(*seconds));
  return error.empty() ? 0 : kAnswers.Fail(error);
}
