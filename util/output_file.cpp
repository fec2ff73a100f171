#include "util/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "util/file_identity.h"
#include "util/signal_cleanup.h"

namespace util {

namespace {

constexpr int kMaxTemporaryTries = 100;

std::string TemporaryName(const std::string& target, int pid, int attempt) {
  std::string name = target + ".part" + std::to_string(pid);
  if (attempt > 0) name += "." + std::to_string(attempt);
  return name;
}

}  // namespace

std::string OutputFile::TemporaryPath(const std::string& path, int pid) {
  const std::string target = FollowLinks(path);
  return TemporaryName(target.empty() ? path : target, pid, 0);
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  Open();
}

void OutputFile::Open() {
  if (path_ == "-") {
    std::fflush(stdout);  // what the program printed before comes first
    OpenStraightThrough(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));
    return;
  }
  target_ = FollowLinks(path_);
  struct stat status;
  if (target_.empty()) {
    Failed();
  } else if (stat(target_.c_str(), &status) != 0) {
    if (errno == ENOENT)
      OpenTemporary(std::nullopt);
    else
      Failed();
  } else if (S_ISREG(status.st_mode)) {
    OpenTemporary(int(status.st_mode & 07777));
  } else if (S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    Failed();
  } else {
    // A device or FIFO; a socket cannot be opened and says so.
    OpenStraightThrough(open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  }
}

void OutputFile::OpenStraightThrough(int descriptor) {
  descriptor_ = descriptor;
  if (descriptor_ < 0) Failed();
}

void OutputFile::OpenTemporary(std::optional<int> replaced_mode) {
  // O_EXCL with O_NOFOLLOW: whatever is already at the name, a stale file or a planted link,
  // is left alone and the next name is tried.
  for (int attempt = 0; attempt < kMaxTemporaryTries; ++attempt) {
    const std::string name = TemporaryName(target_, getpid(), attempt);
    descriptor_ = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor_ >= 0) {
      temporary_ = name;
      temporary_slot_ = RegisterTemporary(name);
      // A new file gets what the umask leaves; a replaced one keeps its mode.
      if (replaced_mode && fchmod(descriptor_, mode_t(*replaced_mode)) != 0) Failed();
      return;
    }
    if (errno != EEXIST) break;
  }
  Failed();
}

bool OutputFile::Failed() {
  if (error_.empty()) error_ = path_ + ": cannot write: " + std::strerror(errno);
  Discard();
  return false;
}

bool OutputFile::Write(const void* bytes, size_t size) {
  if (descriptor_ < 0) return false;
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

bool OutputFile::Commit() {
  if (!error_.empty()) return false;
  if (descriptor_ >= 0 && close(std::exchange(descriptor_, -1)) != 0) return Failed();
  if (temporary_.empty()) return true;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return Failed();
  temporary_.clear();
  ForgetTemporary(std::exchange(temporary_slot_, -1));
  return true;
}

void OutputFile::Discard() {
  if (descriptor_ >= 0) close(std::exchange(descriptor_, -1));
  if (!temporary_.empty()) {
    std::remove(temporary_.c_str());
    temporary_.clear();
    ForgetTemporary(std::exchange(temporary_slot_, -1));
  }
}

std::string CommitTogether(std::span<OutputFile* const> files) {
  // A signal now would leave some outputs written and not the others.
  const SignalsHeld held;
  for (OutputFile* file : files)
    if (!file->Commit()) return file->error();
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
