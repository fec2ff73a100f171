// Writing an output: a plain file whole or not at all, anything else straight through.
//
// - A plain file, or one that does not exist yet: the bytes go to a temporary file beside it,
//   which is renamed over it only once everything is written, so a failed or interrupted run
//   leaves nothing half-written behind. Through a symbolic link, the file the link leads to is
//   the one replaced (and keeps its permissions); the link stays a link. The temporary file is
//   created afresh (O_EXCL): a file or link already at its name is never written through.
// - A device or a FIFO (`/dev/null`, a pipe of the shell): written straight through, in
//   order; it is never replaced by a plain file.
// - `-`: standard output, straight through.
// Every tool of the project writes its outputs this way. A tool that calls
// util::CleanUpOnSignals (signal_cleanup.h) also leaves no temporary file when a signal ends it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace util {

class OutputFile {
 public:
  // Opens the output (for a plain file, creates the temporary file); error() tells when that
  // failed.
  explicit OutputFile(std::string path);
  ~OutputFile() { Discard(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The open file, for a writer that closes it itself (as giflib does); -1 after a failure.
  int descriptor() const { return descriptor_; }
  // Writes `size` bytes, the file staying open; false, with error() set, on failure.
  bool Write(const void* bytes, size_t size);
  // Writes `bytes` and closes the file; false, with error() set, on failure.
  bool WriteAndClose(const std::vector<uint8_t>& bytes);
  // Tells that the descriptor was closed by its writer.
  void Closed() { descriptor_ = -1; }

  // Gives the closed temporary file its target's name (for an output written straight
  // through: closes it); false, with error() set, on failure.
  bool Commit();
  // Removes the temporary file; nothing is written (what went straight through stays).
  void Discard();

  // The temporary file that process `pid` writes for `path` (beside the file a link leads to).
  static std::string TemporaryPath(const std::string& path, int pid);
  // The path as given.
  const std::string& path() const { return path_; }
  // What went wrong, naming the target, e.g. "out.png: cannot write: No space left on device".
  const std::string& error() const { return error_; }
  // Records a failure, from errno.
  bool Failed();

 private:
  void Open();
  void OpenStraightThrough(int descriptor);
  // `replaced_mode`: the permissions of the file it replaces, if there is one.
  void OpenTemporary(std::optional<int> replaced_mode);

  std::string path_;
  std::string target_;       // the plain file that the temporary file replaces
  std::string temporary_;    // empty when there is none (written straight through)
  int temporary_slot_ = -1;  // where util::CleanUpOnSignals finds it
  int descriptor_ = -1;
  std::string error_;
};

// Commits `files` in their order, with the signals of signal_cleanup.h held, so that none can
// end the tool between two of them. Returns an empty string, or what the first that failed
// says; the ones after it are not committed (their temporary files go with them).
std::string CommitTogether(std::span<OutputFile* const> files);

// Writes `bytes` to `path` as OutputFile does. Returns an empty string on success, else a
// message that names the file.
std::string WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes);
std::string WriteFileWhole(const std::string& path, const std::string& text);

}  // namespace util
