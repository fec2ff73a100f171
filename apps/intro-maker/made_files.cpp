#include "apps/intro-maker/made_files.h"

#include <filesystem>
#include <optional>

#include "apps/intro-maker/intro_page_template.h"
#include "maker/file_id_diz.h"
#include "maker/intro_com.h"
#include "maker/intro_page.h"
#include "release/zip_archive.h"
#include "util/output_file.h"

namespace intro_maker {

std::variant<MadeFiles, std::string> MakeFiles(std::string_view message,
                                               std::string_view board_name, int64_t seconds) {
  auto com = maker::IntroCom(maker::BuiltIntroParts(), message);
  if (const auto* error = std::get_if<std::string>(&com)) return *error;
  MadeFiles made;
  made.intro_com_size = std::get<std::vector<uint8_t>>(com).size();
  const std::string diz = maker::FileIdDiz(board_name, made.intro_com_size);
  made.files.push_back({"INTRO.COM", std::move(std::get<std::vector<uint8_t>>(com))});
  made.files.push_back({"FILE_ID.DIZ", std::vector<uint8_t>(diz.begin(), diz.end())});
  const std::vector<release::ZipEntry> entries = {{"INTRO.COM", made.files[0].bytes},
                                                  {"FILE_ID.DIZ", made.files[1].bytes}};
  made.files.push_back(
      {"INTRO.ZIP", release::ZipArchive(entries, release::DosDateTimeOf(seconds))});

  const std::string_view page = IntroPageTemplate();
  made.has_page = !page.empty();
  if (made.has_page) {
    const std::optional<std::string> html = maker::IntroPageFor(page, message, board_name);
    if (!html) return std::string("the built-in web page has no place for a message");
    made.files.push_back({"intro.html", std::vector<uint8_t>(html->begin(), html->end())});
  }
  return made;
}

std::string WriteAll(const std::string& folder, const MadeFiles& made) {
  std::vector<std::filesystem::path> written;
  for (const MadeFile& file : made.files) {
    const std::filesystem::path path = std::filesystem::path(folder) / file.name;
    if (const std::string error = util::WriteFileWhole(path.string(), file.bytes); !error.empty()) {
      std::error_code ignored;
      for (const auto& done : written) std::filesystem::remove(done, ignored);
      return error;
    }
    written.push_back(path);
  }
  return "";
}

}  // namespace intro_maker
