#include "apps/intro-maker/output_names.h"

#include <sys/stat.h>

#include "util/file_identity.h"

namespace intro_maker {

namespace {

// What the file at `path` is, when it is there and neither a plain file nor a folder.
const char* OtherKindAt(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
    return nullptr;
  if (S_ISFIFO(status.st_mode)) return "a FIFO";
  if (S_ISCHR(status.st_mode)) return "a character device";
  if (S_ISBLK(status.st_mode)) return "a block device";
  return "a socket";
}

}  // namespace

std::string OutputNamesProblem(const std::vector<std::string>& paths) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (const char* kind = OtherKindAt(paths[i]))
      return paths[i] + " is " + kind +
             ", not a plain file: intro-maker writes each of its files whole, as a plain file";
    keys.push_back(util::IdentityOf(paths[i]).key);
    for (size_t j = 0; j < i; ++j)
      if (keys[j] == keys[i])
        return paths[j] + " and " + paths[i] +
               " name the same file (through a link); each output needs one of its own";
  }
  return {};
}

}  // namespace intro_maker
