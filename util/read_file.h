// Reading a file whole with a bound on its size, so that neither an endless device nor a huge
// (or sparse) file is ever read into memory: a plain file's size is checked before a byte is
// read, and anything else (a pipe, a device) is read only to one byte past the bound. Nor does
// a FIFO hold the reader for ever: a stream that gives nothing for a few seconds, or that has
// not come to its end well after that (a trickle, or a writer that keeps it open), is given up.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace util {

struct FileRead {
  enum class Problem {
    kNone,
    kMissing,
    kDirectory,
    kNotPlain,
    kTooLarge,
    kUnreadable,
    kStalled,   // a stream that gave nothing for the wait
    kTooSlow,   // a stream that did not come to its end within the whole time allowed
    kNoMemory,  // a plain file within the bound that memory cannot hold
  };
  Problem problem = Problem::kNone;
  std::vector<uint8_t> bytes;  // the file, when there is no problem
  // With kTooLarge and kNoMemory: the plain file's size, or none for a stream that went on
  // past the bound.
  std::optional<uint64_t> size;
  int error = 0;                        // errno, with kMissing and kUnreadable
  std::chrono::milliseconds waited{0};  // with kStalled: how long it gave nothing for;
                                        // with kTooSlow: the whole time allowed
  uint64_t given = 0;                   // with kStalled and kTooSlow: the bytes it gave

  explicit operator bool() const { return problem == Problem::kNone; }
  // What went wrong, for a message after the file's name: "no such file", "is a directory",
  // "is not a plain file", "is too large (more than N bytes)", "cannot be read: ...",
  // "gave nothing to read for N s (...)", "gave N bytes, then nothing for N s, without coming
  // to its end (...)", "did not come to its end within N s (...)", "of N bytes is too large to
  // hold in memory".
  std::string Message() const;
};

// How long a stream may give nothing: far longer than a program that writes a small file into
// a FIFO takes to start.
inline constexpr std::chrono::milliseconds kStreamWait{3000};

// The whole time a stream may take to come to its end, as a multiple of the wait.
inline constexpr int kStreamWaitsInAll = 10;

// Reads `path` whole when it holds at most `limit` bytes; only a plain file when `plain_only`.
// A stream that gives nothing (no byte, nor its end) for `wait` is given up (kStalled), as is
// one that has not come to its end within `in_all` (kTooSlow; kStreamWaitsInAll waits when
// none is given).
FileRead ReadFileWhole(const std::string& path, size_t limit, bool plain_only = false,
                       std::chrono::milliseconds wait = kStreamWait,
                       std::optional<std::chrono::milliseconds> in_all = std::nullopt);

}  // namespace util
