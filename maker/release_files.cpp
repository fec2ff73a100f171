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
  files.logon = MakeLogonFiles(message, ad, seconds);
  const auto bytes = [](const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
  };
  const std::vector<zip::ZipEntry> entries = {{ComNameOf(ad), files.intro_com},
                                              {"FILE_ID.DIZ", bytes(files.file_id_diz)},
                                              {files.logon.ans_name, bytes(files.logon.ans)},
                                              {files.logon.asc_name, bytes(files.logon.asc)}};
  files.intro_zip = zip::ZipArchive(entries, zip::DosDateTimeOf(seconds));
  return files;
}

}  // namespace maker
