// make_zip: packs files into a ZIP archive for boards and DOS, dated with a fixed moment so
// that the archive is the same from build to build.
//   make_zip --date-from DATE_FILE --output ARCHIVE FILE...
// DATE_FILE holds the moment as seconds since 1970-01-01 00:00:00 UTC (a SOURCE_DATE_EPOCH).
// Each FILE becomes an entry under its own name, which must be an upper-case 8.3 DOS name.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "release/zip_writer.h"

namespace {

constexpr char Usage[] = "usage: make_zip --date-from DATE_FILE --output ARCHIVE FILE...\n";

int Fail(const std::string& message) {
  std::cerr << "make_zip: " << message << "\n";
  return 1;
}

int UsageError(const std::string& message) {
  std::cerr << "make_zip: " << message << "\n" << Usage;
  return 2;
}

std::optional<std::vector<uint8_t>> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return std::nullopt;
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

}  // namespace

int main(int argc, char** argv) {
  std::string date_file, archive;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "--date-from" || argument == "--output") && i + 1 < argc)
      (argument == "--output" ? archive : date_file) = argv[++i];
    else if (argument.starts_with("--"))
      return UsageError("unknown option " + argument);
    else
      files.push_back(argument);
  }
  if (date_file.empty() || archive.empty() || files.empty())
    return UsageError("needs a date file, an archive and at least one file");

  const auto date_text = ReadWhole(date_file);
  if (!date_text) return Fail("cannot read the date from " + date_file);
  const auto seconds = SecondsIn(*date_text);
  if (!seconds) return Fail(date_file + " does not hold a count of seconds since 1970");

  std::vector<release::ZipEntry> entries;
  for (const std::string& file : files) {
    const std::string name = std::filesystem::path(file).filename().string();
    if (!IsDosName(name))
      return Fail(name + " is not a DOS name (upper case, at most 8 characters, a dot, 3)");
    auto bytes = ReadWhole(file);
    if (!bytes) return Fail("cannot read " + file);
    entries.push_back({name, std::move(*bytes)});
  }
  const std::string error = release::WriteZip(archive, entries, release::DosDateTimeOf(*seconds));
  return error.empty() ? 0 : Fail(error);
}
