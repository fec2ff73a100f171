// make_zip: packs files into a ZIP archive for boards and DOS, dated with a fixed moment so
// that the archive is the same from build to build.
//   make_zip --date-from DATE_FILE --output ARCHIVE FILE...
// DATE_FILE holds the moment as seconds since 1970-01-01 00:00:00 UTC (a SOURCE_DATE_EPOCH).
// Each FILE, a plain file, becomes an entry under its own name, which must be an upper-case
// 8.3 DOS name, not a DOS device's, and the name of no other entry.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "release/zip_writer.h"
#include "util/tool_answers.h"

namespace {

constexpr char kUsage[] =
    "usage: make_zip --date-from DATE_FILE --output ARCHIVE FILE...\n"
    "Packs each FILE (a plain file with an upper-case 8.3 DOS name) into ARCHIVE, a ZIP for\n"
    "MS-DOS, every entry dated with the moment in DATE_FILE (seconds since 1970, UTC).\n"
    "  --date-from DATE_FILE  the file that holds the moment\n"
    "  --output ARCHIVE       the archive to write, whole or not at all\n"
    "  --help                 this text\n"
    "  --version              the version of make_zip\n";

// A date file holds a figure and a line end; more than this cannot be one.
constexpr size_t kMaxDateFileSize = 64;

const util::ToolAnswers kAnswers("make_zip", kUsage);

// Reads `path` up to `limit` bytes and one more, to tell that there were more, so that no
// endless device is read for ever; only a plain file when `plain_only`. Sets `error` on failure.
std::optional<std::vector<uint8_t>> Read(const std::string& path, size_t limit, bool plain_only,
                                         std::string& error) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  if (S_ISDIR(status.st_mode) || (plain_only && !S_ISREG(status.st_mode))) {
    error = S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a plain file";
    return std::nullopt;
  }
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  while (bytes.size() <= limit) {
    const size_t room = limit - bytes.size();
    const ssize_t n = read(file, buffer, room < sizeof buffer ? room + 1 : sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = std::strerror(errno);
    if (n <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  close(file);
  if (!error.empty()) return std::nullopt;
  return bytes;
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

bool IsDosName(const std::string& name) {
  static const std::regex dos_name("[A-Z0-9_-]{1,8}(\\.[A-Z0-9_-]{1,3})?");
  return std::regex_match(name, dos_name);
}

// DOS opens a device for these names, whatever their extension: a file so named cannot be
// extracted there.
bool IsDosDeviceName(const std::string& name) {
  static const std::regex device("(CON|PRN|AUX|NUL|CLOCK\\$|COM[1-9]|LPT[1-9])(\\..*)?");
  return std::regex_match(name, device);
}

struct Options {
  std::string date_file, archive;
  std::vector<std::string> files;
};

// The options, or a usage error's message; "--help" or "--version" when one was asked for.
std::variant<Options, std::string> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == util::kHelpAsked || argument == util::kVersionAsked) return argument;
    if (argument == "--date-from" || argument == "--output") {
      std::string& value = argument == "--output" ? options.archive : options.date_file;
      if (i + 1 == argc) return "option " + argument + " needs a value";
      if (!value.empty()) return "option " + argument + " is given twice";
      value = argv[++i];
      if (value.empty()) return "option " + argument + " needs a value";
    } else if (argument.starts_with("-") && argument != "-") {
      return "unknown option " + argument;
    } else {
      options.files.push_back(argument);
    }
  }
  if (options.date_file.empty() || options.archive.empty() || options.files.empty())
    return std::string("needs --date-from, --output and at least one file");
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = Parse(argc, argv);
  if (const auto* message = std::get_if<std::string>(&parsed)) return kAnswers.Answer(*message);
  const Options& options = std::get<Options>(parsed);

  std::string error;
  const auto date_text = Read(options.date_file, kMaxDateFileSize, false, error);
  if (!date_text)
    return kAnswers.Fail("cannot read the date from " + options.date_file + ": " + error);
  const auto seconds = SecondsIn(*date_text);
  if (!seconds)
    return kAnswers.Fail(options.date_file + " does not hold a count of seconds since 1970");

  std::vector<release::ZipEntry> entries;
  std::map<std::string, std::string> file_of_entry;
  for (const std::string& file : options.files) {
    const std::string name = std::filesystem::path(file).filename().string();
    if (!IsDosName(name))
      return kAnswers.Fail(name +
                           " is not a DOS name (upper case, at most 8 characters, a dot, 3)");
    if (IsDosDeviceName(name))
      return kAnswers.Fail(name +
                           " is the name of a DOS device, which no DOS can extract as a file");
    if (const auto [other, fresh] = file_of_entry.emplace(name, file); !fresh)
      return kAnswers.Fail(name + " would be packed twice, from " + other->second + " and " + file);
    auto bytes = Read(file, std::numeric_limits<size_t>::max(), true, error);
    if (!bytes) return kAnswers.Fail("cannot read " + file + ": " + error);
    entries.push_back({name, std::move(*bytes)});
  }
  error = release::WriteZip(options.archive, entries, release::DosDateTimeOf(*seconds));
  return error.empty() ? 0 : kAnswers.Fail(error);
}
