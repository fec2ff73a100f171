// Writing an output: a plain file whole or not at all, anything else straight through.
//
// - A plain file, or one that does not exist yet: the bytes go to a temporary file beside it,
//   which is renamed over it only once everything is written, so a failed or interrupted run
//   leaves nothing half-written behind. Through a symbolic link, the file the link leads to is
//   the one replaced; the link stays a link. The new file has the old one's permissions, and
//   its owner and group where the process may give them (as root). The temporary file is
//   created afresh (O_EXCL) when the output is opened, so that a folder it cannot be made in
//   fails the tool before any work, and readable by its owner alone until it takes its name;
//   it is opened for writing only at the first write, so that a run may have more outputs
//   than it may have files open. A file or link already at its name is never written through.
// - A device or a FIFO (`/dev/null`, a pipe of the shell): written straight through, in
//   order; it is never replaced by a plain file.
// - `-`: standard output, straight through; and so any descriptor the tool was given, named as
//   `/dev/stdout`, `/dev/stderr`, `/dev/fd/N` or `/proc/self/fd/N`: written through that very
//   descriptor, as the shell opened it (a pipe, a terminal, or a file `>>` appends to), never
//   opened anew nor replaced.
// - Within its folder (Links::kWithinFolder, for the fixed names a tool writes into a folder it
//   is given, perhaps a shared one as under /tmp): a link is followed only to a file in the same
//   folder; one that leads out of it is refused, and nothing is written through it. The folder
//   is opened once and every name is looked up, made and renamed in it alone (openat,
//   renameat, never following a link at the last step), so that someone else who may write
//   there cannot swap a link in between and have the tool replace a file elsewhere.
// Every tool of the project writes its outputs this way. A tool that calls
// util::CleanUpOnSignals (signal_cleanup.h) also leaves no temporary file when a signal ends it.
#pragma once

#include <fcntl.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace util {

// How the output's name is taken, as the list above says. kWithinFolder holds its folder open
// for as long as the output lives: for a few fixed names, not for a run's many pictures.
enum class Links { kFollow, kWithinFolder };

class OutputFile {
 public:
  // Opens the output (for a plain file, creates the temporary file); error() tells when that
  // failed.
  explicit OutputFile(std::string path, Links links = Links::kFollow);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // The open file, opened at the first call, for a writer that closes it itself (as giflib
  // does); -1 after a failure, or once it was closed.
  int descriptor();
  // Writes `size` bytes (opening the file at the first write), the file staying open; false, with
  // error() set, on failure.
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
  friend std::string CommitTogether(std::span<OutputFile* const> files);

  // What the file that the temporary file replaces was, for the new one to keep.
  struct Replaced {
    mode_t mode;
    uid_t owner;
    gid_t group;
  };
  // What a target held before CommitTogether put the new file in its place.
  struct Kept {
    bool renamed = false;  // the new file takes the target's name (it is no device, no FIFO)
    std::string name;      // where the old file is kept, in the folder; empty: there was none
    bool moved = false;    // moved aside where it could not be linked: the target was gone
  };

  void Open();
  // The path of `name`, a name where folder_ is.
  std::string Shown(const std::string& name) const { return folder_path_ + name; }
  // Finds target_ in the folder of path_, through links that stay in it; false when one leaves.
  bool FindWithinFolder();
  void OpenStraightThrough(int descriptor);
  void CreateTemporary(std::optional<Replaced> replaced);
  bool OpenTemporary();
  // Closes what is open; false, with error() set, when that or anything before failed.
  bool Close();
  // Gives the temporary file the permissions, owner and group that the new file gets.
  bool GiveFinalMode();
  // Keeps what the target holds beside it (a second link to it) until all are in place.
  bool KeepTarget(Kept& kept);
  // After this file took its name: the target back as `kept` holds it. False when that failed.
  bool PutBack(const Kept& kept);
  // After this file could not take its name: lets go of `kept`, the target as it was.
  void LetGo(const Kept& kept);

  std::string path_;
  Links links_;
  std::string target_;     // the plain file that the temporary file replaces
  std::string temporary_;  // empty when there is none (written straight through)
  // Where the names below are: the current folder, with whole paths as names (target_,
  // temporary_), or with Links::kWithinFolder the open folder, with names in it alone.
  int folder_ = AT_FDCWD;
  std::string folder_path_;  // as given, with a slash; empty for the current folder
  std::string target_name_;
  std::string temporary_name_;
  int temporary_slot_ = -1;  // where util::CleanUpOnSignals finds it
  std::optional<Replaced> replaced_;
  bool opened_ = false;  // for writing: a file is opened once
  int descriptor_ = -1;
  std::string error_;
};

// The name in `folder` (an open folder) that `name` there leads to through links that stay in
// the folder: the file itself, or where a new one will be; none, with errno set, when a link
// leaves the folder (EXDEV), there are too many (ELOOP), or one cannot be read.
std::optional<std::string> NameWithinFolder(int folder, std::string name);
// The message for a link out of its folder: "out/FILE_ID.DIZ is a link that leads out of ...".
std::string LinkOutOfFolder(const std::string& path);

// Commits `files` in their order, with the signals of signal_cleanup.h held, so that none can
// end the tool between two of them, and undoably: what each target held is kept beside it
// until all are in place, and when one fails, those before it get back what they held. Returns
// an empty string, or what the one that failed says; then none of them is committed (their
// temporary files go with them), and the targets are as they were.
std::string CommitTogether(std::span<OutputFile* const> files);

// Writes `bytes` to `path` as OutputFile does. Returns an empty string on success, else a
// message that names the file.
std::string WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes);
std::string WriteFileWhole(const std::string& path, const std::string& text);

}  // namespace util
