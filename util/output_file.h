// Writing an output file whole or not at all: the bytes go to a temporary file beside the
// target, which is renamed over it only once everything is written. Every tool of the
// project writes its files this way, so a failed or interrupted run leaves nothing
// half-written behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace util {

// A temporary file beside `path` that becomes `path` on Commit, and is removed otherwise.
class OutputFile {
 public:
  // Creates the temporary file (readable by all, as a plain file would be); error() tells
  // when that failed.
  explicit OutputFile(std::string path);
  ~OutputFile() { Discard(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The open file, for a writer that closes it itself (as giflib does); -1 after a failure.
  int descriptor() const { return descriptor_; }
  // Writes `bytes` and closes the file; false, with error() set, on failure.
  bool WriteAndClose(const std::vector<uint8_t>& bytes);
  // Tells that the descriptor was closed by its writer.
  void Closed() { descriptor_ = -1; }

  // Gives the closed file its target's name; false, with error() set, on failure.
  bool Commit();
  // Removes the temporary file; nothing is written.
  void Discard();

  const std::string& path() const { return path_; }
  // The temporary file that process `pid` writes for `path`.
  static std::string TemporaryPath(const std::string& path, int pid) {
    return path + ".part" + std::to_string(pid);
  }
  // What went wrong, naming the target, e.g. "out.png: cannot write: No space left on device".
  const std::string& error() const { return error_; }
  // Records a failure, from errno.
  bool Failed();

 private:
  std::string path_;
  std::string temporary_;
  int descriptor_ = -1;
  std::string error_;
};

// Writes `bytes` to `path` whole or not at all. Returns an empty string on success, else a
// message that names the file.
std::string WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes);
std::string WriteFileWhole(const std::string& path, const std::string& text);

}  // namespace util
