/*
 * Finds, after a new set has been written, the files in the output folder that look like an
 * earlier ad's, and words one line about them. Entries are sifted by kind and against the names
 * just written, then matched by fixed name or, for a ZIP, by content. A ZIP that cannot be read is
 * passed over.
 */
#include "apps/intro-maker/old_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "util/json_string.h"
#include "util/read_file.h"

namespace intro_maker {

namespace {

// Larger than any ZIP intro-maker makes (a .COM of under 64 KiB and its FILE_ID.DIZ).
constexpr size_t kLargestAdZip = size_t(1) << 20;

const char* const kAdNames[] = {"intro.html", "intro.gif", "intro.mp4"};

bool IsZipName(std::string name) {
  // tolower is undefined for negative values, hence the unsigned char.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return name.size() > 4 && name.ends_with(".zip");
}

// Whether the ZIP at `path` holds an ad's files: their names are in its headers.
bool HoldsAnAd(const std::filesystem::path& path) {
  const util::FileRead read = util::ReadFileWhole(path.string(), kLargestAdZip, true);
  if (!read) return false;
  // Entry names are stored uncompressed in a ZIP, so a plain byte search finds them without
  // unpacking.
  const std::string_view bytes(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  return bytes.find("INTRO.COM") != bytes.npos && bytes.find("FILE_ID.DIZ") != bytes.npos;
}

}  // namespace

std::string NoticeOfFilesLeft(const std::string& folder, const std::vector<std::string>& made) {
  std::vector<std::string> made_names;
  for (const std::string& path : made)
    made_names.push_back(std::filesystem::path(path).filename().string());
  std::vector<std::string> left;
  std::error_code error;
  // With `error` given, a folder that cannot be opened yields no entries, not an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // is_regular_file follows links, so links need their own test.
    if (!entry.is_regular_file(error) || entry.is_symlink(error) ||
        std::find(made_names.begin(), made_names.end(), name) != made_names.end())
      continue;
    const bool ad_name =
        std::find(std::begin(kAdNames), std::end(kAdNames), name) != std::end(kAdNames);
    if (ad_name || (IsZipName(name) && HoldsAnAd(entry.path()))) left.push_back(name);
  }
  if (left.empty()) return {};
  // Directory order is unspecified; sorting by bytes puts INTRO.ZIP before intro.gif.
  std::sort(left.begin(), left.end());
  std::string line = "intro-maker: " + folder + ": left from before, and not of this ad:";
  for (const std::string& name : left)
    line += (line.back() == ':' ? " " : ", ") + util::Quoted(name);
  return line + " (remove them if they were an earlier ad's)\n";
}

}  // namespace intro_maker
