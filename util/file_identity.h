// Which file a path names, as the file system sees it: another spelling of a file, or a link
// to it, is the same file; and the file a path leads to once its symbolic links are followed.
#pragma once

#include <string>

namespace util {

// As the kernel's own limit on the links of a path: past it, a path is refused with ELOOP.
inline constexpr int kMaxLinks = 40;

// The path that `path` leads to once its symbolic links are followed, at most kMaxLinks of
// them (the file may not exist yet); or an empty string with errno set, to ELOOP past the
// limit or in a loop.
std::string FollowLinks(std::string path);

struct FileIdentity {
  // Equal for two paths that name one file: a file that exists by its device and inode; one
  // that does not yet by the real path of its folder and its name, once links to it are
  // followed. A path whose links cannot be followed keeps its own spelling (no file can be
  // written there).
  std::string key;
  bool character_device = false;  // such as /dev/null or a terminal
};

// The identity of `path`; `-` is standard output.
FileIdentity IdentityOf(const std::string& path);

}  // namespace util
