#include "maker/release_files.h"

#include "maker/file_id_diz.h"
#include "zip/zip_archive.h"

namespace maker {

std::variant<ReleaseFiles, std::string> MakeReleaseFiles(const com_image::IntroParts& parts,
                                                         std::string_view message,
                                                         const BoardAd& ad, int64_t seconds) {
  if (const auto error = FirstFieldError(message, ad)) return error->message;
  auto com = com_image::IntroCom(parts, message, ColorsOf(ad));
  if (const auto* error = std::get_if<std::string>(&com)) return *error;
  ReleaseFiles files;
  files.intro_com = std::move(std::get<std::vector<uint8_t>>(com));
  files.file_id_diz = FileIdDiz(ad, files.intro_com.size());
  const std::vector<zip::ZipEntry> entries = {
      {ComNameOf(ad), files.intro_com},
      {"FILE_ID.DIZ", std::vector<uint8_t>(files.file_id_diz.begin(), files.file_id_diz.end())}};
  files.intro_zip = zip::ZipArchive(entries, zip::DosDateTimeOf(seconds));
  return files;
}

}  // namespace maker
