#include "maker/board_ad.h"

#include <algorithm>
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

// The rules of a file's name given as `what` ("the archive's name"), ending in `extension`.
std::string FileNameError(std::string_view what, std::string_view name,
                          std::string_view extension) {
  if (name.empty()) return "";  // made from the board's name
  const bool fits = zip::IsDosName(name) && name.ends_with(extension);
  if (fits && !zip::IsDosDeviceName(name)) return "";
  return Said({what, ", ", util::Quoted(name),
               fits ? ", is the name of a DOS device, which no DOS can keep as a file"
                    : Said({", is not an upper-case 8.3 DOS name ending in ", extension,
                            ", such as RUSTY", extension})});
}

bool IsLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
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
  if (std::string error = ColorError("the bars' colour", ad.bar_color); !error.empty())
    return FieldError{"--bar-color", std::move(error)};
  if (std::string error = ColorError("the text's colour", ad.text_color); !error.empty())
    return FieldError{"--text-color", std::move(error)};
  if (std::string error = FileNameError("the archive's name", ad.zip_name, ".ZIP"); !error.empty())
    return FieldError{"--zip", std::move(error)};
  if (std::string error = FileNameError("the program's name", ad.com_name, ".COM"); !error.empty())
    return FieldError{"--com", std::move(error)};
  return std::nullopt;
}

std::string BaseNameOf(std::string_view board_name) {
  if (board_name == message::DefaultBoardName) return OwnProgramBaseName;
  for (const std::string_view article : {"The ", "THE ", "the ", "A ", "a "})
    if (board_name.starts_with(article) && board_name.size() > article.size())
      board_name.remove_prefix(article.size());
  std::string base;
  for (const char c : board_name) {
    const char upper = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
    if (IsLetterOrDigit(upper) && base.size() < 8) base += upper;
  }
  if (base.empty()) return "BBS";
  if (zip::IsDosDeviceName(base)) base += "BBS";
  return base;
}

std::string ZipNameOf(const BoardAd& ad) {
  return ad.zip_name.empty() ? BaseNameOf(ad.board_name) + ".ZIP" : ad.zip_name;
}

std::string ComNameOf(const BoardAd& ad) {
  return ad.com_name.empty() ? BaseNameOf(ad.board_name) + ".COM" : ad.com_name;
}

std::string PageNameOf(const BoardAd& ad) {
  // The program's name without its extension (a name the rules refuse may have none).
  std::string base = ComNameOf(ad);
  base.resize(std::min(base.size(), base.rfind('.')));
  for (char& c : base)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return base + ".html";
}

com_image::IntroColors ColorsOf(const BoardAd& ad) {
  return {ColorOf(ad.bar_color).value_or(com_image::IntroColors{}.bar_end),
          ColorOf(ad.text_color).value_or(com_image::IntroColors{}.text)};
}

}  // namespace maker
