// Reading a file whole with a bound on its size, so that neither an endless device nor a huge
// (or sparse) file is ever read into memory: a plain file's size is checked before a byte is
// read, and anything else (a pipe, a device) is read only to one byte past the bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace util {

struct FileRead {
  enum class Problem { kNone, kMissing, kDirectory, kNotPlain, kTooLarge, kUnreadable };
  Problem problem = Problem::kNone;
  std::vector<uint8_t> bytes;  // the file, when there is no problem
  // With kTooLarge: the plain file's size, or none for a stream that went on past the bound.
  std::optional<uint64_t> size;
  int error = 0;  // errno, with kMissing and kUnreadable

  explicit operator bool() const { return problem == Problem::kNone; }
  // What went wrong, for a message after the file's name: "no such file", "is a directory",
  // "is not a plain file", "is too large (more than N bytes)", "cannot be read: ...".
  std::string Message() const;
};

// Reads `path` whole when it holds at most `limit` bytes; only a plain file when `plain_only`.
FileRead ReadFileWhole(const std::string& path, size_t limit, bool plain_only = false);

}  // namespace util
