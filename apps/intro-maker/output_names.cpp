#include "apps/intro-maker/output_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "util/file_identity.h"
#include "util/output_file.h"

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

// Whether `path` is a link that leads out of its folder. Looked at again, in the folder itself,
// when the file is written: this finds it before the GIF and the video take their while.
bool LeavesItsFolder(const std::string& path) {
  const std::filesystem::path given(path);
  const std::string folder = given.has_parent_path() ? given.parent_path().string() : ".";
  const int open_folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (open_folder < 0) return false;  // left to the writing, which names the problem
  const bool leaves = !util::NameWithinFolder(open_folder, given.filename()) && errno == EXDEV;
  close(open_folder);
  return leaves;
}

}  // namespace

std::string OutputNamesProblem(const std::vector<std::string>& paths) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (const char* kind = OtherKindAt(paths[i]))
      return paths[i] + " is " + kind +
             ", not a plain file: intro-maker writes each of its files whole, as a plain file";
    if (LeavesItsFolder(paths[i])) return util::LinkOutOfFolder(paths[i]);
    keys.push_back(util::IdentityOf(paths[i]).key);
    for (size_t j = 0; j < i; ++j)
      if (keys[j] == keys[i])
        return paths[j] + " and " + paths[i] +
               " name the same file (through a link); each output needs one of its own";
  }
  return {};
}

}  // namespace intro_maker
