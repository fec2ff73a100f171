#include "util/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "util/file_identity.h"
#include "util/signal_cleanup.h"

namespace util {

namespace {

constexpr int kMaxNameTries = 100;
// Readable and writable by the owner alone: the temporary file while it is written.
constexpr mode_t kPrivateMode = 0600;

// A name beside `target` that process `pid` uses for a while: `kind` ".part" for the temporary
// file, ".old" for what the target held.
std::string NameBeside(const std::string& target, const char* kind, int pid, int attempt) {
  std::string name = target + kind + std::to_string(pid);
  if (attempt > 0) name += "." + std::to_string(attempt);
  return name;
}

// What a new file gets: everything the umask leaves.
mode_t NewFileMode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
  }();
  return mode;
}

// Whether `folder` is this process's own folder of open descriptors (/proc/PID/fd, or a
// thread's /proc/PID/task/TID/fd), whatever spelling led there (/dev/fd, /proc/self/fd).
bool IsOwnDescriptorFolder(const std::string& folder) {
  char real[PATH_MAX];
  if (!realpath(folder.c_str(), real)) return false;
  const std::string process = "/proc/" + std::to_string(getpid()) + "/";
  std::string_view rest(real);
  if (!rest.starts_with(process)) return false;
  rest.remove_prefix(process.size());
  if (rest.starts_with("task/")) {
    rest.remove_prefix(5);
    const size_t slash = rest.find('/');
    if (slash == 0 || slash == std::string_view::npos ||
        rest.substr(0, slash).find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    rest.remove_prefix(slash + 1);
  }
  return rest == "fd";
}

// The descriptor of this process that `path` names, through links (/dev/stdout, /dev/fd/N,
// /proc/self/fd/N), or -1. Such a path leads to what the descriptor holds, a pipe or the file
// the shell opened for appending, which opening the path anew would not keep.
int OwnDescriptorNamed(std::string path) {
  for (int links = 0; links <= kMaxLinks; ++links) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
      const std::string name = path.substr(slash + 1);
      if (!name.empty() && name.size() < 10 &&
          name.find_first_not_of("0123456789") == std::string::npos &&
          IsOwnDescriptorFolder(slash == 0 ? "/" : path.substr(0, slash)))
        return std::stoi(name);
    }
    char target[PATH_MAX];
    const ssize_t size = readlink(path.c_str(), target, sizeof target - 1);
    if (size <= 0) return -1;
    const std::string link(target, size_t(size));
    path = link[0] == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  return -1;
}

}  // namespace

std::string OutputFile::TemporaryPath(const std::string& path, int pid) {
  const std::string target = FollowLinks(path);
  return NameBeside(target.empty() ? path : target, ".part", pid, 0);
}

OutputFile::OutputFile(std::string path, Links links) : path_(std::move(path)), links_(links) {
  Open();
}

OutputFile::~OutputFile() {
  Discard();
  if (folder_ != AT_FDCWD) close(folder_);
}

