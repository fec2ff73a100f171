#include "apps/intro-maker/made_files.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "ansi_screens/terminal_picture.h"
#include "apps/intro-maker/intro_page_template.h"
#include "apps/intro-maker/made_ansimation.h"
#include "apps/intro-maker/output_names.h"
#include "maker/intro_page.h"
#include "maker/release_files.h"
#include "tester/png_file.h"
#include "util/output_file.h"
#include "util/tool_answers.h"

namespace intro_maker {

std::variant<MadeFiles, std::string> MakeFiles(std::string_view message, const maker::BoardAd& ad,
                                               int64_t seconds) {
  auto made = maker::MakeReleaseFiles(com_image::BuiltIntroParts(), message, ad, seconds);
  if (const auto* error = std::get_if<std::string>(&made)) return *error;
  maker::ReleaseFiles& release = std::get<maker::ReleaseFiles>(made);
  MadeFiles files;
  files.files.push_back({maker::ComNameOf(ad), std::move(release.intro_com)});
  files.files.push_back({"FILE_ID.DIZ", std::vector<uint8_t>(release.file_id_diz.begin(),
                                                             release.file_id_diz.end())});
  files.files.push_back({maker::ZipNameOf(ad), std::move(release.intro_zip)});
  for (const auto& [name, text] : {std::pair{release.logon.ans_name, release.logon.ans},
                                   std::pair{release.logon.asc_name, release.logon.asc}})
    files.files.push_back({name, std::vector<uint8_t>(text.begin(), text.end())});
  // The logon screen as a terminal shows it, for posts and the board's own pages.
  files.files.push_back(
      {kLogonPictureName, tester::EncodePng(ansi_screens::DrawScreen(
                              ansi_screens::PlayFile(release.logon.ans).screen))});
  auto ansimation = MakeAnsimation(message, ad, seconds);
  if (const auto* error = std::get_if<std::string>(&ansimation)) return *error;
  const Ansimation& animation = std::get<Ansimation>(ansimation);
  files.files.push_back(
      {animation.name, std::vector<uint8_t>(animation.bytes.begin(), animation.bytes.end())});

  const std::string_view page = IntroPageTemplate();
  files.has_page = !page.empty();
  if (files.has_page) {
    const std::optional<std::string> html =
        maker::IntroPageFor(page, com_image::BuiltIntroParts(), message, ad);
    if (!html) return std::string("the built-in web page has no place for a message");
    files.files.push_back(
        {maker::PageNameOf(ad), std::vector<uint8_t>(html->begin(), html->end())});
  }
  return files;
}

std::string WriteAll(const std::string& folder, const MadeFiles& made,
                     std::span<util::OutputFile* const> written_before,
                     std::string_view announcement) {
  std::vector<std::string> paths;
  for (const MadeFile& file : made.files)
    paths.push_back((std::filesystem::path(folder) / file.name).string());
  if (std::string problem = OutputNamesProblem(paths); !problem.empty()) return problem;
  // Each file goes to its temporary file first; none takes its name until all are written and
  // announced, so a failure or a signal leaves the folder as it was.
  std::vector<std::unique_ptr<util::OutputFile>> outputs;
  std::vector<util::OutputFile*> written;
  for (size_t i = 0; i < paths.size(); ++i) {
    outputs.push_back(std::make_unique<util::OutputFile>(paths[i], util::Links::kWithinFolder));
    if (!outputs.back()->WriteAndClose(made.files[i].bytes)) return outputs.back()->error();
    written.push_back(outputs.back().get());
  }
  written.insert(written.end(), written_before.begin(), written_before.end());
  if (std::string error = util::WriteToStandardOutput(announcement); !error.empty())
    return "cannot write to standard output: " + error;
  return util::CommitTogether(written);
}

}  // namespace intro_maker
