#include "util/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace util {

namespace {

FileRead Failed(FileRead::Problem problem, int error = 0) {
  FileRead read;
  read.problem = problem;
  read.error = error;
  return read;
}

}  // namespace

std::string FileRead::Message() const {
  switch (problem) {
    case Problem::kNone:
      return {};
    case Problem::kMissing:
      return "no such file";
    case Problem::kDirectory:
      return "is a directory";
    case Problem::kNotPlain:
      return "is not a plain file";
    case Problem::kTooLarge:
      return size ? "of " + std::to_string(*size) + " bytes is too large"
                  : std::string("is too large");
    case Problem::kUnreadable:
      return std::string("cannot be read: ") + std::strerror(error);
  }
  return {};
}

FileRead ReadFileWhole(const std::string& path, size_t limit, bool plain_only) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0)
    return Failed(errno == ENOENT ? FileRead::Problem::kMissing : FileRead::Problem::kUnreadable,
                  errno);
  if (S_ISDIR(status.st_mode)) return Failed(FileRead::Problem::kDirectory);
  if (plain_only && !S_ISREG(status.st_mode)) return Failed(FileRead::Problem::kNotPlain);
  if (S_ISREG(status.st_mode) && uint64_t(status.st_size) > limit) {
    FileRead read = Failed(FileRead::Problem::kTooLarge);
    read.size = uint64_t(status.st_size);
    return read;
  }
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return Failed(FileRead::Problem::kUnreadable, errno);
  FileRead read;
  uint8_t buffer[65536];
  while (read.bytes.size() <= limit) {
    const size_t room = limit - read.bytes.size();
    const ssize_t n = ::read(file, buffer, room < sizeof buffer ? room + 1 : sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      close(file);
      return Failed(FileRead::Problem::kUnreadable, error);
    }
    if (n == 0) break;
    read.bytes.insert(read.bytes.end(), buffer, buffer + n);
  }
  close(file);
  if (read.bytes.size() > limit) return Failed(FileRead::Problem::kTooLarge);
  return read;
}

}  // namespace util