std::optional<std::string> NameWithinFolder(int folder, std::string name) {
  struct stat here;
  if (fstat(folder, &here) != 0) return std::nullopt;
  for (int links = 0; links <= kMaxLinks; ++links) {
    char text[PATH_MAX];
    const ssize_t size = readlinkat(folder, name.c_str(), text, sizeof text - 1);
    if (size < 0) {
      if (errno == EINVAL || errno == ENOENT) return name;  // the file itself, or no file yet
      return std::nullopt;
    }
    const std::string link(text, size_t(size));
    const size_t slash = link.rfind('/');
    name = link.substr(slash == std::string::npos ? 0 : slash + 1);
    bool stays = !name.empty() && name != "." && name != "..";
    if (stays && slash != std::string::npos) {
      // A link such as ./NAME or /PATH/OF/IT/NAME still names this folder.
      const int other = openat(folder, slash == 0 ? "/" : link.substr(0, slash).c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      struct stat there;
      stays = other >= 0 && fstat(other, &there) == 0 && there.st_dev == here.st_dev &&
              there.st_ino == here.st_ino;
      if (other >= 0) close(other);
    }
    if (!stays) {
      errno = EXDEV;
      return std::nullopt;
    }
  }
  errno = ELOOP;
  return std::nullopt;
}

std::string LinkOutOfFolder(const std::string& path) {
  return path + " is a link that leads out of its folder: nothing is written through it";
}

bool OutputFile::FindWithinFolder() {
  const size_t slash = path_.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  if (name.empty()) {
    errno = EISDIR;
    return Failed();
  }
  folder_ = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return Failed();
  const std::optional<std::string> found = NameWithinFolder(folder_, name);
  if (!found && errno == EXDEV) error_ = LinkOutOfFolder(path_);
  if (!found) return Failed();
  folder_path_ = folder;
  target_name_ = *found;
  target_ = Shown(target_name_);
  return true;
}

void OutputFile::Open() {
  if (path_ == "-") {
    std::fflush(stdout);  // what the program printed before comes first
    OpenStraightThrough(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
    return;
  }
  if (const int own = OwnDescriptorNamed(path_); own >= 0) {
    // The same open file, at its offset and with its flags (O_APPEND of `>>`).
    std::fflush(nullptr);
    OpenStraightThrough(fcntl(own, F_DUPFD_CLOEXEC, 0));
    return;
  }
  if (links_ == Links::kWithinFolder) {
    if (!FindWithinFolder()) return;
  } else {
    target_ = FollowLinks(path_);
    target_name_ = target_;
  }
  if (target_.empty()) {
    Failed();
    return;
  }
  // Links::kFollow has followed them all; within a folder none is followed at the last step.
  const bool within = links_ == Links::kWithinFolder;
  struct stat status;
  if (fstatat(folder_, target_name_.c_str(), &status, within ? AT_SYMLINK_NOFOLLOW : 0) != 0) {
    if (errno == ENOENT)
      CreateTemporary(std::nullopt);
    else
      Failed();
  } else if (S_ISLNK(status.st_mode)) {
    // Put there since it was looked for: the new file takes the link's place.
    CreateTemporary(std::nullopt);
  } else if (S_ISREG(status.st_mode)) {
    CreateTemporary(Replaced{mode_t(status.st_mode & 07777), status.st_uid, status.st_gid});
  } else if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    Failed();
  } else {
    // A device or FIFO; a socket cannot be opened and says so.
    OpenStraightThrough(openat(folder_, target_name_.c_str(),
                               O_WRONLY | O_NOCTTY | O_CLOEXEC | (within ? O_NOFOLLOW : 0)));
  }
}

void OutputFile::OpenStraightThrough(int descriptor) {
  opened_ = true;
  descriptor_ = descriptor;
  if (descriptor_ < 0) Failed();
}

void OutputFile::CreateTemporary(std::optional<Replaced> replaced) {
  replaced_ = replaced;
  // O_EXCL with O_NOFOLLOW: whatever is already at the name, a stale file or a planted link,
  // is left alone and the next name is tried.
  for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
    const std::string name = NameBeside(target_name_, ".part", getpid(), attempt);
    const int created = openat(folder_, name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPrivateMode);
    if (created >= 0) {
      temporary_name_ = name;
      temporary_ = Shown(name);
      temporary_slot_ = RegisterTemporary(temporary_);
      // Whatever the umask, its owner may open it again until it takes its name.
      const bool private_mode = fchmod(created, kPrivateMode) == 0;
      close(created);
      if (!private_mode) Failed();
      return;
    }
    if (errno != EEXIST) break;
  }
  Failed();
}

