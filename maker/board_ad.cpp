#include "maker/board_ad.h"

#include <initializer_list>

#include "maker/file_id_diz.h"
#include "util/json_string.h"
#include "zip/dos_name.h"

namespace maker {

namespace {

// A message of these parts, one after the other: one function for every message here, which
// the page's WebAssembly carries once.
std::string Said(std::initializer_list<std::string_view> parts) {
  std::string said;
  for (const std::string_view part : parts) said += part;
  return said;
}

std::string AdVersionError(std::string_view version) {
  static_assert(MaxAdVersionLength == 4, "the message says 4");
  const std::size_t dot = version.find('.');
  bool digits = dot != version.npos && dot > 0 && dot + 1 < version.size();
  for (std::size_t i = 0; digits && i < version.size(); ++i)
    digits = i == dot || (version[i] >= '0' && version[i] <= '9');
  if (digits && version.size() <= MaxAdVersionLength) return "";
  return Said({"the ad's version, ", util::Quoted(version),
               ", is not X.Y: digits, a dot and digits, 4 characters at most, such as 1.0 or "
               "2.11"});
}

std::string AboutError(const std::vector<std::string>& about, std::size_t detail_lines) {
  static_assert(MaxAboutLines == 9, "the message says 9");
  if (detail_lines + about.size() > MaxAboutLines)
    return Said(
        {"there are ", std::to_string(about.size()), " lines about the board",
         detail_lines ? Said({" and ", std::to_string(detail_lines), " of its details"}) : "",
         ": FILE_ID.DIZ has room for 9 after its first line"});
  for (std::size_t i = 0; i < about.size(); ++i)
    if (std::string error = message::AboutLineError(i + 1, about[i]); !error.empty()) return error;
  return "";
}

std::string ZipNameError(std::string_view name) {
  const bool fits = zip::IsDosName(name) && name.ends_with(".ZIP");
  if (fits && !zip::IsDosDeviceName(name)) return "";
  return Said({"the archive's name, ", util::Quoted(name),
               fits ? ", is the name of a DOS device, which no DOS can keep as a file"
                    : ", is not an upper-case 8.3 DOS name ending in .ZIP, such as RUSTY.ZIP"});
}

}  // namespace

std::optional<FieldError> FirstFieldError(std::string_view message, const BoardAd& ad) {
  const std::string head[] = {message::MessageError(message),
                              message::BoardNameError(ad.board_name), AdVersionError(ad.version)};
  const char* head_options[] = {"--message", "--board", "--ad-version"};
  for (std::size_t i = 0; i < std::size(head); ++i)
    if (!head[i].empty()) return FieldError{head_options[i], head[i]};
  if (auto problem = FirstDetailError(ad.details))
    return FieldError{Said({"--", problem->field->name}), std::move(problem->message)};
  if (std::string error = AboutError(ad.about, DetailLines(ad.details).size()); !error.empty())
    return FieldError{"--about", std::move(error)};
  if (std::string error = ZipNameError(ad.zip_name); !error.empty())
    return FieldError{"--zip", std::move(error)};
  return std::nullopt;
}

}  // namespace maker
