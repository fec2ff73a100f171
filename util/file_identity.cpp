#include "util/file_identity.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace util {

namespace {

namespace fs = std::filesystem;

std::string KeyOf(const struct stat& status) {
  return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

// The file a name not yet there will be: links followed, then its folder's real path.
std::string NewFileKey(const std::string& given) {
  std::string followed = FollowLinks(given);
  const fs::path path = followed.empty() ? given : followed;
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  char real[PATH_MAX];
  if (realpath(folder.c_str(), real)) return (fs::path(real) / path.filename()).string();
  std::error_code error;
  return fs::absolute(path, error).lexically_normal().string();
}

}  // namespace

std::string FollowLinks(std::string path) {
  for (int links = 0; links <= kMaxLinks; ++links) {
    char target[PATH_MAX];
    const ssize_t size = readlink(path.c_str(), target, sizeof target - 1);
    if (size < 0) return errno == EINVAL || errno == ENOENT ? path : std::string();
    if (links == kMaxLinks) break;
    const std::string link(target, size_t(size));
    const size_t slash = path.rfind('/');
    path = link[0] == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  errno = ELOOP;
  return {};
}

FileIdentity IdentityOf(const std::string& path) {
  struct stat status;
  if (path == "-")
    return fstat(STDOUT_FILENO, &status) == 0 ? FileIdentity{KeyOf(status), S_ISCHR(status.st_mode)}
                                              : FileIdentity{"-", false};
  if (stat(path.c_str(), &status) == 0) return {KeyOf(status), S_ISCHR(status.st_mode)};
  return {NewFileKey(path), false};
}

}  // namespace util