bool OutputFile::OpenTemporary() {
  opened_ = true;
  descriptor_ =
      openat(folder_, temporary_name_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  return descriptor_ >= 0 || Failed();
}

int OutputFile::descriptor() {
  if (!opened_ && error_.empty() && !temporary_.empty()) OpenTemporary();
  return descriptor_;
}

bool OutputFile::Failed() {
  if (error_.empty()) error_ = path_ + ": cannot write: " + std::strerror(errno);
  Discard();
  return false;
}

bool OutputFile::Write(const void* bytes, size_t size) {
  if (descriptor() < 0) return false;
  const auto* next = static_cast<const uint8_t*>(bytes);
  while (size > 0) {
    const ssize_t n = write(descriptor_, next, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Failed();
    next += n;
    size -= size_t(n);
  }
  return true;
}

bool OutputFile::WriteAndClose(const std::vector<uint8_t>& bytes) {
  if (!Write(bytes.data(), bytes.size())) return false;
  const int closed = close(descriptor_);
  descriptor_ = -1;
  if (closed != 0) return Failed();
  return true;
}

bool OutputFile::Close() {
  if (!error_.empty()) return false;
  if (descriptor_ >= 0 && close(std::exchange(descriptor_, -1)) != 0) return Failed();
  return true;
}

bool OutputFile::GiveFinalMode() {
  const int file =
      openat(folder_, temporary_name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (file < 0) return false;
  // The owner and group first, for a change of owner clears the set-user-ID bit; where the
  // process may not give the owner (it is not root), it may still give the group.
  if (replaced_ && fchown(file, replaced_->owner, replaced_->group) != 0 &&
      fchown(file, uid_t(-1), replaced_->group) != 0) {
    // Neither: the new file is the process's own, as any file it makes.
  }
  const bool given = fchmod(file, replaced_ ? replaced_->mode : NewFileMode()) == 0;
  const int error = errno;
  close(file);
  errno = error;
  return given;
}

bool OutputFile::Commit() {
  if (!Close()) return false;
  if (temporary_.empty()) return true;
  if (!GiveFinalMode() ||
      renameat(folder_, temporary_name_.c_str(), folder_, target_name_.c_str()) != 0)
    return Failed();
  temporary_.clear();
  ForgetTemporary(std::exchange(temporary_slot_, -1));
  return true;
}

void OutputFile::Discard() {
  if (descriptor_ >= 0) close(std::exchange(descriptor_, -1));
  if (!temporary_.empty()) {
    unlinkat(folder_, temporary_name_.c_str(), 0);
    temporary_.clear();
    ForgetTemporary(std::exchange(temporary_slot_, -1));
  }
}

bool OutputFile::KeepTarget(Kept& kept) {
  if (temporary_.empty()) return true;  // straight through: nothing is replaced
  struct stat status;
  if (fstatat(folder_, target_name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT || Failed();  // a new file
  if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return Failed();
  }
  for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
    const std::string name = NameBeside(target_name_, ".old", getpid(), attempt);
    if (linkat(folder_, target_name_.c_str(), folder_, name.c_str(), 0) == 0) {
      kept.name = name;
      return true;
    }
    if (errno == EEXIST) continue;
    // A file system without hard links (FAT): the old file moves aside for the new one.
    if (fstatat(folder_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (renameat(folder_, target_name_.c_str(), folder_, name.c_str()) != 0) break;
    kept.name = name;
    kept.moved = true;
    return true;
  }
  return Failed();
}

bool OutputFile::PutBack(const Kept& kept) {
  if (!kept.renamed) return true;  // what went straight through cannot be taken back
  if (kept.name.empty()) return unlinkat(folder_, target_name_.c_str(), 0) == 0;
  return renameat(folder_, kept.name.c_str(), folder_, target_name_.c_str()) == 0;
}

void OutputFile::LetGo(const Kept& kept) {
  if (kept.name.empty()) return;
  if (kept.moved)
    renameat(folder_, kept.name.c_str(), folder_, target_name_.c_str());
  else
    unlinkat(folder_, kept.name.c_str(), 0);
}

std::string CommitTogether(std::span<OutputFile* const> files) {
  // A signal now would leave some outputs written and not the others.
  const SignalsHeld held;
  struct Landed {
    OutputFile* file;
    OutputFile::Kept kept;
  };
  std::vector<Landed> landed;
  for (size_t i = 0; i < files.size(); ++i) {
    OutputFile& file = *files[i];
    OutputFile::Kept kept;
    // The last needs nothing kept: when it cannot take its name, its target is as it was.
    const bool last = i + 1 == files.size();
    kept.renamed = !file.temporary_.empty();
    if ((!last && !file.KeepTarget(kept)) || !file.Commit()) {
      file.LetGo(kept);
      std::string error = file.error();
      while (!landed.empty()) {
        const Landed& back = landed.back();
        if (!back.file->PutBack(back.kept))
          error += "; " + back.file->path() +
                   " could not be put back as it was: " + std::strerror(errno) +
                   (back.kept.name.empty()
                        ? ""
                        : " (it is kept as " + back.file->Shown(back.kept.name) + ")");
        landed.pop_back();
      }
      return error;
    }
    landed.push_back({&file, std::move(kept)});
  }
  for (const Landed& each : landed)
    if (!each.kept.name.empty()) unlinkat(each.file->folder_, each.kept.name.c_str(), 0);
  return {};
}

std::string WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  OutputFile file(path);
  if (file.WriteAndClose(bytes)) file.Commit();
  return file.error();
}

std::string WriteFileWhole(const std::string& path, const std::string& text) {
  return WriteFileWhole(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace util
