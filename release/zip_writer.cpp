#include "release/zip_writer.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>

namespace release {

namespace {

constexpr uint8_t DosArchiveAttribute = 0x20;

std::string ErrorOf(zip_t* archive) {
  return zip_strerror(archive);
}

zip_t* Open(const std::string& path, int flags, std::string& error) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), flags, &code);
  if (archive == nullptr) {
    zip_error_t reason;
    zip_error_init_with_code(&reason, code);
    error = zip_error_strerror(&reason);
    zip_error_fini(&reason);
  }
  return archive;
}

// Writes the entries afresh, each with its method, the date and time, and the attributes of a
// file made on DOS. Only fresh entries from memory: libzip gives them exactly these headers
// (recompressing an entry already in an archive added a ZIP64 field to its local header).
std::string WriteFresh(const std::string& path, const std::vector<ZipEntry>& entries,
                       const std::vector<zip_int32_t>& methods, DosDateTime modified) {
  std::string error;
  zip_t* archive = Open(path, ZIP_CREATE | ZIP_TRUNCATE, error);
  if (archive == nullptr) return error;
  for (std::size_t i = 0; i < entries.size() && error.empty(); ++i) {
    const ZipEntry& entry = entries[i];
    zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    const zip_int64_t index =
        source ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_CP437) : -1;
    if (index < 0) {
      if (source) zip_source_free(source);
      error = ErrorOf(archive);
    } else if (zip_set_file_compression(archive, index, methods[i],
                                        methods[i] == ZIP_CM_DEFLATE ? 9 : 0) != 0 ||
               zip_file_set_dostime(archive, index, modified.time, modified.date, 0) != 0 ||
               zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_DOS,
                                                DosArchiveAttribute) != 0) {
      error = ErrorOf(archive);
    }
  }
  if (error.empty() && zip_close(archive) != 0) error = ErrorOf(archive);
  if (!error.empty()) zip_discard(archive);
  return error;
}

// For each entry of the archive at `path`, stored where deflating made it no smaller (as for a
// packed program), else deflated.
std::string ChooseMethods(const std::string& path, std::vector<zip_int32_t>& methods) {
  std::string error;
  zip_t* archive = Open(path, ZIP_RDONLY, error);
  if (archive == nullptr) return error;
  for (std::size_t index = 0; index < methods.size() && error.empty(); ++index) {
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) != 0)
      error = ErrorOf(archive);
    else if (stat.comp_size >= stat.size)
      methods[index] = ZIP_CM_STORE;
  }
  zip_discard(archive);
  return error;
}

}  // namespace

std::string WriteZip(const std::string& path, const std::vector<ZipEntry>& entries,
                     DosDateTime modified) {
  const std::string part = path + ".part";
  // Deflate all once to learn which entries it shrinks, then write the archive for good.
  std::vector<zip_int32_t> methods(entries.size(), ZIP_CM_DEFLATE);
  std::string error = WriteFresh(part, entries, methods, modified);
  if (error.empty()) error = ChooseMethods(part, methods);
  if (error.empty()) error = WriteFresh(part, entries, methods, modified);
  std::error_code rename_error;
  if (error.empty()) std::filesystem::rename(part, path, rename_error);
  if (rename_error) error = rename_error.message();
  if (error.empty()) return "";
  std::filesystem::remove(part, rename_error);
  return "cannot write " + path + ": " + error;
}

}  // namespace release
