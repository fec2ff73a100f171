#include "util/read_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace util {

namespace {

using Clock = std::chrono::steady_clock;

FileRead Failed(FileRead::Problem problem, int error = 0) {
  FileRead read;
  read.problem = problem;
  read.error = error;
  return read;
}

FileRead FailedWithSize(FileRead::Problem problem, std::optional<uint64_t> size) {
  FileRead read = Failed(problem);
  read.size = size;
  return read;
}

// What keeps a file of this kind and size from being read, before a byte of it is; none when
// nothing does.
std::optional<FileRead> ProblemBeforeReading(const struct stat& status, size_t limit,
                                             bool plain_only) {
  if (S_ISDIR(status.st_mode)) return Failed(FileRead::Problem::kDirectory);
  if (plain_only && !S_ISREG(status.st_mode)) return Failed(FileRead::Problem::kNotPlain);
  if (S_ISREG(status.st_mode) && uint64_t(status.st_size) > limit)
    return FailedWithSize(FileRead::Problem::kTooLarge, uint64_t(status.st_size));
  return std::nullopt;
}

// Waits until `file` has bytes to give or has come to its end; false when `deadline` comes
// first.
bool AwaitBytes(int file, Clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd polled{file, POLLIN, 0};
    const int ready = poll(&polled, 1, int(left.count()));
    if (ready == 0) return false;
    if (ready > 0 || errno != EINTR) return true;  // a failure: the read says what it is
  }
}

// "3", "0.25": a time in seconds as a person writes it.
std::string SecondsOf(std::chrono::milliseconds time) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(time.count()) / 1000);
  return text;
}

struct ClosedAtEnd {
  int file;
  ~ClosedAtEnd() { close(file); }
};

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
    case Problem::kStalled:
      if (given == 0)
        return "gave nothing to read for " + SecondsOf(waited) +
               " s (a FIFO that no program writes to?)";
      return "gave " + std::to_string(given) + " bytes, then nothing for " + SecondsOf(waited) +
             " s, without coming to its end (a FIFO that its writer keeps open?)";
    case Problem::kTooSlow:
      return "did not come to its end within " + SecondsOf(waited) + " s (" +
             std::to_string(given) + " bytes by then)";
    case Problem::kNoMemory:
      return (size ? "of " + std::to_string(*size) + " bytes " : std::string()) +
             "is too large to hold in memory";
  }
  return {};
}

FileRead ReadFileWhole(const std::string& path, size_t limit, bool plain_only,
                       std::chrono::milliseconds wait,
                       std::optional<std::chrono::milliseconds> in_all) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0)
    return Failed(errno == ENOENT ? FileRead::Problem::kMissing : FileRead::Problem::kUnreadable,
                  errno);
  if (auto problem = ProblemBeforeReading(status, limit, plain_only)) return std::move(*problem);
  // Without O_NONBLOCK, opening a FIFO would wait for a program to open it for writing.
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return Failed(FileRead::Problem::kUnreadable, errno);
  const ClosedAtEnd closed{file};
  // The file opened, which may not be the one seen a moment ago.
  if (fstat(file, &status) != 0) return Failed(FileRead::Problem::kUnreadable, errno);
  if (auto problem = ProblemBeforeReading(status, limit, plain_only)) return std::move(*problem);
  const bool stream = !S_ISREG(status.st_mode);
  // The next byte, or the end, is due by `deadline`: a wait after the last byte, or the end of
  // the whole time allowed, whichever comes first.
  const std::chrono::milliseconds whole_time = in_all.value_or(wait * kStreamWaitsInAll);
  const auto whole_time_ends = Clock::now() + whole_time;
  auto deadline = Clock::now();
  const auto next_deadline = [&] { deadline = std::min(Clock::now() + wait, whole_time_ends); };
  next_deadline();
  FileRead read;
  try {
    if (!stream) read.bytes.reserve(size_t(status.st_size));
    uint8_t buffer[65536];
    while (read.bytes.size() <= limit) {
      if (stream && !AwaitBytes(file, deadline)) {
        const bool too_slow = deadline == whole_time_ends;
        FileRead failed =
            Failed(too_slow ? FileRead::Problem::kTooSlow : FileRead::Problem::kStalled);
        failed.waited = too_slow ? whole_time : wait;
        failed.given = read.bytes.size();
        return failed;
      }
      const size_t room = limit - read.bytes.size();
      const ssize_t n = ::read(file, buffer, room < sizeof buffer ? room + 1 : sizeof buffer);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n < 0) return Failed(FileRead::Problem::kUnreadable, errno);
      if (n == 0) break;
      read.bytes.insert(read.bytes.end(), buffer, buffer + n);
      next_deadline();
    }
  } catch (const std::bad_alloc&) {
    return FailedWithSize(FileRead::Problem::kNoMemory,
                          stream ? std::nullopt : std::optional<uint64_t>(status.st_size));
  }
  if (read.bytes.size() > limit) return Failed(FileRead::Problem::kTooLarge);
  return read;
}

}  // namespace util
