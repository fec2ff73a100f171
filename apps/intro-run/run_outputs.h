// The outputs of one run, all opened before it starts (each plain file as a temporary file
// beside it, opened for writing at its first write) and committed together once the run has
// succeeded, so that a failed or interrupted run writes none of them. A device, a FIFO or `-`
// cannot be held back: it gets its bytes as they come.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tester/run_options.h"
#include "util/output_file.h"

namespace intro_run {

class RunOutputs {
 public:
  explicit RunOutputs(const tester::Options& options);

  // What the first output that could not be opened says, or an empty string.
  const std::string& error() const { return error_; }

  util::OutputFile* trace() { return trace_.get(); }
  util::OutputFile& dump(size_t i) { return *dumps_[i]; }
  util::OutputFile& png(size_t i) { return *pngs_[i]; }
  util::OutputFile* gif() { return gif_.get(); }
  util::OutputFile* video() { return video_.get(); }
  util::OutputFile* terminal() { return terminal_.get(); }

  // Gives each temporary file its target's name. Returns an empty string, or what the first
  // that failed says. What is not committed is removed when RunOutputs goes.
  std::string CommitAll();

 private:
  std::unique_ptr<util::OutputFile> Open(const std::string& path);
  std::vector<util::OutputFile*> All();

  std::string error_;
  std::unique_ptr<util::OutputFile> trace_;
  std::vector<std::unique_ptr<util::OutputFile>> dumps_;
  std::vector<std::unique_ptr<util::OutputFile>> pngs_;
  std::unique_ptr<util::OutputFile> gif_;
  std::unique_ptr<util::OutputFile> video_;
  std::unique_ptr<util::OutputFile> terminal_;
};

}  // namespace intro_run
